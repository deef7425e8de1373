#pragma once

#include "app/pagetable.h"
#include "common/uCommon.h"
#include "ui/shell.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <tuple>

class QLabel;
class QPlainTextEdit;
class QCheckBox;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TBusyIndicator;
class TFloatAnimation;
class TMapPanel;
class TPageFrame;
class TRoundRect;
class TTapButton;
class TTaskDialog;

// The main window: hosts every screen (one frame per page code), the top bar and side menu, and
// the feedback surfaces (toast, error banner, questions, busy indicator, help). It starts the
// client (startup exchange, language table, first page) and follows the application's lifecycle.
// Screens reach it only through the shell interface it hands them.
class TForm1 : public QWidget, public IShell {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // --- start and lifecycle
    void FormCreate();
    void doCreate();
    void FirstShow();
    void FormActivate();
    void FormDeactivate();
    void FormSaveState();
    void FormClose();
    void FormResize();
    // Application events, mapped from the platform's application-state changes where the
    // platform has such events (phones); AppEventsListened() says whether they are.
    enum class AppEventKind {
        FinishedLaunching,
        BecameActive,
        WillBecomeInactive,
        EnteredBackground,
        WillBecomeForeground,
        WillTerminate,
        LowMemory,
        OpenURL,
        TimeChange
    };
    bool AppEvent(AppEventKind event);
    bool AppEventsListened() const { return appEventsListened; }
    // Reads "a" of the ad-count replies: a JSON array of range captions, kept for the range
    // list. Returns the number of ranges; text that is no such array counts as none.
    int Parse_team_items(const QString &a);
    void deleteoldfiles(int dagen);
    // The idle handler: runs when the user-interface thread is about to wait for events.
    void AppIdle();
    // Makes sure the idle handler gets two more passes (it acts on every second one) after a
    // marker was raised; called for the communication module's wake-ups and usable by screens.
    void WakeIdle() override;
    // The scale rule of FormResize for the window's present size.
    double WindowScale() const override;

    // --- navigation
    void ShowPage(QString NEWstatus, bool toleft = true, const QString &returnpage = QString()) override;
    void imgbtn5Tap();  // Back
    void Image8Click(); // the home logo
    void Image6Tap();   // the menu button
    void Showmenu();
    void HideMenu() override;
    bool MenuShown() const override;
    // What the menu's entries depend on: logged in, team member, advertiser.
    static std::tuple<bool, bool, bool> MenuProfile();
    void ShowHideBackAndMenu();
    void SetLan();
    // The screen of a page code, when it was created.
    TPageFrame *FrameOf(const QString &code) const;
    // The map page's panel, made the first time the map is needed.
    TMapPanel *mapPanel();
    // Lets the home screen ask the map for its missing search-area picture.
    void ConnectHomeScreenToMap();
    QWidget *mainArea() const override { return MainRect; }
    bool pageBusy() const { return pagebusy; }
    // Ends a running slide at once and makes the after-slide calls (self-test and tests).
    void CompletePageChange();

    // --- feedback
    void Toast(const QString &s, int tijdsec = 2) override;
    void HideToast();
    void ShowError(TErrorKind anerror, bool onoff, const QString &amessage = QString()) override;
    void showQPanel(int nr) override;
    void qdlgDialogButtonClick(int buttonId);
    void AniAan(int waarde) override;
    void ShowHelp();
    void HideHelp();
    void PrepareHelp();
    bool HelpShown() const;
    void ToggleLogPanel();

    // --- pictures (umainpictures.cpp)
    int Save_Picture(int item_id, int welke, const QString &atext) override;
    int Delete_Picture(int item_id, int welke, const QString &atext) override;

    // Fields the screens and the other parts of the shell read.
    int IdleCount = 0;
    bool form2visible = false;
    int qnr = 0;
    int anicount = 0;
    bool getmapbusy = false;
    QString laststatus;
    int timercounter = 0;
    bool gpstoggle = false;
    QSet<TErrorKind> errorflags;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createCommunication();
    void listenToAppEvents();
    void buildTopBar();
    void buildMenu();
    void buildFeedback();
    void buildHelpPanel();
    void ensureLogPanel();
    void layoutOverlays();
    void layoutTopBar();
    void FormShow();
    void AfterFirstPaint();
    void Timer1Timer();
    void Timer2Timer();
    void ToastTimerTimer();
    void ToastDimTimerTimer();
    void FinishtimerTimer();
    void FloatAnimation1Finish();
    void FloatAnimation2Finish();
    void holdTapsWhileSliding();
    void HideFrameToLeft(TPageFrame *aframe);
    void HideFrameToRight(TPageFrame *aframe);
    void ShowFrameFromRight(TPageFrame *aframe);
    void ShowFrameFromLeft(TPageFrame *aframe);
    TPageFrame *ensureFrame(const PageRow &row);
    void runCalls(TPageFrame *frame, const QList<PageCall> &calls, const PageRow &row, const QString &returnpage);
    void OpenMap();
    void LeaveMap();
    void HideKeyboard();
    bool KeyboardShown() const;
    void hardwareBack();
    void menuEntry(const QString &code, const QString &returnpage = QString());
    void btnMenu8Click();
    void btnMenu10Click();
    void installIdleHook();
    void connectLocationModule();
    void terminateIfRunTooLong();
    void storeWindowGeometry();
    void addHelpParagraph(const QString &heading, const QString &body);

public:
    // Components, named as the screens and tests know them.
    TRoundRect *ATopRect = nullptr;
    QWidget *MainRect = nullptr;
    TTapButton *Image6 = nullptr;  // menu button
    TTapButton *imgbtn5 = nullptr; // Back button
    TTapButton *Image8 = nullptr;  // home logo
    TTapButton *imgHelp = nullptr; // help icon
    TTapButton *Label3 = nullptr;  // page code (opens the log panel)
    QLabel *Label2 = nullptr;      // caption under the logo
    QLabel *lblMenuCaption = nullptr;
    QLabel *lblHelpCaption = nullptr;
    TBusyIndicator *AniIndicator1 = nullptr;
    TRoundRect *MenuPanel = nullptr;
    QHash<QString, TTapButton *> menuButtons;
    TRoundRect *DimRect = nullptr;
    TRoundRect *ToastRect = nullptr;
    QLabel *ToastLabel = nullptr;
    TRoundRect *ErrorRect = nullptr;
    QLabel *ErrorLabel = nullptr;
    TRoundRect *Rectangle5 = nullptr; // grey overlay behind a question
    TTaskDialog *qdlg = nullptr;
    TRoundRect *HelpPanel = nullptr;
    QLabel *HelpTitle = nullptr;
    QScrollArea *HelpScrollBox = nullptr;
    QWidget *HelpContent = nullptr;
    QVBoxLayout *HelpLayout = nullptr;
    TTapButton *HelpClose = nullptr;
    TRoundRect *LogPanel = nullptr; // built when first opened
    QPlainTextEdit *LogMemo = nullptr;
    QCheckBox *LogSecondCheck = nullptr;
    QWidget *MapPanel = nullptr; // the search-area map, filled by the map unit
    QTimer *Finishtimer = nullptr;
    QTimer *ToastTimer = nullptr;
    QTimer *ToastDimTimer = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    TFloatAnimation *FloatAnimation1 = nullptr;
    TFloatAnimation *FloatAnimation2 = nullptr;
    TFloatAnimation *FloatAnimation3 = nullptr;

private:
    // The profile the open menu shows its entries for.
    std::tuple<bool, bool, bool> m_menuShownFor;
    class ReplyWindow;
    std::unique_ptr<ReplyWindow> replyWindow;
    QHash<QString, TPageFrame *> frames;
    TMapPanel *m_mapPanel = nullptr;
    bool pagebusy = false;
    bool firstShowDone = false;
    bool firstPaintDone = false;
    bool helpOpen = false;
    bool idleHookInstalled = false;
    bool doCreateRan = false;
    bool appEventsListened = false;
    QMetaObject::Connection idleConnection;
};

// The one main window of the program (nullptr before it is created).
extern TForm1 *Form1;
