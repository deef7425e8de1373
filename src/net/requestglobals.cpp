/*
 * Holds the shared request state and registers a reset that assigns fresh defaults in place.
 */
#include "net/requestglobals.h"

#include "common/statereset.h"

TRequestState requestState;

namespace {
[[maybe_unused]] const bool kRequestStateResetRegistered = RegisterStateReset([] { requestState = {}; });
} // namespace
