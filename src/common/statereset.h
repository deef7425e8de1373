#pragma once

#include <functional>

// One call that puts the program's shared state back to its start values. Each area keeps its
// state in one struct whose member initialisers are the start values; the file that defines the
// area's instance registers how to reset it, so a lower layer never has to know the higher ones
// and every area that is linked into a program is reset by it.

// Adds a reset to the list; returns true so that it can initialise a file-scope constant.
bool RegisterStateReset(std::function<void()> reset);

// Runs every registered reset (user-interface thread, with no network task running).
void ResetAllState();
