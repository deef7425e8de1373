#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The shell's clock (day count). Tests replace it to check the time rules.
namespace shellclock {
double Now();
void SetNowForTest(std::function<double()> now); // an empty function restores the real clock
} // namespace shellclock

// State of the application shell (start, lifecycle, display scale), owned by the user-interface
// thread. It sits here, below the main window, because other parts read it too: the widget layer
// and the screens size themselves by the scale, the location module notes a refused permission.
// Dates are day counts since 1899-12-30, as everywhere in the client.
struct TShellState {
    bool startupok = false;                  // the last startup exchange succeeded
    bool appactive = false;                  // the application is in the foreground
    bool enteredbackground = false;          // the application has been in the background at least once
    double lastinactive = shellclock::Now(); // last deactivation, state save or exchange restart
    double appstarttime = shellclock::Now(); // when the settings were loaded at program start
    bool restartrequest = false;             // the idle loop must restart the startup exchange
    bool gpsnotgranted = false;              // the location permission was refused
    float uiscale = 0;                       // display scale factor, 0 until the first resize
    bool landscape = false;                  // the window is wider than high
    float screenmin = 0;                     // the smaller of the screen's two dimensions

    // Editors' state read by Back and the home logo: non-zero while changes are not uploaded.
    int unsavedchanges = 0;
    // The advertiser's content list: refresh request, "all ads" for team members, and the number
    // of entries of the last range list (from 2 on the list is read by range, and Back from it
    // goes to the range list).
    bool mycontent_refresh = false;
    bool mycontent_all = false;
    int mycontent_ranges = 0;
    // The range of 100 ads picked on the range list (0: the first).
    int mycontent_page = 0;
    // The captions of those ranges of 100 ads ("first title - last title"), for the range list.
    QStringList mycontent_rangetexts;

    // Reload request the side menu sets for the user's small ads ("A7B"); the stories' request
    // (cl_mustrefresh) lives with the request state.
    bool smallads_mustrefresh = true;
};
extern TShellState shellState;

inline auto &startupok = shellState.startupok;
inline auto &appactive = shellState.appactive;
inline auto &enteredbackground = shellState.enteredbackground;
inline auto &lastinactive = shellState.lastinactive;
inline auto &appstarttime = shellState.appstarttime;
inline auto &restartrequest = shellState.restartrequest;
inline auto &gpsnotgranted = shellState.gpsnotgranted;
inline auto &uiscale = shellState.uiscale;
inline auto &landscape = shellState.landscape;
inline auto &screenmin = shellState.screenmin;
inline auto &unsavedchanges = shellState.unsavedchanges;
inline auto &mycontent_refresh = shellState.mycontent_refresh;
inline auto &mycontent_all = shellState.mycontent_all;
inline auto &mycontent_ranges = shellState.mycontent_ranges;
inline auto &mycontent_page = shellState.mycontent_page;
inline auto &mycontent_rangetexts = shellState.mycontent_rangetexts;
inline auto &smallads_mustrefresh = shellState.smallads_mustrefresh;
