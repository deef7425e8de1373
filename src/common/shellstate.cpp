#include "common/shellstate.h"
#include "common/uCommon.h"

bool startupok = false;
bool appactive = false;
bool enteredbackground = false;
double lastinactive = 0;
double appstarttime = 0;
bool restartrequest = false;
bool gpsnotgranted = false;
float uiscale = 0;
bool landscape = false;
float screenmin = 0;
int unsavedchanges = 0;
bool mycontent_refresh = false;
bool mycontent_all = false;
int mycontent_ranges = 0;
QStringList mycontent_rangetexts;

namespace {
std::function<double()> &clockOverride()
{
    static std::function<double()> f;
    return f;
}
} // namespace

namespace shellclock {
double Now() { return clockOverride() ? clockOverride()() : ::Now(); }
void SetNowForTest(std::function<double()> now) { clockOverride() = std::move(now); }
} // namespace shellclock

void ResetShellState()
{
    startupok = false;
    appactive = false;
    enteredbackground = false;
    lastinactive = shellclock::Now();
    appstarttime = shellclock::Now();
    restartrequest = false;
    gpsnotgranted = false;
    uiscale = 0;
    landscape = false;
    screenmin = 0;
    unsavedchanges = 0;
    mycontent_refresh = false;
    mycontent_all = false;
    mycontent_ranges = 0;
    mycontent_rangetexts.clear();
    smallads_mustrefresh = true;
}

bool smallads_mustrefresh = true;
