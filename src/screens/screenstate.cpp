/*
 * Defines the shared screen state and registers its reset to defaults.
 */
#include "screens/screenstate.h"

#include "common/statereset.h"

TScreenState screenState;

namespace {
[[maybe_unused]] const bool kScreenStateResetRegistered = RegisterStateReset([] { screenState = {}; });
} // namespace
