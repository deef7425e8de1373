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
    // What the crop editor "M2A1" cuts: 1 logo, 2 banner, 3 small-ad picture, 100..109 a gallery
    // slot. The screen that opens it sets it first.
    int picturetarget = 1;
};
extern TScreenState screenState;

inline auto &randomitems = screenState.randomitems;
inline auto &walkingdistance = screenState.walkingdistance;
inline auto &picturetarget = screenState.picturetarget;
