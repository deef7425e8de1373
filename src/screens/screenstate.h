#pragma once

// State of single screens that other screens and the tests read. Like the records of uCommon it
// belongs to the user-interface thread.

#include "common/uCommon.h"

#include <QList>

struct TScreenState {
    // The random ads of the home screen's strip, rebuilt by every reply (only the first is drawn).
    QList<tItem> randomitems;
    // The walking distance of the look-around list in metres: 100, 250 or 500 (500 at start).
    int walkingdistance = 500;
};
extern TScreenState screenState;

inline auto &randomitems = screenState.randomitems;
inline auto &walkingdistance = screenState.walkingdistance;
