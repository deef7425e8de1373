// The main window's navigation: top bar, side menu, page changes with their slides, and Back.
#include "app/UMain.h"
#include "app/screentable.h"
#include "app/shellservices.h"
#include "app/umappanel.h"
#include "common/shellstate.h"
#include "common/uitextref.h"
#include "net/requestglobals.h"
#include "screens/discovery/uframeA.h"
#include "ui/busyindicator.h"
#include "ui/floatanimation.h"
#include "ui/pageframe.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// This and the two sizes below are unscaled; layout code passes them through scaled() before use.
constexpr double kTopBarHeight = 49;
constexpr double kMenuWidth = 217;
constexpr double kMenuEntryHeight = 30;

// Pages with a help text, looked up as "*code*".
const QString kHelpPages = QStringLiteral("*A*A3*A4*A7*A7B*B1B*B1B1*D*D1D*D1E*F*G*J*J1A*J2*J3*K*L*L2A1*P2*P12*P3*Z*");

// The log shows what the client exchanged (secrets masked): only staff, translators and
// development builds may open it.
bool LogPanelAllowed()
{
#ifndef NDEBUG
    return true;
#else
    return profile.is_team || profile.is_trans;
#endif
}

// Rounds to the nearest pixel, and a scale of zero or less counts as 1. At a scale of 1.25 the bar
// height 49 gives 61.25, so 61, and an entry height of 30 gives 37.5, so 38.
int scaled(double v) { return int(std::lround(v * (uiscale > 0 ? uiscale : 1.0))); }
double scaleOrOne() { return uiscale > 0 ? uiscale : 1.0; }

// The widest page code in `font`. The top bar is laid out several times before the first paint
// with the same font, and measuring the 86 codes each time is most of its layout.
int widestPageCode(const QFont &font)
{
    static QString measured; // the font's description: a QFont must not outlive the application
    static int widest = 0;
    const QString description = font.toString();
    // The cache holds one font at a time, so a changed size or family in the description triggers
    // a new measurement.
    if (description == measured)
        return widest;
    const QFontMetrics metrics(font);
    widest = 0;
    for (const QString &code : pagetable::Codes())
        widest = std::max(widest, metrics.horizontalAdvance(code));
    measured = description;
    return widest;
}

// The parent owns the button, as usual in Qt. The icon fraction set here is a default that a
// caller may override, as the logo does.
TTapButton *topBarButton(QWidget *parent, const char *name, const char *icon)
{
    auto *b = new TTapButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIconResource(QString::fromLatin1(icon));
    b->setIconFraction(0.62);
    return b;
}

// Side menu entries, top to bottom: object name and UI text of the caption (0: fixed caption).
struct MenuEntry {
    const char *name;
    int text;
    const char *fixedCaption;
};
// The order here is the order on screen. The names are also the keys of menuButtons and are
// case-sensitive: a lookup with a different spelling yields null, and the callers use the result
// without a check.
const MenuEntry kMenuEntries[] = {
    {"BtnMenu3", 123, nullptr}, {"BtnMenu1", 10, nullptr},       {"btnmenu4", 116, nullptr},
    {"BtnMenu5", 245, nullptr}, {"btnMenu11", 117, nullptr},     {"btnmenu12", 725, nullptr},
    {"btnMenu8", 476, nullptr}, {"btnMenu14", 0, "Last logins"}, {"btnmenu13", 685, nullptr},
    {"btnMenu9", 357, nullptr}, {"btnMenu2", 11, nullptr},       {"btnMenu10", 0, "ALLE vermeldingen"},
};
// The menu's captions in the current UI language. They are set again each time the menu opens,
// so the menu reads well even when the start failed before the captions were first set.
void captionMenu(const QHash<QString, TTapButton *> &buttons)
{
    for (const MenuEntry &entry : kMenuEntries) {
        TTapButton *b = buttons.value(QString::fromLatin1(entry.name));
        // A fixed caption takes precedence over the text number, which is 0 in those rows.
        b->setText(entry.fixedCaption ? QString::fromLatin1(entry.fixedCaption) : shellservices::Caption(entry.text));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Top bar

void TForm1::buildTopBar()
{
    ATopRect = new TRoundRect(this);
    ATopRect->setObjectName("ATopRect");
    ATopRect->setFill(ui::kTopBarGold);
    Image6 = topBarButton(ATopRect, "Image6", ":/ui/icons/menu.svg");
    imgbtn5 = topBarButton(ATopRect, "imgbtn5", ":/ui/icons/back.svg");
    Image8 = topBarButton(ATopRect, "Image8", ":/ui/icons/logo.svg");
    Image8->setIconFraction(0.9);
    imgHelp = topBarButton(ATopRect, "imgHelp", ":/ui/icons/help.svg");
    Label3 = new TTapButton(ATopRect);
    Label3->setObjectName("Label3");
    Label3->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = new QLabel(ATopRect);
    Label2->setObjectName("Label2");
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignCenter);
    // A QLabel has no tapped signal, so a tap on this label reaches the window through
    // eventFilter, which closes the menu.
    Label2->installEventFilter(this);
    lblMenuCaption = new QLabel(ATopRect);
    lblMenuCaption->setObjectName("lblMenuCaption");
    lblHelpCaption = new QLabel(ATopRect);
    lblHelpCaption->setObjectName("lblHelpCaption");
    for (QLabel *l : {lblMenuCaption, lblHelpCaption}) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->hide();
    }
    AniIndicator1 = new TBusyIndicator(ATopRect);
    AniIndicator1->setObjectName("AniIndicator1");
    AniIndicator1->hide();
    // Back and the menu button occupy the same corner. ShowHideBackAndMenu shows one and hides the
    // other according to the current page.
    imgbtn5->hide();

    connect(imgbtn5, &TTapButton::tapped, this, &TForm1::imgbtn5Tap);
    connect(Image6, &TTapButton::tapped, this, &TForm1::Image6Tap);
    connect(Image8, &TTapButton::tapped, this, &TForm1::Image8Click);
    connect(Label3, &TTapButton::tapped, this, [this] {
        if (loggingon.load() && LogPanelAllowed())
            ToggleLogPanel();
    });
    connect(imgHelp, &TTapButton::tapped, this, [this] {
        HideMenu();
        if (HelpShown())
            HideHelp();
        else
            ShowHelp();
    });
}

// The logo stays centred; menu or Back on the left, page code, busy indicator and help on the right.
void TForm1::layoutTopBar()
{
    const int h = scaled(kTopBarHeight);
    ATopRect->setFixedHeight(h);
    const int w = ATopRect->width() > 0 ? ATopRect->width() : width();
    const int icon = h;
    // The logo wants 2.6 times the bar height but leaves room for three icon widths. With a height
    // of 49, a 360 pixel bar gives min(127, 213) = 127, and a 250 pixel bar gives min(127, 103) =
    // 103.
    const int logoW = std::min(int(h * 2.6), w - 3 * icon);
    // isVisible() is also false while the window itself is hidden, so a layout done before the
    // first show reserves no caption row.
    const bool captions = !lblMenuCaption->text().isEmpty() && lblMenuCaption->isVisible();
    const int captionH = captions ? scaled(11) : 0;
    // The logo gives up its bottom strip when there is host text to show below it; without text it
    // takes the full height.
    Image8->setGeometry((w - logoW) / 2, 0, logoW, h - (Label2->text().isEmpty() ? 0 : scaled(12)));
    Label2->setGeometry((w - logoW) / 2, h - scaled(13), logoW, scaled(13));
    ui::SetScaledFont(Label2, 9, scaleOrOne());
    Image6->setGeometry(0, 0, icon, h - captionH);
    // Same corner as the menu button, but with the full height, because Back has no caption below
    // it.
    imgbtn5->setGeometry(0, 0, icon, h);
    imgHelp->setGeometry(w - icon, 0, icon, h - captionH);
    lblMenuCaption->setGeometry(0, h - captionH, icon, captionH);
    lblHelpCaption->setGeometry(w - icon, h - captionH, icon, captionH);
    ui::SetScaledFont(lblMenuCaption, 8, scaleOrOne());
    ui::SetScaledFont(lblHelpCaption, 8, scaleOrOne());
    // Right of the logo: busy indicator, page code, help icon. The page code's room fits the
    // widest code whole (four characters such as "M2A1"), plus the button's text padding.
    ui::SetScaledFont(Label3, 11, scaleOrOne());
    const int spin = scaled(24);
    // Measured with the font set just above, so the font has to be scaled first. The result is at
    // least 40 scaled pixels wide, even when the codes are narrower.
    const int codeW = std::max(scaled(40), widestPageCode(Label3->font()) + 14);
    Label3->setGeometry(w - icon - codeW, 0, codeW, h);
    AniIndicator1->setGeometry(w - icon - codeW - spin - scaled(2), (h - spin) / 2, spin, spin);
    Label3->raise();
    // The menu hangs directly below the bar, so it moves along when the bar height changes.
    // MenuPanel must therefore exist before the first layout.
    MenuPanel->move(0, h);
}

// Derives the whole state of the bar from currentpage, so callers assign currentpage before they
// call this.
void TForm1::ShowHideBackAndMenu()
{
    Label3->setText(currentpage);
    // The code is shown to staff, to translators and while logging is on, but for staff it
    // disappears on K and B1B1, even with logging on. A translator who is not staff still sees it
    // there.
    Label3->setVisible((profile.is_team || profile.is_trans || loggingon.load())
                       && (!profile.is_team || (currentpage != "K" && currentpage != "B1B1")));
    Label3->raise();
    const bool onHome = currentpage == QLatin1String("A");
    Image6->setVisible(onHome);
    imgbtn5->setVisible(!onHome);
    lblMenuCaption->setVisible(onHome && morecaptions && !lblMenuCaption->text().isEmpty());
    // The asterisks make this a match on whole codes: "*A7*" is found as an entry of its own,
    // while a page "B1B2" is not taken for "B1B". Neighbouring entries share one asterisk, so a
    // new code needs one on both sides.
    bool help = !currentpage.isEmpty() && kHelpPages.contains('*' + currentpage + '*');
    // P12 has help only while its frame reports the edit mode. The frame is asked each time, so
    // this must run again when that mode changes.
    if (help && currentpage == QLatin1String("P12")) {
        const TPageFrame *editor = FrameOf("P12");
        help = editor && editor->HelpMode() == QLatin1String("edit");
    }
    // Without help the icon stays in place, but faded and disabled, so the bar does not shift
    // between pages.
    imgHelp->setEnabled(help);
    auto *effect = imgHelp->graphicsEffect();
    if (!effect) {
        // Created once and then reused; the button takes ownership of it. The static_cast below
        // relies on no other kind of effect being set on imgHelp.
        auto *o = new QGraphicsOpacityEffect(imgHelp);
        imgHelp->setGraphicsEffect(o);
        effect = o;
    }
    static_cast<QGraphicsOpacityEffect *>(effect)->setOpacity(help ? 0.99 : 0.1);
}

// ---------------------------------------------------------------------------------------------
// Captions

void TForm1::SetLan()
{
    // Needs the top bar, the menu and the help panel to be built already, since their controls are
    // used without a check.
    HelpTitle->setText(shellservices::Text(359));
    lblMenuCaption->setText(shellservices::Text(497));
    lblHelpCaption->setText(shellservices::Text(498));
    lblMenuCaption->setVisible(morecaptions && currentpage == QLatin1String("A"));
    lblHelpCaption->setVisible(morecaptions);
    // The host name appears for profile 1 or when the program was started with arguments, except
    // on the local development host. Otherwise the label is emptied, which lets layoutTopBar give
    // the logo its full height.
    const bool showHost = (profile.db_id == 1 || shellservices::StartedWithArguments())
                          && comm.httphost != QLatin1String("localhost.dev");
    Label2->setText(showHost ? comm.httphost : QString());
    captionMenu(menuButtons);
    // The icon-only buttons, named for screen readers.
    const std::pair<QWidget *, int> names[] = {{Image6, uitext(497)},
                                               {imgHelp, uitext(498)},
                                               {imgbtn5, uitext(1101)},
                                               {Image8, uitext(1102)},
                                               {HelpClose, uitext(1103)}};
    for (const auto &[control, text] : names)
        control->setAccessibleName(shellservices::Text(text));
    menuButtons.value("btnMenu9")->setEnabled(true);
    menuButtons.value("btnMenu11")->setEnabled(true);
    // Comes after the texts and their visibility are set, because the icon heights depend on both.
    layoutTopBar();
    shellservices::LoadMainCats();
}

// ---------------------------------------------------------------------------------------------
// Side menu

void TForm1::buildMenu()
{
    MenuPanel = new TRoundRect(this);
    MenuPanel->setObjectName("MenuPanel");
    MenuPanel->setFill(ui::kMenuFill);
    MenuPanel->setStroke(QColor(0xd8, 0xc8, 0x98), 1);
    MenuPanel->setShadow(true);
    for (const MenuEntry &entry : kMenuEntries) {
        auto *b = new TTapButton(MenuPanel);
        b->setObjectName(QString::fromLatin1(entry.name));
        b->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        b->setCornerRadius(6);
        // The hash only refers to the buttons; MenuPanel owns them.
        menuButtons.insert(b->objectName(), b);
    }
    menuButtons.value("BtnMenu5")->hide();
    connect(menuButtons.value("BtnMenu3"), &TTapButton::tapped, this, [this] { menuEntry("X"); });
    connect(menuButtons.value("BtnMenu1"), &TTapButton::tapped, this, [this] { menuEntry("Z"); });
    connect(menuButtons.value("btnmenu4"), &TTapButton::tapped, this, [this] { menuEntry("H", "A"); });
    connect(menuButtons.value("BtnMenu5"), &TTapButton::tapped, this, [this] { menuEntry("M4"); });
    connect(menuButtons.value("btnMenu11"), &TTapButton::tapped, this, [this] { menuEntry("M12"); });
    connect(menuButtons.value("btnmenu12"), &TTapButton::tapped, this, [this] {
        // Set before the page is requested, because ShowPage runs the page's first calls
        // immediately and they should find the flag in place.
        cl_mustrefresh = true;
        menuEntry("L2");
    });
    connect(menuButtons.value("btnMenu8"), &TTapButton::tapped, this, &TForm1::btnMenu8Click);
    connect(menuButtons.value("btnMenu14"), &TTapButton::tapped, this, [this] { menuEntry("M6"); });
    connect(menuButtons.value("btnmenu13"), &TTapButton::tapped, this, [this] {
        smallads_mustrefresh = true;
        menuEntry("A7B");
    });
    connect(menuButtons.value("btnMenu9"), &TTapButton::tapped, this, [this] { menuEntry("H1", "A"); });
    connect(menuButtons.value("btnMenu2"), &TTapButton::tapped, this, [this] {
        // This entry opens no page, so nothing else would close the menu.
        HideMenu();
        shellservices::SendRequest(42);
    });
    connect(menuButtons.value("btnMenu10"), &TTapButton::tapped, this, &TForm1::btnMenu10Click);
}

// Opens a page from the menu with a slide to the left. The menu closes even when ShowPage drops
// the request, for instance during a running slide.
void TForm1::menuEntry(const QString &code, const QString &returnpage)
{
    HideMenu();
    ShowPage(code, true, returnpage);
}

// The listing state is reset to the first page and to the user's own content before the profile is
// examined. The tests go from strict to loose: not logged in gives a message, staff get a request,
// advertisers get page D. Someone who is both staff and advertiser takes the staff path.
void TForm1::btnMenu8Click()
{
    HideMenu();
    mycontent_refresh = true;
    mycontent_all = false;
    mycontent_page = 0;
    if (profile.db_id <= 0)
        Toast(shellservices::Text(371), 2);
    else if (profile.is_team)
        shellservices::SendRequest(37);
    else if (profile.is_advertiser)
        ShowPage("D", true);
    else
        Toast(shellservices::Text(430), 2);
}

// Shares the mycontent variables with btnMenu8Click. Both set all three, so neither inherits the
// page or the scope left by the other.
void TForm1::btnMenu10Click()
{
    HideMenu();
    mycontent_refresh = true;
    mycontent_all = true;
    mycontent_page = 0;
    shellservices::SendRequest(47);
}

void TForm1::Image6Tap()
{
    HideKeyboard();
    if (MenuShown())
        HideMenu();
    else
        Showmenu();
}

bool TForm1::MenuShown() const { return MenuPanel->isVisible(); }

// The three profile facts on which Showmenu bases the entries it shows. Showmenu keeps a copy in
// m_menuShownFor; an entry that depends on another fact needs that fact added here as well.
std::tuple<bool, bool, bool> TForm1::MenuProfile()
{
    return {profile.db_id > 0, profile.is_team, profile.is_advertiser};
}

void TForm1::HideMenu() { MenuPanel->hide(); }

// Rebuilds the menu on each opening: captions, visibility per profile, positions and height.
// Changes in profile, language or scale thus take effect the next time it opens.
void TForm1::Showmenu()
{
    captionMenu(menuButtons);
    const double s = scaleOrOne();
    MenuPanel->setFixedWidth(scaled(kMenuWidth));
    const bool loggedIn = profile.db_id > 0;
    m_menuShownFor = MenuProfile();
    auto setEntry = [&](const char *name, bool shown, bool enabled = true) {
        TTapButton *b = menuButtons.value(QString::fromLatin1(name));
        b->setVisible(shown);
        b->setEnabled(enabled);
    };
    setEntry("BtnMenu3", !loggedIn);
    setEntry("BtnMenu1", true);
    setEntry("btnmenu4", true);
    // Stays hidden for everyone; only its enabled state follows the login.
    setEntry("BtnMenu5", false, loggedIn);
    setEntry("btnMenu11", true);
    setEntry("btnmenu12", true);
    setEntry("btnMenu8", profile.is_advertiser);
    setEntry("btnMenu14", profile.is_team);
    setEntry("btnmenu13", true);
    setEntry("btnMenu9", true);
    setEntry("btnMenu2", true);
    setEntry("btnMenu10", profile.is_team);
    const int entryH = scaled(kMenuEntryHeight);
    const int gap = 5;
    int y = gap;
    for (const MenuEntry &entry : kMenuEntries) {
        TTapButton *b = menuButtons.value(QString::fromLatin1(entry.name));
        ui::SetScaledFont(b, 14, s);
        // Asks whether the entry would show once the panel does. Plain isVisible() would be false
        // for each entry while the panel is still hidden, and the menu would come out empty.
        if (!b->isVisibleTo(MenuPanel))
            continue;
        b->setGeometry(gap, y, MenuPanel->width() - 2 * gap - 5, entryH);
        // Hidden entries take no room. At scale 1 entries start at 5, 40, 75 and so on; a visitor
        // without login or roles sees eight, so y ends at 5 + 8 * 35 = 285 and the panel is 290
        // high.
        y += entryH + gap;
    }
    MenuPanel->setFixedHeight(y + 5); // room for the shadow
    MenuPanel->move(0, ATopRect->height());
    MenuPanel->show();
    // The pages share the window with the menu and may have been raised since, so the menu is put
    // on top again.
    MenuPanel->raise();
}

// ---------------------------------------------------------------------------------------------
// Page changes

TPageFrame *TForm1::FrameOf(const QString &code) const { return frames.value(code, nullptr); }

// Creates a page's frame on first use and returns the same one afterwards, so a page keeps its
// state between visits. The result is not null: a page without a factory, or whose factory returns
// null, gets a placeholder.
TPageFrame *TForm1::ensureFrame(const PageRow &row)
{
    if (TPageFrame *existing = frames.value(row.code))
        return existing;
    TPageFrame *frame = nullptr;
    if (FrameFactory factory = screentable::Find(row.code))
        frame = factory(*this, MainRect);
    if (!frame)
        frame = new TPlaceholderFrame(*this, row.code, row.frameClass, MainRect);
    frame->setParent(MainRect);
    if (frame->objectName().isEmpty())
        frame->setObjectName(row.frameClass);
    frame->hide();
    // Registered before initFrame, so code in there that looks up its own page finds this frame
    // and does not cause a second one to be made.
    frames.insert(row.code, frame);
    frame->initFrame();
    return frame;
}

// Carries out a page row's calls in list order. ShowPage uses it for the calls before the slide
// and FinishtimerTimer for those after it; a null frame, such as for the map, is skipped.
void TForm1::runCalls(TPageFrame *frame, const QList<PageCall> &calls, const PageRow &row, const QString &returnpage)
{
    if (!frame)
        return;
    for (PageCall call : calls) {
        switch (call) {
        case PageCall::initFrame: frame->initFrame(); break;
        case PageCall::SetLan: frame->SetLan(); break;
        case PageCall::PreShowData: frame->PreShowData(); break;
        case PageCall::ShowData: frame->ShowData(); break;
        case PageCall::ShowDataPre: frame->ShowDataPre(); break;
        case PageCall::Reload: frame->Reload(); break;
        case PageCall::TriggerUDP: frame->TriggerUDP(); break;
        case PageCall::SetReloadFlag: frame->SetReloadFlag(); break;
        case PageCall::StoreReturnPage:
            // The place of this call in the list decides which calls already see the new return
            // page. An empty value leaves the stored one alone, so it does nothing in the list
            // after the slide, which is run with an empty string.
            if (row.returnPage != ReturnPageRule::Ignored && !returnpage.isEmpty())
                frame->returnpage = returnpage;
            break;
        }
    }
}

void TForm1::ShowPage(QString NEWstatus, bool toleft, const QString &returnpage)
{
    // An empty code means home; comparing after that keeps "A" from sliding over itself.
    if (NEWstatus.isEmpty())
        NEWstatus = QStringLiteral("A");
    // A request during a page change is dropped, not queued. A request for the page already shown
    // is ignored too.
    if (pagebusy || NEWstatus == currentpage)
        return;
    const PageRow *row = pagetable::Find(NEWstatus);
    if (!row) {
        // A code no screen answers to would leave an empty window and no way back.
        Log("ShowPage: unknown page " + NEWstatus);
        return;
    }
    // From here on each way out has to release pagebusy, or navigation stays blocked. The slides
    // do so in their finish handlers, and OpenMap and LeaveMap do it themselves.
    pagebusy = true;
    Log("ShowPage " + NEWstatus);
    // Visited pages are appended with their own asterisks, so L2 followed by D adds "*L2**D*".
    // Home is not recorded.
    if (NEWstatus != QLatin1String("A"))
        bezocht += '*' + NEWstatus + '*';
    else
        AniAan(0);
    HideMenu();
    if (HelpShown())
        HideHelp();
    // With the map open, a page request just closes it: LeaveMap goes back to the page stored in
    // laststatus.
    if (currentpage == QLatin1String("WX2")) {
        LeaveMap();
        return;
    }
    if (NEWstatus == QLatin1String("WX2")) {
        OpenMap();
        return;
    }

    // The old page is told before it starts to move. At the first page change currentpage has no
    // frame, so only the incoming slide runs.
    if (TPageFrame *old = FrameOf(currentpage)) {
        old->LeavePage();
        if (toleft)
            HideFrameToLeft(old);
        else
            HideFrameToRight(old);
    }

    TPageFrame *frame = ensureFrame(*row);
    const bool storesInList = row->before.contains(PageCall::StoreReturnPage);
    // Always stores even an empty value and so clears an earlier return page, while the other
    // rules keep the old one when none is given. Always and IfGiven store before the page's first
    // calls, so those can already use it.
    if (row->returnPage == ReturnPageRule::Always)
        frame->returnpage = returnpage;
    else if (row->returnPage == ReturnPageRule::IfGiven && !storesInList && !returnpage.isEmpty())
        frame->returnpage = returnpage;
    runCalls(frame, row->before, *row, returnpage);
    // After stores once the first calls are done. When the list has its own StoreReturnPage step,
    // that step has already stored the value at its place.
    if (row->returnPage == ReturnPageRule::After && !storesInList && !returnpage.isEmpty())
        frame->returnpage = returnpage;

    if (toleft)
        ShowFrameFromRight(frame);
    else
        ShowFrameFromLeft(frame);
    // Changed only now, so LeavePage and the first calls still see the old page as current, while
    // ShowHideBackAndMenu below needs the new one.
    currentpage = NEWstatus;
    ShowHideBackAndMenu();
    holdTapsWhileSliding();
}

// FloatAnimation1 moves the outgoing page and FloatAnimation2 the incoming one, so both can run
// together. A page 360 wide goes from 0 to -360 here and is hidden when the slide finishes.
void TForm1::HideFrameToLeft(TPageFrame *aframe)
{
    if (!aframe)
        return;
    FloatAnimation1->setTarget(aframe);
    FloatAnimation1->setStartValue(0);
    FloatAnimation1->setStopValue(-aframe->width());
    FloatAnimation1->Start();
}

void TForm1::HideFrameToRight(TPageFrame *aframe)
{
    if (!aframe)
        return;
    FloatAnimation1->setTarget(aframe);
    FloatAnimation1->setStartValue(0);
    FloatAnimation1->setStopValue(aframe->width());
    FloatAnimation1->Start();
}

void TForm1::ShowFrameFromRight(TPageFrame *aframe)
{
    if (!aframe)
        return;
    // The frame gets its new size first, because the start value below is taken from its width. A
    // frame last used in a smaller window would otherwise start partly inside the view.
    aframe->setGeometry(aframe->x(), 0, MainRect->width(), MainRect->height());
    aframe->show();
    FloatAnimation2->setTarget(aframe);
    FloatAnimation2->setStartValue(aframe->width());
    FloatAnimation2->setStopValue(0);
    FloatAnimation2->Start();
}

void TForm1::ShowFrameFromLeft(TPageFrame *aframe)
{
    if (!aframe)
        return;
    // Placed fully outside the left edge before show(), so that it does not appear at its old
    // position before the slide starts.
    aframe->setGeometry(-MainRect->width(), 0, MainRect->width(), MainRect->height());
    aframe->show();
    FloatAnimation2->setTarget(aframe);
    FloatAnimation2->setStartValue(-aframe->width());
    FloatAnimation2->setStopValue(0);
    FloatAnimation2->Start();
}

void TForm1::FloatAnimation1Finish()
{
    // The target is hidden unless it has become the current page again, in which case hiding it
    // would leave an empty window.
    if (QWidget *moved = FloatAnimation1->target())
        if (moved != FrameOf(currentpage))
            moved->hide();
    pagebusy = false;
    holdTapsWhileSliding();
}

void TForm1::FloatAnimation2Finish()
{
    if (QWidget *moved = FloatAnimation2->target()) {
        moved->raise();
        // Sets the exact final size, because eventFilter does not resize the page while this slide
        // is running.
        moved->setGeometry(MainRect->rect());
    }
    // Overlays stay above the screen that just arrived.
    for (QWidget *overlay : {static_cast<QWidget *>(DimRect), static_cast<QWidget *>(ToastRect),
                             static_cast<QWidget *>(HelpPanel), static_cast<QWidget *>(LogPanel)})
        if (overlay && overlay->isVisible())
            overlay->raise();
    pagebusy = false;
    holdTapsWhileSliding();
    // The page's remaining calls run from the timer, after this handler has returned and the page
    // is in place.
    Finishtimer->start();
}

void TForm1::FinishtimerTimer()
{
    // Stopped first so that the calls run once per page change, also when CompletePageChange calls
    // this directly while the timer is still pending.
    Finishtimer->stop();
    const PageRow *row = pagetable::Find(currentpage);
    if (row)
        runCalls(FrameOf(currentpage), row->after, *row, QString());
}

// Creates the map on first use and then keeps it. MapPanel is the empty container in the window;
// m_mapPanel is the content that the layout stretches over it.
TMapPanel *TForm1::mapPanel()
{
    if (m_mapPanel)
        return m_mapPanel;
    m_mapPanel = new TMapPanel(*this, MapPanel);
    auto *fill = new QVBoxLayout(MapPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_mapPanel);
    // The home screen reads the new file itself (off the interface thread, at its display size).
    connect(m_mapPanel, &TMapPanel::searchMapSaved, this, [this] {
        // The cast gives null when home has not been created or is a placeholder, and the signal
        // is then ignored.
        if (auto *home = qobject_cast<TframeA *>(FrameOf(QStringLiteral("A"))))
            home->ShowSearchMap();
    });
    return m_mapPanel;
}

void TForm1::ConnectHomeScreenToMap()
{
    // The callback is kept outside the window and may be called after the window is gone; the
    // QPointer is null by then. A call before the map was ever opened creates the panel through
    // mapPanel().
    homescreen::SetSearchMapDownload([window = QPointer<TForm1>(this)] {
        if (window)
            window->mapPanel()->Get_Map(1);
    });
}

// The map page is a panel of the main window; the map unit fills it.
void TForm1::OpenMap()
{
    // Remembered before currentpage is overwritten, because LeaveMap returns to it. The page below
    // is neither told to leave nor hidden, so it reappears as it was.
    laststatus = currentpage;
    mapPanel()->ShowMap(1);
    MapPanel->setGeometry(MainRect->geometry());
    MapPanel->show();
    MapPanel->raise();
    currentpage = QStringLiteral("WX2");
    ShowHideBackAndMenu();
    // No slide runs for the map, so no finish handler would release this.
    pagebusy = false;
}

// Uncovers the page below without a slide and without running its calls again. Both ShowPage and
// the Back button come here.
void TForm1::LeaveMap()
{
    MapPanel->move(width() + 1, MapPanel->y());
    MapPanel->hide();
    currentpage = laststatus;
    ShowHideBackAndMenu();
    pagebusy = false;
}

// ---------------------------------------------------------------------------------------------
// Back and home

void TForm1::imgbtn5Tap()
{
    // One tap undoes one layer: keyboard, help, menu, and only then the page itself.
    if (KeyboardShown()) {
        HideKeyboard();
        return;
    }
    if (HelpShown()) {
        HideHelp();
        return;
    }
    if (MenuShown()) {
        HideMenu();
        return;
    }
    // The question panel takes over here; the page is neither saved nor left by this tap.
    if (unsavedchanges > 0 && pagetable::AsksBeforeBack(currentpage)) {
        showQPanel(6);
        return;
    }
    const PageRow *row = pagetable::Find(currentpage);
    if (!row)
        return;
    // Handled before the check on pagebusy, because closing the map needs no slide.
    if (row->back == BackRule::LeaveMap) {
        form2visible = false;
        LeaveMap();
        return;
    }
    // A slide is running: the page request would be dropped, so the leaving steps must not run.
    if (pagebusy || row->back == BackRule::Nothing)
        return;
    TPageFrame *frame = FrameOf(currentpage);
    if (frame && (row->saveBeforeBack || row->back == BackRule::SaveOnly))
        frame->Savedata();
    // A SaveOnly page stores its data and stays open.
    if (row->back == BackRule::SaveOnly)
        return;
    if (frame && row->emptyListBeforeBack)
        frame->EmptyResultList();
    if (row->searchMapBeforeBack)
        mapdata.map_usage = 1;
    QString target;
    switch (row->back) {
    case BackRule::ToPage: target = row->backTarget; break;
    // An empty return page, or a missing frame, gives an empty target, which ShowPage turns into
    // home.
    case BackRule::ToReturnPage: target = frame ? frame->returnpage : QString(); break;
    // With two or more ranges Back goes to A6; with one or none it goes to A.
    case BackRule::ByRanges: target = mycontent_ranges >= 2 ? QStringLiteral("A6") : QStringLiteral("A"); break;
    default: break;
    }
    ShowPage(target, false, QString());
}

// The order of the branches decides what a tap does. Staff on the home page get its data again;
// for others an open menu closes first, then unsaved changes bring up a question, and only then
// does the logo lead home. On the home page itself it puts the search controls away.
void TForm1::Image8Click()
{
    const bool onHome = currentpage == QLatin1String("A");
    if (onHome && profile.is_team) {
        if (TPageFrame *home = FrameOf("A"))
            home->ShowData();
    } else if (MenuShown()) {
        HideMenu();
    } else if (unsavedchanges > 0) {
        showQPanel(7);
    } else if (!onHome) {
        ShowPage("A", false);
    } else if (TPageFrame *home = FrameOf("A")) {
        home->HideSearchComponents();
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
        HideMenu();
        // The release is consumed here, so the label does not handle it as well.
        return true;
    }
    if (watched == MainRect && event->type() == QEvent::Resize) {
        if (TPageFrame *frame = FrameOf(currentpage))
            if (!FloatAnimation2->running())
                frame->setGeometry(MainRect->rect());
        layoutOverlays();
    }
    return QWidget::eventFilter(watched, event);
}

// Brings a running page change to its end at once. The timer is checked last, because it is the
// end of the incoming slide that starts it, and the page's remaining calls are then run
// immediately.
void TForm1::CompletePageChange()
{
    FloatAnimation1->StopAtEnd();
    FloatAnimation2->StopAtEnd();
    if (Finishtimer->isActive())
        FinishtimerTimer();
}
