#include "app/UMain.h"
#include "app/shellservices.h"
#include "common/logfile.h"
#include "common/shellstate.h"
#include "device/udmgps.h"
#include "listing/udmitems.h"
#include "net/httppost.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/requestwiring.h"
#include "net/serverreach.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "net/udprequests.h"
#include "ui/busyindicator.h"
#include "ui/floatanimation.h"
#include "ui/pageframe.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"
#include "ui/taskdialog.h"
#include "ui/uistyle.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

TForm1 *Form1 = nullptr;

namespace {
// The timers repeat, as single-shot is not set; Timer1Timer() and Timer2Timer() therefore stop
// their own timer first. The owner is the parent and deletes them.
QTimer *makeTimer(QObject *owner, const char *name, int intervalMs)
{
    auto *t = new QTimer(owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(intervalMs);
    return t;
}

// Day counts (days since 1899-12-30, local time) to a moment and back.
QDateTime momentOf(double days)
{
    // A value of 1.5 is 129,600,000 ms after the start of 1899-12-30, so noon on 1899-12-31.
    // Rounding keeps a floating-point error from cutting off a millisecond.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(std::llround(days * 86400000.0)));
}

// Five minutes as a fraction of a day, about 0.00347, to compare with differences of
// shellclock::Now().
constexpr double kFiveMinutes = 300.0 / 86400.0;
} // namespace

// What the reply dispatch needs of the main window.
class TForm1::ReplyWindow : public IReplyWindow {
public:
    explicit ReplyWindow(TForm1 &form) : m_form(form) {}
    void Toast(const QString &s, int tijdsec) override { m_form.Toast(s, tijdsec); }
    void ShowPage(const QString &code, bool toleft, const QString &returnpage) override
    {
        m_form.ShowPage(code, toleft, returnpage);
    }
    void showQPanel(int nr) override { m_form.showQPanel(nr); }
    // Timer2Timer() repeats the startup exchange 250 ms later, outside the idle pass that asked
    // for it.
    void StartRestartTimer() override { m_form.Timer2->start(); }
    void MirrorGpsToggle() override { m_form.gpstoggle = shellservices::GpsFixToggle(); }
    // Reads and clears the flag in one step, so one request leads to one restart. The GPS flag
    // below works the same way.
    bool TakeRestartRequest() override { return std::exchange(restartrequest, false); }
    bool TakeGpsNotGranted() override { return std::exchange(gpsnotgranted, false); }
    void SetMyContentRefresh() override { mycontent_refresh = true; }
    void SetMyContentRanges(int count) override { mycontent_ranges = count; }
    void ClearUnsavedChanges() override { unsavedchanges = 0; }
    void SaveSettings() override { shellservices::SaveAllSettings(); }

private:
    TForm1 &m_form;
};

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    ui::InitResources();
    setObjectName("Form1");
    Form1 = this;
    setFont(ui::ScaledFont(14, 1.0));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Finishtimer = makeTimer(this, "Finishtimer", 100);
    ToastTimer = makeTimer(this, "ToastTimer", 3000);
    ToastDimTimer = makeTimer(this, "ToastDimTimer", 50);
    Timer1 = makeTimer(this, "Timer1", 1000);
    Timer2 = makeTimer(this, "Timer2", 250);
    connect(Finishtimer, &QTimer::timeout, this, &TForm1::FinishtimerTimer);
    connect(ToastTimer, &QTimer::timeout, this, &TForm1::ToastTimerTimer);
    connect(ToastDimTimer, &QTimer::timeout, this, &TForm1::ToastDimTimerTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

    FloatAnimation1 = new TFloatAnimation(this);
    FloatAnimation1->setObjectName("FloatAnimation1");
    FloatAnimation1->setDuration(0.3);
    FloatAnimation1->setInterpolation(TFloatAnimation::Interpolation::Out);
    FloatAnimation2 = new TFloatAnimation(this);
    FloatAnimation2->setObjectName("FloatAnimation2");
    FloatAnimation2->setDuration(0.3);
    FloatAnimation2->setInterpolation(TFloatAnimation::Interpolation::Linear);
    FloatAnimation3 = new TFloatAnimation(this);
    FloatAnimation3->setObjectName("FloatAnimation3");
    FloatAnimation3->setDuration(0.3);
    FloatAnimation3->setAxis(TFloatAnimation::Axis::Y);
    FloatAnimation3->setInterpolation(TFloatAnimation::Interpolation::InOut);
    connect(FloatAnimation1, &TFloatAnimation::Finish, this, &TForm1::FloatAnimation1Finish);
    connect(FloatAnimation2, &TFloatAnimation::Finish, this, &TForm1::FloatAnimation2Finish);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTopBar();
    MainRect = new QWidget(this);
    MainRect->setObjectName("MainRect");
    MainRect->installEventFilter(this);
    column->addWidget(ATopRect);
    column->addWidget(MainRect, 1);
    buildFeedback();
    column->addWidget(ErrorRect);
    buildMenu();
    buildHelpPanel();
    MapPanel = new QWidget(this);
    MapPanel->setObjectName("MapPanel");
    MapPanel->hide();

    HoldKeyringRemoval();
    FormCreate();
}

TForm1::~TForm1()
{
    if (idleConnection)
        disconnect(idleConnection);
    if (replyDispatch().window() == replyWindow.get())
        replyDispatch().setWindow(nullptr);
    numberedRequests().setBusyIndicator({});
    receivers::RegisterTeamItemsParser(nullptr);
    serverreach::SetReport({});
    if (Form1 == this)
        Form1 = nullptr;
    delete dmhttp; // waits for its tasks; they write only globals
    dmhttp = nullptr;
    ReleaseKeyringRemoval(); // a window closed before its first paint
}

// ---------------------------------------------------------------------------------------------
// Start

// The communication module: its exchanges raise and lower the busy indicator; requests, data
// queries and language downloads travel through it.
void TForm1::createCommunication()
{
    delete dmhttp;
    dmhttp = new Tdmhttp;
    connect(dmhttp, &Tdmhttp::activity, this, &TForm1::AniAan);
    connect(dmhttp, &Tdmhttp::markerRaised, this, &TForm1::WakeIdle);
    ConnectRequestTransports(dmhttp);
    numberedRequests().setBusyIndicator([this](int delta) { AniAan(delta); });
    receivers::RegisterTeamItemsParser([this](const QString &a) { return Parse_team_items(a); });
    // The banner says "Network error" while the last exchange got no answer, until one does.
    serverreach::SetReport([this](bool answering) { ShowError(ekNetwork, !answering); });
    if (!replyWindow)
        replyWindow = std::make_unique<ReplyWindow>(*this);
    replyDispatch().setWindow(replyWindow.get());
}

void TForm1::FormCreate()
{
    form2visible = false;
    anicount = 0;
    IdleCount = 0;
    qnr = 0;
    getmapbusy = false;
    lastinactive = shellclock::Now();
    createCommunication();
    connectLocationModule();
    setWindowTitle(QStringLiteral("Ormsvale ") + BuildLabel());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ormsvale"));
    MenuPanel->hide();
    timercounter = 0;
    gpstoggle = false;
    // Saved geometry; a size too small to use falls back to the defaults.
    const int w = windowpos.Width >= 200 ? windowpos.Width : 360;
    const int h = windowpos.Height >= 200 ? windowpos.Height : 600;
    resize(w, h);
    move(windowpos.Left, windowpos.Top);
    installIdleHook();
    startupok = shellservices::StartupExchange() == QLatin1String("ok");
    shellservices::LoadUiLanguage();
    if (startupok) {
        Log("start docreate");
        doCreate();
    } else {
        showQPanel(8);
    }
}

// The location module; its sensor stays off until a screen asks for it. Its banners show here.
void TForm1::connectLocationModule()
{
    // The signal carries the error kind as a plain int, so its numbers have to match TErrorKind.
    connect(EnsureGPS(), &TdmGPS::ErrorBanner, this,
            [this](int errorKind, bool on) { ShowError(static_cast<TErrorKind>(errorKind), on); });
}

void TForm1::doCreate()
{
    shellservices::LoadUiLanguage();
    SetLan();
    // Timer1Timer() can bring control here again. The flag keeps the connections single, as a
    // second one would handle each event twice; the language is reloaded on each call.
    if (!doCreateRan) {
        if (shellservices::HasApplicationEventService())
            listenToAppEvents();
        else
            Log("Application Event Service is not supported.");
        connect(qApp, &QGuiApplication::saveStateRequest, this, [this] { FormSaveState(); });
        doCreateRan = true;
    }
    LogTime("doCreate");
}

// On phones Qt's application states stand for the platform's lifecycle events. On the desktop
// they follow window focus, so they are not used there: switching windows is no stay in the
// background.
void TForm1::listenToAppEvents()
{
    appEventsListened = true;
    // The lambda remembers the previous state to fill in steps that the platform skips. Active
    // straight to suspended gives WillBecomeInactive and then EnteredBackground; active, inactive,
    // hidden gives each of them once, because the last step no longer starts from active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this, previous = QGuiApplication::applicationState()](Qt::ApplicationState state) mutable {
                const Qt::ApplicationState before = previous;
                previous = state;
                if (state == Qt::ApplicationActive) {
                    if (before != Qt::ApplicationInactive)
                        AppEvent(AppEventKind::WillBecomeForeground);
                    AppEvent(AppEventKind::BecameActive);
                } else if (state == Qt::ApplicationInactive) {
                    AppEvent(AppEventKind::WillBecomeInactive);
                } else { // hidden or suspended
                    if (before == Qt::ApplicationActive)
                        AppEvent(AppEventKind::WillBecomeInactive);
                    AppEvent(AppEventKind::EnteredBackground);
                }
            });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { AppEvent(AppEventKind::WillTerminate); });
}

int TForm1::Parse_team_items(const QString &a)
{
    // Cleared before parsing, so an unreadable reply leaves no captions of an earlier one behind.
    mycontent_rangetexts.clear();
    const QJsonDocument doc = QJsonDocument::fromJson(a.toUtf8());
    if (!doc.isArray()) {
        Log("ad ranges not readable: " + a.left(200));
        return 0;
    }
    // An element that is no string is kept as an empty caption, so positions and count match the
    // array: ["x", 5] gives 2 ranges, the second blank.
    for (const QJsonValue &caption : doc.array())
        mycontent_rangetexts.append(caption.isString() ? caption.toString() : QString());
    return int(mycontent_rangetexts.size());
}

void TForm1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Show events come again each time the window is hidden and shown. The flag is set before the
    // call, so a show event raised inside FormShow() cannot start it twice.
    if (!firstShowDone) {
        firstShowDone = true;
        FormShow();
    }
}

void TForm1::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    if (!firstPaintDone) {
        firstPaintDone = true;
        // After this paint has reached the screen, not in the middle of it.
        QTimer::singleShot(0, this, &TForm1::AfterFirstPaint);
    }
}

// Work the first screen does not need, kept out of the time to it.
void TForm1::AfterFirstPaint()
{
    // No HTTP exchange comes before the first screen on an ordinary start; the first one after
    // it finds libcurl loaded.
    httppost::WarmUp();
    ReleaseKeyringRemoval();
}

void TForm1::FormShow()
{
    // Parked just past the right edge, out of view.
    MapPanel->move(width() + 1, MapPanel->y());
    MapPanel->hide();
    Log("Onshow " + BuildLabel());
    FirstShow();
    Log("LanID=" + shellservices::LanguageId());
}

void TForm1::FirstShow()
{
    // The shorter side, whichever way the screen is turned: 1080 for both 1080 x 2340 and 2340 x
    // 1080.
    if (QScreen *screen = this->screen())
        screenmin = float(std::min(screen->size().width(), screen->size().height()));
    appactive = true;
    deleteoldfiles(30);
    // The very first start clears its flag and saves at once, so that the next start takes the
    // other branch. That one checks notifications only with automatic login on and both email and
    // password filled in.
    if (eerstestart) {
        ShowPage("A", true, QString());
        eerstestart = false;
        shellservices::SaveAllSettings();
    } else {
        if (profile.autologin && !profile.email.isEmpty() && !profile.password.isEmpty())
            shellservices::CheckNotifications();
        ShowPage("A", true, QString());
    }
}

// A new attempt at the whole start: exchange, language, doCreate() and FirstShow(). The home
// screen may exist already, so its texts are set again even when the exchange fails; question 8
// then returns.
void TForm1::Timer1Timer()
{
    Timer1->stop();
    startupok = !shellservices::StartupExchange().isEmpty();
    shellservices::LoadUiLanguage();
    if (TPageFrame *home = FrameOf("A"))
        home->SetLan();
    if (startupok) {
        doCreate();
        FirstShow();
    } else {
        showQPanel(8);
    }
}

// The lighter restart: it repeats only the exchange and leaves pages and language alone.
void TForm1::Timer2Timer()
{
    Timer2->stop();
    Log("Startup vanuit Timer2");
    startupok = !shellservices::StartupExchange().isEmpty();
    if (!startupok)
        showQPanel(8);
    // Counts the absence from now, so the time away that led here is not measured again at the
    // next activation.
    lastinactive = shellclock::Now();
}

// ---------------------------------------------------------------------------------------------
// Idle hand-over

void TForm1::installIdleHook()
{
    // A second connection would run AppIdle() twice per wait and upset its every-second-call
    // rhythm. Without a dispatcher the flag stays false and a later call can try again.
    if (idleHookInstalled)
        return;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        idleConnection = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TForm1::AppIdle);
        idleHookInstalled = true;
    }
}

void TForm1::WakeIdle()
{
    // The wait that follows this event returns at once, so the loop comes back to idle twice.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

// Called whenever the user-interface thread is about to wait for events. Results of background
// work reach the screens only here, every second call (the reply dispatch holds the steps, in
// their order). Steps never post work back to the event loop, so an idle pass with nothing
// pending only tests markers.
void TForm1::AppIdle()
{
    // FormCreate() sets the counter to 0, so passes 2, 4 and 6 do the work while 1, 3 and 5 return
    // at once.
    ++IdleCount;
    if (IdleCount % 2 != 0)
        return;
    replyDispatch().IdlePass();
    // A reply may log the user in or out or change their role: an open menu follows at once.
    if (MenuShown() && MenuProfile() != m_menuShownFor)
        Showmenu();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

bool TForm1::AppEvent(AppEventKind event)
{
    // The lifecycle handler proper: leaving records the time and saves, coming back compares
    // against that time. The result is true for every kind of event.
    switch (event) {
    case AppEventKind::FinishedLaunching: LogTime(">> Finished Launching"); break;
    case AppEventKind::BecameActive:
        Log(">>>>>>>>  Became Active");
        appactive = true;
        // A return after six minutes (0.00417 days) passes the limit of 0.00347 and asks for a
        // restart; one after four minutes does not. While question 8 is open none is asked for.
        // Only a marker is raised here: the reply dispatch picks it up through
        // TakeRestartRequest(), and WakeIdle() makes sure an idle pass follows.
        if (qnr != 8 && enteredbackground && shellclock::Now() - lastinactive > kFiveMinutes) {
            restartrequest = true;
            WakeIdle();
        }
        break;
    case AppEventKind::WillBecomeInactive:
        if (TPageFrame *home = FrameOf("A"))
            home->HideSearchComponents();
        // Marks categories, subcategories, lists and item as stale, so what was loaded before the
        // break is not taken as current afterwards.
        searchfor.mustrefresh_categories = true;
        searchfor.mustrefresh_subcategories = true;
        searchfor.mustrefresh_items = true;
        searchfor.mustrefresh_item = true;
        searchfor.mustrefresh_smallitemscat = true;
        // The start of the absence that BecameActive measures.
        lastinactive = shellclock::Now();
        shellservices::SaveAllSettings();
        Log(">>>>>>>> Will Become Inactive");
        break;
    case AppEventKind::EnteredBackground:
        enteredbackground = true;
        Log(">>>>>>>> Entered Background");
        appactive = false;
        break;
    case AppEventKind::WillBecomeForeground: Log(">>>>>>>> Will Become Foreground"); break;
    case AppEventKind::WillTerminate: Log(">> Will Terminate"); break;
    case AppEventKind::TimeChange: break;
    case AppEventKind::LowMemory:
    case AppEventKind::OpenURL: Log(">> Unknown event"); break;
    }
    return true;
}

void TForm1::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Qt sends this event both when activation is gained and when it is lost; isActiveWindow()
    // tells which.
    if (e->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
}

void TForm1::FormActivate()
{
    Log("OnActivate");
    appactive = true;
}

// Unlike FormSaveState(), this writes no settings itself; they are saved only if
// terminateIfRunTooLong() goes on to end the program.
void TForm1::FormDeactivate()
{
    appactive = false;
    Log("OnDeactivate (Windows)");
    lastinactive = shellclock::Now();
    if (TPageFrame *home = FrameOf("A"))
        home->HideSearchComponents();
    terminateIfRunTooLong();
}

void TForm1::FormSaveState()
{
    Log("OnSaveState");
    lastinactive = shellclock::Now();
    if (TPageFrame *home = FrameOf("A"))
        home->HideSearchComponents();
    shellservices::SaveAllSettings();
    terminateIfRunTooLong();
}

// A client that has run for more than a day ends itself when it is left, so that it starts fresh.
// It saves first, and it never ends while an editor holds changes that are not uploaded: those
// would be lost without the question that protects them.
void TForm1::terminateIfRunTooLong()
{
    // Times are in days, so 1.0 is 24 hours: a client started at 09:00 and left at 09:30 the next
    // day has run 1.02 days and ends.
    if (shellclock::Now() - appstarttime <= 1.0)
        return;
    if (unsavedchanges > 0) {
        Log("Running for more than a day; unsaved changes, not ending now");
        return;
    }
    // The geometry comes first, so that windowpos is up to date when the settings are written.
    storeWindowGeometry();
    shellservices::SaveAllSettings();
    shellservices::TerminateApplication();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    FormClose();
    QWidget::closeEvent(e);
}

void TForm1::FormClose()
{
    // Has to precede the save, or the last position and size would be missing from it.
    storeWindowGeometry();
    // Saved here as well: nothing saves the settings after the window has closed.
    shellservices::SaveAllSettings();
}

// x() and y() include the window frame, width() and height() do not. move() and resize() in
// FormCreate() use the same measures, so a saved window comes back where it was.
void TForm1::storeWindowGeometry()
{
    windowpos.Width = width();
    windowpos.Top = y();
    windowpos.Height = height();
    windowpos.Left = x();
}

// ---------------------------------------------------------------------------------------------
// Display scale

void TForm1::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    FormResize();
}

void TForm1::FormResize()
{
    // Portrait measures the width against 360, landscape the height against 480. So 360 x 600
    // gives 1.0, and 1280 x 720 gives 720 / 480 = 1.5, which the step below lowers to 1.35.
    uiscale = float(width()) / 360.0f;
    if (height() < width())
        uiscale = float(height()) / 480.0f;
    landscape = height() < width();
    // The cut starts above 1.4, so the scale drops there: 1.4 stays 1.4, while 1.5 becomes 1.35.
    // WindowScale() repeats this rule, and the two have to be changed together.
    if (uiscale > 1.4f)
        uiscale *= 0.9f;
    storeWindowGeometry();
    shellservices::SaveAllSettings();
    // Both layout calls follow the new uiscale and landscape values, so they do not work with
    // those of the old size.
    layoutTopBar();
    layoutOverlays();
}

double TForm1::WindowScale() const
{
    // Without a usable size the division would give a scale of 0 or less, so the base class
    // answers instead.
    if (width() <= 0 || height() <= 0)
        return IShell::WindowScale();
    // Worked out from the present size rather than read from uiscale, so the answer does not
    // depend on FormResize() having run.
    double s = width() / 360.0;
    if (height() < width())
        s = height() / 480.0;
    if (s > 1.4)
        s *= 0.9;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Picture cache cleanup

void TForm1::deleteoldfiles(int dagen)
{
    static const QStringList kKeep{"searchmap.png", "banner.png", "Logo.png"};
    // Without a data folder there is no cache; an empty path would name the working folder.
    if (datadir.isEmpty()) {
        Log("deleteoldfiles: no data folder");
        return;
    }
    // Unfinished picture downloads that a program killed halfway left behind.
    const QDateTime partLimit = momentOf(shellclock::Now()).addSecs(-60 * kStalePartMinutes);
    if (const int parts = RemoveStalePictureParts(datadir, partLimit); parts > 0)
        Log("Unfinished picture downloads removed: " + QString::number(parts));
    const QDateTime limit = momentOf(shellclock::Now() - dagen);
    QDir dir(datadir);
    const QFileInfoList entries =
        dir.entryInfoList({"*.png"}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
    QStringList old;
    for (const QFileInfo &fi : entries)
        if (fi.lastModified() < limit)
            old.append(fi.fileName());
    Log("Docpath: " + QDir::toNativeSeparators(datadir) + "*.png");
    if (old.isEmpty()) {
        Log("empty");
        return;
    }
    for (const QString &name : old) {
        if (kKeep.contains(name))
            continue;
        Log("Delete:" + name);
        QFile::remove(dir.filePath(name)); // a file that cannot go stays; the next one is tried
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TForm1::KeyboardShown() const
{
    QInputMethod *im = QGuiApplication::inputMethod();
    return im && im->isVisible();
}

void TForm1::HideKeyboard()
{
    if (QInputMethod *im = QGuiApplication::inputMethod())
        im->hide();
}

void TForm1::keyReleaseEvent(QKeyEvent *e)
{
    // The hardware Back key; Escape plays its part on the desktop.
    if (e->key() == Qt::Key_Back || e->key() == Qt::Key_Escape) {
        hardwareBack();
        e->accept();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

// Each press closes one layer, in this order: keyboard, menu, help, then the page itself. With
// keyboard and menu both open on another page, the third press goes back. On page A with nothing
// open the key does nothing, so it does not end the program.
void TForm1::hardwareBack()
{
    if (KeyboardShown())
        HideKeyboard();
    else if (MenuShown())
        HideMenu();
    else if (HelpShown())
        HideHelp();
    else if (currentpage != QLatin1String("A"))
        imgbtn5Tap();
}
