/*
 * Shows one ad in full, with its views, likes and buttons, or a panel saying why there is none.
 * PreShowData clears the old ad; ShowData then takes the new one from the server, workitem or
 * shownitem, depending on detailsource, and lets build place the blocks from top to bottom.
 * ShowData does its work only if SetReloadFlag was called before and searchfor.mustrefresh_item is
 * set. anitem is the ad that the buttons and requests refer to, and data_available says whether
 * they may act on it. m_state records what is shown, so a resize can lay it out again.
 */
#include "screens/discovery/uframeB1B1.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "common/udmxplatform.h"
#include "listing/blockparts.h"
#include "listing/blockstack.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/receivers.h"
#include "net/serverreach.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "protocol/jsonmembers.h"
#include "ui/roundrect.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/thinscrollbar.h"
#include "ui/timage.h"
#include "ui/uistyle.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kPageBackground(0xF0, 0xF2, 0xF5);
const QColor kBandBlue = QColor::fromRgba(0xFF76BBFE);

// Objects of the page that stay for its whole life; everything else in the content is blocks.
const char *const kPersistent = "persistentPart";

// One fetcher shared by all pages of this type. While it is empty, Get_item_from_db uses the HTTP
// module.
TFrameB1B1::ItemFetcher &itemFetcher()
{
    static TFrameB1B1::ItemFetcher fetcher;
    return fetcher;
}

// Rounds to the nearest whole pixel, halves away from zero: 41 at scale 1.5 is 61.5 and becomes
// 62.
int r(double v) { return int(std::lround(v)); }

bool holdsNothing(const QString &reply)
{
    const QString t = reply.trimmed();
    return t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("[]") || t == QLatin1String("false");
}

TTapButton *cornerButton(QWidget *parent, const QString &name)
{
    auto *b = new TTapButton(parent);
    b->setObjectName(name);
    // Keeps clearBlocks from deleting a button that lies directly in the scroll content.
    b->setProperty(kPersistent, true);
    b->setFill(ui::kButtonBlue);
    b->setTextColor(Qt::white);
    b->setCornerRadius(8);
    b->hide();
    return b;
}

} // namespace

// Reads into a local ad and writes `item` only on success, so after a false result the caller's ad
// is unchanged. A reply without a positive ID counts as no ad.
bool ParseGetItemReply(const QString &reply, tItem &item)
{
    if (holdsNothing(reply))
        return false;
    bool ok = false;
    const QJsonObject o = TX::MakeJson(reply, &ok);
    if (!ok || jsonmember::Int64(o, "ID") <= 0)
        return false;
    tItem a;
    // Members that are not read below keep the values of a reset ad instead of leftovers.
    ResetItem(a);
    a.id = int(jsonmember::Int64(o, "ID"));
    a.user_id = int(jsonmember::Int64(o, "USER_ID"));
    a.SubCat_ID = int(jsonmember::Int64(o, "SUBCAT_ID"));
    a.kind = int(jsonmember::Int64(o, "ITEMKIND"));
    a.gpslat = jsonmember::Float(o, "GPSLAT");
    a.gpslong = jsonmember::Float(o, "GPSLONG");
    a.title = jsonmember::Text(o, "TITLE");
    a.subtitle = jsonmember::Text(o, "SUBTITLE");
    a.title_font_name = jsonmember::Text(o, "TITLE_FONT_NAME");
    a.freetext = jsonmember::Text(o, "FREETEXT");
    a.alerttext = jsonmember::Text(o, "ALERTTEXT");
    a.phone = jsonmember::Text(o, "PHONE");
    a.website = jsonmember::Text(o, "WEBSITE");
    a.email = jsonmember::Text(o, "EMAIL");
    a.street = jsonmember::Text(o, "STREET");
    a.photo1 = jsonmember::Text(o, "PHOTO1");
    a.photo2 = jsonmember::Text(o, "PHOTO2");
    a.photo3 = jsonmember::Text(o, "PHOTO3");
    a.subtitle_font_name = jsonmember::Text(o, "SUBTITLE_FONT_NAME");
    a.freetext_font_name = jsonmember::Text(o, "FREETEXT_FONT_NAME");
    a.extrawebsite = jsonmember::Text(o, "EXTRAWEBSITE");
    a.extrawebsitecaption = jsonmember::Text(o, "EXTRAWEBSITECAPTION");
    a.badgetekst = jsonmember::Text(o, "BADGETEKST");
    a.caption1 = jsonmember::Text(o, "CAPTION1");
    a.caption2 = jsonmember::Text(o, "CAPTION2");
    a.caption3 = jsonmember::Text(o, "CAPTION3");
    a.city_name = jsonmember::Text(o, "CITY_NAME");
    a.sm_url = jsonmember::Text(o, "SM_URL");
    a.fn_logo = jsonmember::Text(o, "FN_LOGO");
    // An ad without a logo name gets this standard name, so later code has no empty file name to
    // deal with; the title picture below works the same way.
    if (a.fn_logo.isEmpty())
        a.fn_logo = QStringLiteral("Logo.png");
    a.title_picture_fn = jsonmember::Text(o, "TITLE_PICTURE_FN");
    if (a.title_picture_fn.isEmpty())
        a.title_picture_fn = QStringLiteral("banner.png");
    a.title_is_picture = int(jsonmember::Int64(o, "TITLE_IS_PICTURE"));
    a.title_font_size = int(jsonmember::Int64(o, "TITLE_FONT_SIZE"));
    a.title_style = int(jsonmember::Int64(o, "TITLE_STYLE"));
    a.credits = int(jsonmember::Int64(o, "CREDITS"));
    a.publiceren = int(jsonmember::Int64(o, "PUBLICEREN"));
    a.blokkeren = int(jsonmember::Int64(o, "BLOKKEREN"));
    a.subtitle_font_size = int(jsonmember::Int64(o, "SUBTITLE_FONT_SIZE"));
    a.subtitle_font_style = int(jsonmember::Int64(o, "SUBTITLE_FONT_STYLE"));
    a.freetext_font_style = int(jsonmember::Int64(o, "FREETEXT_FONT_STYLE"));
    a.allowcomments = int(jsonmember::Int64(o, "ALLOWCOMMENTS"));
    a.allowChat = int(jsonmember::Int64(o, "ALLOWCHAT"));
    a.acc_man_id = int(jsonmember::Int64(o, "ACC_MAN_ID"));
    a.badgenumber = int(jsonmember::Int64(o, "BADGENUMBER"));
    a.accessability = int(jsonmember::Int64(o, "ACCESSABILITY"));
    a.freetext_font_size = int(jsonmember::Int64(o, "FREETEXT_FONT_SIZE", 14));
    // The colours are not narrowed to int as the numbers above are: with a top byte of 0xFF a
    // colour exceeds 2147483647, the largest 32-bit int.
    a.title_font_color = jsonmember::Int64(o, "TITLE_FONT_COLOR");
    a.title_bg_color = jsonmember::Int64(o, "TITLE_BG_COLOR");
    a.subtitle_font_color = jsonmember::Int64(o, "SUBTITLE_FONT_COLOR");
    a.freetext_font_color = jsonmember::Int64(o, "FREETEXT_FONT_COLOR");
    a.freetext_bg_color = jsonmember::Int64(o, "FREETEXT_BG_COLOR");
    a.startdate = ParseDateText(jsonmember::Text(o, "STARTDATE"));
    a.enddate = ParseDateText(jsonmember::Text(o, "ENDDATE"));
    // Measured from the search centre at the moment of reading, so the centre must be in searchfor
    // before the reply is parsed.
    a.dx = int(RoundHalfEven(Distance(a.gpslat, a.gpslong, searchfor.lat, searchfor.long_)));
    item = a;
    return true;
}

// ---------------------------------------------------------------------------------------

void TFrameB1B1::SetItemFetcherForTest(ItemFetcher fetcher) { itemFetcher() = std::move(fetcher); }

TFrameB1B1::TFrameB1B1(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameB1B1"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPageBackground);
    setPalette(pal);

    Rectangle5 = new TRoundRect(this);
    Rectangle5->setObjectName(QStringLiteral("Rectangle5"));
    Rectangle5->setFill(kBandBlue);
    Rectangle5->hide();
    Rectangle5Label = new QLabel(Rectangle5);
    Rectangle5Label->setObjectName(QStringLiteral("Rectangle5Label"));
    Rectangle5Label->setAlignment(Qt::AlignCenter);
    Rectangle5Label->setWordWrap(true);
    blockparts::setLabelColor(Rectangle5Label, QColor(0x0B, 0x2E, 0x59));

    VertScrollBox1 = new QScrollArea(this);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content does not adapt itself to the view: build and showState set its size, and without
    // that nothing would scroll.
    VertScrollBox1->setWidgetResizable(false);
    VertScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    VertScrollBox1->viewport()->setAutoFillBackground(false);
    ui::UseThinScrollBar(VertScrollBox1, 8, QColor(0xb9, 0xc0, 0xca), 0);
    QScroller::grabGesture(VertScrollBox1->viewport(), QScroller::TouchGesture);

    ScrollContent = new QWidget;
    ScrollContent->setObjectName(QStringLiteral("ScrollContent"));
    ScrollContent->setAutoFillBackground(false);
    // The scroll area takes ownership of the content here, which is why it was created without a
    // parent.
    VertScrollBox1->setWidget(ScrollContent);

    CornerButton3 = cornerButton(ScrollContent, QStringLiteral("CornerButton3"));
    CornerButton1 = cornerButton(ScrollContent, QStringLiteral("CornerButton1"));
    CornerButton1->setFill(QColor(0x2E, 0x8B, 0x57));
    connect(CornerButton3, &TTapButton::tapped, this, &TFrameB1B1::CornerButton3Click);
    connect(CornerButton1, &TTapButton::tapped, this, &TFrameB1B1::CornerButton1Click);

    // Views and likes of the shown ad, under its last block.
    CountsBar = new QWidget(ScrollContent);
    CountsBar->setObjectName(QStringLiteral("CountsBar"));
    // The bar lies among the blocks but is made just once. Without this mark clearBlocks would
    // delete it, leaving CountsBar and its labels dangling.
    CountsBar->setProperty(kPersistent, true);
    CountsBar->setAutoFillBackground(true);
    QPalette white = CountsBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    CountsBar->setPalette(white);
    auto *viewsIcon = new TImage(CountsBar);
    viewsIcon->setObjectName(QStringLiteral("ViewsIcon"));
    viewsIcon->setWrapMode(TImage::WrapMode::Fit);
    ViewsLabel = new QLabel(CountsBar);
    ViewsLabel->setObjectName(QStringLiteral("ViewsLabel"));
    ViewsLabel->setTextFormat(Qt::PlainText);
    LikeButton = new TTapButton(CountsBar);
    LikeButton->setObjectName(QStringLiteral("LikeButton"));
    LikeButton->setIconResource(QStringLiteral(":/listing/icons/like.svg"));
    LikeButton->setIconFraction(0.7);
    LikesLabel = new QLabel(CountsBar);
    LikesLabel->setObjectName(QStringLiteral("LikesLabel"));
    LikesLabel->setTextFormat(Qt::PlainText);
    blockparts::setLabelColor(ViewsLabel, ui::kMutedInk);
    blockparts::setLabelColor(LikesLabel, ui::kMutedInk);
    connect(LikeButton, &TTapButton::tapped, this, &TFrameB1B1::LikeButtonClick);
    CountsBar->hide();

    // The empty and not-available states.
    StatePanel = new QWidget(ScrollContent);
    StatePanel->setObjectName(QStringLiteral("StatePanel"));
    StatePanel->setProperty(kPersistent, true);
    auto *stateIcon = new TImage(StatePanel);
    stateIcon->setObjectName(QStringLiteral("StateIcon"));
    stateIcon->setWrapMode(TImage::WrapMode::Fit);
    StateLabel = new QLabel(StatePanel);
    StateLabel->setObjectName(QStringLiteral("StateLabel"));
    StateLabel->setTextFormat(Qt::PlainText);
    StateLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StateLabel->setWordWrap(true);
    blockparts::setLabelColor(StateLabel, ui::kMutedInk);
    // Its parent is the state panel, so it is shown, hidden and moved with that panel.
    RetryButton = cornerButton(StatePanel, QStringLiteral("RetryButton"));
    connect(RetryButton, &TTapButton::tapped, this, &TFrameB1B1::RetryButtonClick);

    m_stack = new TBlockStack(ScrollContent);
    layoutFrame();
}

TFrameB1B1::~TFrameB1B1()
{
    // Both callbacks hold a pointer to this page, so they are taken out before it is gone.
    receivers::Unregister(Receiver::B1B1_ShowViewsAndLikes);
    receivers::UnregisterField(ScreenField::B1B1_anitem_id);
}

// Falls back to 1 while no scale is set, so sizes do not collapse to zero.
double TFrameB1B1::sc() const { return uiscale > 0 ? uiscale : 1.0; }

int TFrameB1B1::contentWidth() const
{
    // The width is known before the blocks exist: the scroll bar, where there is one, is
    // always there, so building never changes it.
    int w = VertScrollBox1->width();
    // Asks for the policy, not for whether the bar is visible, so the answer is right before the
    // page is shown. A view 600 wide with a bar hint of 8 leaves 592 for the blocks.
    if (VertScrollBox1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        w -= VertScrollBox1->verticalScrollBar()->sizeHint().width();
    return std::max(1, w);
}

void TFrameB1B1::initFrame()
{
    data_available = false;
    receivers::Register(Receiver::B1B1_ShowViewsAndLikes, [this](const QString &) { ShowViewsAndLikes(); });
    // Requests about the ad (views, likes, hiding) name the ad that is shown.
    receivers::RegisterField(ScreenField::B1B1_anitem_id, [this] { return QString::number(anitem.id); });
    showState(State::Empty);
}

void TFrameB1B1::SetLan()
{
    CornerButton3->setText(lan(139));
    CornerButton1->setText(lan(860));
    RetryButton->setText(lan(1042));
    Rectangle5Label->setText(lan(1044));
    ViewsLabel->setAccessibleName(lan(511));
    LikeButton->setAccessibleName(lan(512));
    if (m_state == State::Empty)
        StateLabel->setText(lan(1043));
    else if (m_state == State::Unavailable)
        StateLabel->setText(lan(1041));
}

// Good for one ShowData, which clears the mark even when it then has nothing to load.
void TFrameB1B1::SetReloadFlag() { m_mustload = true; }

void TFrameB1B1::PreShowData()
{
    // Coming back to an ad that needs no refresh leaves its blocks and the scroll position as they
    // were.
    if (!searchfor.mustrefresh_item)
        return;
    HideData();
    // An ad opened anew starts at its title, wherever the page was scrolled to before.
    VertScrollBox1->verticalScrollBar()->setValue(0);
    // From here until ShowData succeeds, button taps and arriving counts are ignored, so none of
    // them can act on the previous ad.
    data_available = false;
    Rectangle5->setVisible(detailsource == 2 || detailsource == 3);
    CornerButton3->hide();
    CornerButton1->hide();
    // Has to follow the change of the band above, because a visible band takes 50 scaled pixels
    // from the scroll area.
    layoutFrame();
}

void TFrameB1B1::HideData()
{
    clearBlocks();
    CountsBar->hide();
    StatePanel->hide();
    // Counts belong to one ad, so they show as unknown until an answer for the next one arrives.
    m_countsKnown = false;
}

bool TFrameB1B1::Get_item_from_db()
{
    // Read once, so the request and the check of the reply use the same number even if searchfor
    // changes in between.
    const int wanted = searchfor.item_id;
    const QStringList params{QStringLiteral("z=getitem"), QStringLiteral("item_id=") + QString::number(wanted),
                             QStringLiteral("lan=") + profile.language};
    QString reply;
    m_noAnswer = false;
    if (itemFetcher()) {
        reply = itemFetcher()(params);
    } else if (dmhttp) {
        reply = dmhttp->doHttp(params);
        // Separates a server that could not be reached from a reply without a usable ad. showState
        // picks its text by this and decides whether to try again by itself.
        m_noAnswer = !dmhttp->LastHttpOk();
    }
    tItem fetched;
    if (!ParseGetItemReply(reply, fetched)) {
        Log(QStringLiteral("getitem: no ad in the reply for ") + QString::number(wanted));
        return false;
    }
    // A reply about another ad (a late answer to an earlier request) is not this ad.
    if (fetched.id != wanted) {
        Log(QStringLiteral("getitem: reply for ad ") + QString::number(fetched.id) + QStringLiteral(" while ")
            + QString::number(wanted) + QStringLiteral(" was asked"));
        return false;
    }
    // The parsed ad does not carry a page to return to, so it is filled in here.
    fetched.returnpage = returnpage;
    // Written only after both checks, so a failed request leaves the earlier anitem in place;
    // data_available keeps it from being used.
    anitem = fetched;
    tipsitem_id = anitem.id;
    tipsitem_title = anitem.title;
    return true;
}

void TFrameB1B1::ShowData()
{
    const bool asked = m_mustload;
    // Cleared before the check, so a mark left from a visit without a refresh does not start a
    // load later.
    m_mustload = false;
    if (!asked || !searchfor.mustrefresh_item)
        return;
    itemagenda_mustrefresh = true;

    tItem item;
    // Sources 2 and 3 show an ad that is already in memory and need no request; any other value
    // asks the server.
    if (detailsource == 2) {
        item = workitem;
    } else if (detailsource == 3) {
        item = shownitem;
    } else {
        if (searchfor.item_id <= 0) {
            showState(State::Empty);
            return;
        }
        HideData();
        StateLabel->setText(lan(154)); // "Loading..." while the exchange runs
        StatePanel->show();
        // The request below returns only when it is finished, and no paint event is handled here
        // before that. A plain update() would leave "Loading..." unseen.
        StatePanel->repaint();
        if (!Get_item_from_db()) {
            // Never the previous ad: the page says so and stays due for a reload.
            data_available = false;
            showState(State::Unavailable);
            return;
        }
        item = anitem;
    }
    // Must come before build, since placeButtons reads the ad's kind from anitem, and before the
    // request for the counts, which takes the ad's number from there.
    anitem = item;
    shownitem = item;
    shownitemagenda = item;
    tipsitem_id = item.id;
    tipsitem_title = item.title;

    build(item);
    // After build, because build starts with HideData, which resets the counts.
    sendViewsAndLikes();
    // Cleared only at the end: the early returns above leave it set, so the ad stays due for
    // loading.
    searchfor.mustrefresh_item = false;
    data_available = true;
}

// Sets both conditions that ShowData checks. The automatic retry from showState comes through here
// too.
void TFrameB1B1::RetryButtonClick()
{
    searchfor.mustrefresh_item = true;
    m_mustload = true;
    ShowData();
}

// ---- building -------------------------------------------------------------------------

void TFrameB1B1::clearBlocks()
{
    m_stack->clear();
    // Works on a copy of the child list, because deleting a child takes it out of the original
    // during the loop.
    const QObjectList children = ScrollContent->children();
    for (QObject *child : children) {
        auto *w = qobject_cast<QWidget *>(child);
        // Only direct children are looked at; what lies inside a block goes with it, and children
        // that are not widgets are passed over.
        if (w && !w->property(kPersistent).toBool())
            delete w;
    }
    // contentWidth is at least 1, so zero matches no width and FrameResized cannot mistake the
    // emptied page for a finished one.
    m_builtWidth = 0;
}

void TFrameB1B1::showState(State state)
{
    m_state = state;
    // An ad that did not come for lack of an answer loads by itself once the server answers.
    if (state == State::Unavailable && m_noAnswer)
        serverreach::RetryWhenAnswering(
            this, [this] { return isVisible() && m_state == State::Unavailable; }, [this] { RetryButtonClick(); });
    else
        serverreach::CancelRetry(this);
    // Comes before the panel is filled and shown, because it hides the panel as well.
    HideData();
    CornerButton3->hide();
    CornerButton1->hide();
    if (state == State::Ad)
        return;
    const double s = sc();
    const int w = contentWidth();
    // At scale 1 and a width of 360 the panel is 340 wide, the icon of 72 starts at x 134 and the
    // text at y 88, with 320 for its lines.
    const int panelW = std::min(w, r(340 * s));
    const int iconSide = r(72 * s);
    auto *icon = StatePanel->findChild<TImage *>(QStringLiteral("StateIcon"));
    icon->setGeometry((panelW - iconSide) / 2, 0, iconSide, iconSide);
    icon->setBitmap(
        blockparts::listingIcon(state == State::Empty ? QStringLiteral("choose") : QStringLiteral("unavailable"),
                                icon->size(), devicePixelRatioF())
            .toImage());
    StateLabel->setFont(blockparts::blockFont(16, s));
    // Three cases: no ad chosen, no answer from the server, or an answer without a usable ad.
    StateLabel->setText(lan(state == State::Empty ? 1043 : m_noAnswer ? 1403 : 1041));
    // The height depends on the font and the text, so both are set before it is asked for.
    const int textH = StateLabel->heightForWidth(panelW - r(20 * s));
    StateLabel->setGeometry(r(10 * s), iconSide + r(16 * s), panelW - r(20 * s), std::max(textH, r(20 * s)));
    // In Qt bottom() is the last row inside the rectangle. A text 20 high at y 88 ends at 107, so
    // h becomes 127 at scale 1.
    int h = StateLabel->geometry().bottom() + r(20 * s);
    RetryButton->setVisible(state == State::Unavailable);
    if (state == State::Unavailable) {
        RetryButton->setFont(blockparts::blockFont(16, s));
        const int bw = std::min(panelW - r(40 * s), r(200 * s));
        RetryButton->setGeometry((panelW - bw) / 2, h, bw, r(41 * s));
        h = RetryButton->geometry().bottom() + r(10 * s);
    }
    // Puts a third of the free height above the panel, but at least 40 scaled pixels. With a view
    // of 600 and a panel of 177 the top is 141; with a view of 200 it would be 7, so 40 is used.
    const int top = std::max(r(40 * s), (VertScrollBox1->viewport()->height() - h) / 3);
    StatePanel->setGeometry((w - panelW) / 2, top, panelW, h);
    StatePanel->show();
    // At least as high as the view, and higher when the panel does not fit, so that the retry
    // button can be scrolled to.
    ScrollContent->resize(w, std::max(VertScrollBox1->viewport()->height(), top + h));
}

void TFrameB1B1::build(const tItem &item)
{
    TdmItems *items = dmItems;
    HideData();
    m_state = State::Ad;
    serverreach::CancelRetry(this);
    const int w = contentWidth();
    // The width is set before the blocks are made; the height is not known until the last one is
    // placed.
    ScrollContent->resize(w, ScrollContent->height());
    if (!items) {
        Log(QStringLiteral("B1B1: no listing module"));
        showState(State::Unavailable);
        return;
    }
    QWidget *c = ScrollContent;
    // Each step returns the y at which the next one starts, so the order of the calls is the order
    // on the page. placeButtons moves y through its reference instead.
    int y = items->showAdHead(c, 5, item);
    y = items->showAgendaButton(c, y, 40, item);
    y = items->showPhotosWithCaptions(c, y, item);
    y = items->showExtraWebsite(c, y, 40, item);
    y = placeCountsBar(y);
    placeButtons(y);
    y = items->addEmptySpace(c, y, 245);
    ScrollContent->resize(w, y);
    // FrameResized compares against this width to tell whether the blocks still fit.
    m_builtWidth = w;

    // Photos that arrive later change their block's height; the blocks under them follow.
    m_stack->stackBuiltPage();
}

// Places the parts from left to right, each from the right edge of the one before. At scale 1 the
// bar is 44 high, the views icon starts at x 12, its label at 41, the like button at 134 and the
// likes at 177. Returns the y below the bar.
int TFrameB1B1::placeCountsBar(int y)
{
    const double s = sc();
    const int w = contentWidth();
    const int h = r(44 * s);
    CountsBar->setGeometry(r(5 * s), y, std::max(1, w - r(10 * s)), h);
    const int icon = r(22 * s);
    const QFont font = blockparts::blockFont(14, s);
    auto *viewsIcon = CountsBar->findChild<TImage *>(QStringLiteral("ViewsIcon"));
    viewsIcon->setGeometry(r(12 * s), (h - icon) / 2, icon, icon);
    viewsIcon->setBitmap(
        blockparts::listingIcon(QStringLiteral("views"), viewsIcon->size(), devicePixelRatioF()).toImage());
    ViewsLabel->setFont(font);
    ViewsLabel->setGeometry(viewsIcon->geometry().right() + r(8 * s), 0, r(90 * s), h);
    LikeButton->setGeometry(ViewsLabel->geometry().right() + r(4 * s), (h - r(40 * s)) / 2, r(40 * s), r(40 * s));
    LikesLabel->setFont(font);
    LikesLabel->setGeometry(LikeButton->geometry().right() + r(4 * s), 0, r(90 * s), h);
    updateCounts();
    CountsBar->show();
    return y + h;
}

// Moves y past the buttons it places. At scale 1, starting at 500, an ad of kind 3 gets buttons at
// 510 and 561 and y ends at 607; other kinds get one button at 510 and y ends at 556. The last 5
// pixels are not scaled.
void TFrameB1B1::placeButtons(int &y)
{
    const double s = sc();
    const int w = contentWidth();
    const int h = r(41 * s);
    const int bw = std::max(1, std::min(w - r(20 * s), r(340 * s)));
    const int x = (w - bw) / 2;
    const QFont font = blockparts::blockFont(16, s);
    CornerButton1->setVisible(anitem.kind == 3);
    if (anitem.kind == 3) {
        CornerButton1->setFont(font);
        CornerButton1->setGeometry(x, y + r(10 * s), bw, h);
        y += r(10 * s) + h;
    }
    CornerButton3->setFont(font);
    CornerButton3->setGeometry(x, y + r(10 * s), bw, h);
    CornerButton3->show();
    y += r(10 * s) + h + 5;
}

// ---- views and likes -------------------------------------------------------------------

void TFrameB1B1::sendViewsAndLikes()
{
    TNumberedRequests &requests = numberedRequests();
    // Only requests still on their way can answer late; a new one makes their answers stale.
    if (requests.inFlight() < 0 && requests.queued() == 0)
        m_pendingCounts = 0;
    // Opening ads A and B quickly brings the count to 2. The first answer lowers it to 1 and is
    // skipped, the second to 0 and is shown.
    ++m_pendingCounts;
    m_countsKnown = false;
    updateCounts();
    requests.udpset(12);
}

void TFrameB1B1::ShowViewsAndLikes()
{
    // Stops at zero, so an answer that was not counted cannot push the number below it and upset
    // the check for later ads.
    if (m_pendingCounts > 0)
        --m_pendingCounts;
    // An answer for an ad shown before this one is not shown.
    if (m_pendingCounts > 0 || !data_available)
        return;
    m_countsKnown = true;
    updateCounts();
}

void TFrameB1B1::updateCounts()
{
    const QString unknown = QStringLiteral("\u2013");
    ViewsLabel->setText(m_countsKnown ? FormatNumber(viewsandlikes.totalviews, 0) : unknown);
    // The user's own like is added to the total here, so a tap changes the number at once: a total
    // of 7 shows as 8 with the like and as 7 without it.
    LikesLabel->setText(m_countsKnown ? FormatNumber(viewsandlikes.totallikes + viewsandlikes.mylike, 0) : unknown);
    LikeButton->setIconResource(m_countsKnown && viewsandlikes.mylike > 0 ? QStringLiteral(":/listing/icons/liked.svg")
                                                                          : QStringLiteral(":/listing/icons/like.svg"));
    // Until the counts are known, it is also unknown whether the user already likes the ad, so a
    // tap could not tell which way to switch.
    LikeButton->setEnabled(m_countsKnown);
}

void TFrameB1B1::LikeButtonClick()
{
    if (!m_countsKnown || !data_available)
        return;
    // The new state is stored and shown before the request goes out, without waiting for an
    // answer. A like also clears a dislike, so the two are not set together.
    viewsandlikes.mylike = viewsandlikes.mylike > 0 ? 0 : 1;
    if (viewsandlikes.mylike > 0)
        viewsandlikes.mydislike = 0;
    updateCounts();
    numberedRequests().udpset(13);
}

// ---- buttons ---------------------------------------------------------------------------

void TFrameB1B1::CornerButton3Click()
{
    if (!data_available)
        return;
    // The next page is told about the ad through these globals, so they are filled before ShowPage
    // is called.
    adpage_item_id = anitem.id;
    adpage_allowcomments = anitem.allowcomments > 0;
    adpage_acc_man_id = anitem.acc_man_id;
    shell().ShowPage(QStringLiteral("G"), true);
}

void TFrameB1B1::CornerButton1Click()
{
    if (!data_available)
        return;
    gallery_editmode = false;
    gallery_reload = true; // the gallery shown last may be another ad's
    unsavedchanges = 0;
    // Set before ShowPage, like the other gallery values; the page that is open now goes along as
    // the last argument.
    gallery_item_id = anitem.id;
    shell().ShowPage(QStringLiteral("P12"), true, currentpage);
}

// ---- layout ----------------------------------------------------------------------------

void TFrameB1B1::layoutFrame()
{
    const double s = sc();
    int top = 0;
    // isVisibleTo tells whether the band would show if the page did. isVisible would be false here
    // while the page itself is still hidden, as in the constructor, and the band would get no
    // room.
    if (Rectangle5->isVisibleTo(this)) {
        const int bandH = r(50 * s);
        Rectangle5->setGeometry(0, 0, width(), bandH);
        Rectangle5Label->setFont(blockparts::blockFont(14, s));
        Rectangle5Label->setGeometry(r(10 * s), 0, std::max(1, width() - r(20 * s)), bandH);
        top = bandH;
    }
    // In landscape the page keeps to the middle two thirds, as the result list does.
    const bool wide = width() > height();
    // A window of 900 by 600 gets 150 on either side and 600 for the scroll area.
    const int side = wide ? width() / 6 : 0;
    // Phones scroll by touch; wide windows get a slim scroll bar for the mouse.
    VertScrollBox1->setVerticalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    VertScrollBox1->setGeometry(side, top, std::max(1, width() - 2 * side), std::max(1, height() - top));
}

void TFrameB1B1::FrameResized()
{
    layoutFrame();
    const int w = contentWidth();
    // A change of height alone does not affect the blocks, so they are kept.
    if (w == m_builtWidth && m_state == State::Ad)
        return;
    if (m_state != State::Ad) {
        // The panel is placed by the height of the view as well, so it is laid out again even at
        // the same width.
        showState(m_state);
        return;
    }
    // Blocks are laid out for one width: build them again, keeping the reading position.
    if (data_available && currentpage == QLatin1String("B1B1")) {
        // Read before build, because removing the blocks and resizing the content can move the
        // scroll position.
        const int scroll = VertScrollBox1->verticalScrollBar()->value();
        build(anitem);
        VertScrollBox1->verticalScrollBar()->setValue(scroll);
    }
}

void TFrameB1B1::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}

// A resize while another page was in front left the blocks at their old width, because
// FrameResized builds them only when this page is the current one. Checking again on showing
// catches up.
void TFrameB1B1::showEvent(QShowEvent *e)
{
    TPageFrame::showEvent(e);
    FrameResized();
}
