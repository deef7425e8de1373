/*
 * Holds the shell's single state object, registers its reset to the start values, and puts a
 * replaceable clock before the global Now().
 */
#include "common/shellstate.h"

#include "common/statereset.h"
#include "common/uCommon.h"

TShellState shellState;

namespace {
[[maybe_unused]] const bool kShellResetRegistered = RegisterStateReset([] { shellState = {}; });

std::function<double()> &clockOverride()
{
    // Local to the function because shellState's initialisers call Now() during start-up.
    static std::function<double()> f;
    return f;
}
} // namespace

namespace shellclock {
double Now() { return clockOverride() ? clockOverride()() : ::Now(); }
void SetNowForTest(std::function<double()> now) { clockOverride() = std::move(now); }
} // namespace shellclock
