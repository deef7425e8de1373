#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// State of the application shell (start, lifecycle, display scale), owned by the user-interface
// thread. It sits here, below the main window, because other parts read it too: the widget layer
// and the screens size themselves by the scale, the location module notes a refused permission.
// Dates are day counts since 1899-12-30, as everywhere in the client.

extern bool startupok;         // the last startup exchange succeeded
extern bool appactive;         // the application is in the foreground
extern bool enteredbackground; // the application has been in the background at least once
extern double lastinactive;    // last deactivation, state save or exchange restart
extern double appstarttime;    // when the settings were loaded at program start
extern bool restartrequest;    // the idle loop must restart the startup exchange
extern bool gpsnotgranted;     // the location permission was refused
extern float uiscale;          // display scale factor, 0 until the first resize
extern bool landscape;         // the window is wider than high
extern float screenmin;        // the smaller of the screen's two dimensions

// Editors' state read by Back and the home logo: non-zero while changes are not uploaded.
extern int unsavedchanges;
// The advertiser's content list: refresh request, "all ads" for team members, and the number of
// entries of the last range list (Back from the list goes to the range list from 51 on).
extern bool mycontent_refresh;
extern bool mycontent_all;
extern int mycontent_ranges;
// The captions of those ranges of 100 ads ("first title - last title"), for the range list.
extern QStringList mycontent_rangetexts;

// The shell's clock (day count). Tests replace it to check the time rules.
namespace shellclock {
double Now();
void SetNowForTest(std::function<double()> now); // an empty function restores the real clock
} // namespace shellclock

// Puts the shell state back to its start values (the program's start and tests).
void ResetShellState();

// Reload request the side menu sets for the user's small ads ("A7B"); the stories' request
// (cl_mustrefresh) lives with the request globals.
extern bool smallads_mustrefresh;
