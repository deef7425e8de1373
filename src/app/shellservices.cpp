/*
 * Answers the main window's calls by passing them on to the language table, settings, startup
 * exchange, requests and device data. Replaceable behaviour sits in file-local state: where a test
 * override is set it is used, and otherwise the real path runs. Question actions go through a
 * table keyed by question number, which RegisterQuestionAction fills and RunQuestionAction reads
 * when the window handles a question's first button.
 */
#include "app/shellservices.h"
#include "app/UMain.h"
#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "device/udmgps.h"
#include "net/dataqueries.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"

namespace {
// The function object lives in a local static handed out by reference, so it is built on first use
// and the setter and StartupExchange share one instance.
std::function<QString()> &exchangeOverride()
{
    static std::function<QString()> f;
    return f;
}
bool g_startedWithArguments = false;
} // namespace

namespace shellservices {

QString Text(int n) { return lan(n); }

QString Caption(int n) { return Text(n); }

QString ButtonCaption(int n) { return TextAfterDash(Text(n)); }

QString LanguageId() { return profile.language; }

bool LoadUiLanguage() { return LoadLanguage(profile.language, liveupdate || versionchanged, taalnrs); }

QString StartupExchange()
{
    if (exchangeOverride())
        return exchangeOverride()();
    // Without an HTTP module the result is the same empty string as after a failed exchange.
    if (!dmhttp)
        return QString();
    return dmhttp->getStartuptcp();
}

void SetStartupExchangeForTest(std::function<QString()> exchange) { exchangeOverride() = std::move(exchange); }

void SaveAllSettings() { ::SaveSettings(); }

void SendRequest(int number) { numberedRequests().udpset(number); }

void LoadMainCats() { dataqueries::LoadMainCats(); }

// The server's record of the notification choice wins over ours; nothing is sent back.
void CheckNotifications()
{
    // Choice and token must both match to stop here. With choice 2 on both sides but different
    // tokens, the switch still runs and copies the server's token.
    if (profile.server_notifications == profile.notifications && mobile.serverdevicetoken == mobile.devicetoken)
        return;
    switch (profile.server_notifications) {
    case 0:
    case 1:
        profile.notifications = profile.server_notifications;
        mobile.devicetoken.clear();
        break;
    case 2:
        profile.notifications = 2;
        mobile.devicetoken = mobile.serverdevicetoken;
        break;
    // Other server values leave the local choice and token as they are.
    default: break;
    }
}

bool GpsFixToggle() { return dmGPS && dmGPS->fixtoggle; }

bool StartedWithArguments() { return g_startedWithArguments; }
void SetStartedWithArguments(bool on) { g_startedWithArguments = on; }

} // namespace shellservices

namespace {
// Three states: empty asks the platform, while a held false is still an override.
std::optional<bool> g_appEventServiceOverride;
} // namespace

namespace shellservices {
bool HasApplicationEventService()
{
    if (g_appEventServiceOverride)
        return *g_appEventServiceOverride;
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}

void SetApplicationEventServiceForTest(std::optional<bool> on) { g_appEventServiceOverride = on; }
} // namespace shellservices

#include <QCoreApplication>
#include <QTimer>

namespace {
std::function<void()> &terminateOverride()
{
    static std::function<void()> f;
    return f;
}
} // namespace

namespace shellservices {
void TerminateApplication()
{
    Log("Terminate");
    if (terminateOverride()) {
        terminateOverride()();
        return;
    }
    // Leave the current handler first; the event loop then ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void SetTerminateForTest(std::function<void()> terminate) { terminateOverride() = std::move(terminate); }
} // namespace shellservices

#include <QHash>

namespace {
QHash<int, std::function<void()>> &questionActions()
{
    static QHash<int, std::function<void()>> h;
    return h;
}
} // namespace

namespace shellservices {
QString InterestText() { return {}; }
QString MailingRecipient() { return {}; }
QString LastMailDate() { return {}; }

// Registering a number again replaces its earlier action.
void RegisterQuestionAction(int nr, std::function<void()> action) { questionActions().insert(nr, std::move(action)); }

bool RunQuestionAction(int nr)
{
    const auto it = questionActions().constFind(nr);
    // An unknown number and an empty function both give false; calling an empty std::function
    // would throw.
    if (it == questionActions().constEnd() || !*it)
        return false;
    (*it)();
    return true;
}
} // namespace shellservices
