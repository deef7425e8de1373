/*
 * Defines listingState and registers a reset that assigns defaults in place, so the header's
 * references stay valid.
 */
#include "listing/listingstate.h"

#include "common/statereset.h"

TListingState listingState;

namespace {
[[maybe_unused]] const bool kListingStateResetRegistered = RegisterStateReset([] { listingState = {}; });
} // namespace
