/*
 * Defines detailState and registers a reset that assigns defaults in place, so the header's
 * references stay valid.
 */
#include "listing/detailstate.h"

#include "common/statereset.h"

TDetailState detailState;

namespace {
[[maybe_unused]] const bool kDetailStateResetRegistered = RegisterStateReset([] { detailState = {}; });
} // namespace
