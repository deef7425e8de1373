/*
 * Shows one ad with a column of tiles, each of which starts one task for that ad. PreShowData
 * copies the shared selecteditem into m_item, from which the tile texts, the greyed tiles and the
 * title block are made, so it has to run before ShowData. The taps read selecteditem itself and,
 * where the next page needs it, copy the ad into the shared item that page works on before opening
 * it. Cloning takes two steps: CloneTap prepares the copy in workitem, and KloonOpslaan, reached
 * through a registered receiver, uploads it.
 */
#include "screens/advertiser/uframeD1.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/itemupload.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "screens/advertiser/mycontentkit.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace discovery;

namespace {

// Heights are for display scale 1 and are multiplied by the scale when used; the gap goes into the
// layout once and stays 5 at every scale.
constexpr int kTileHeight = 65;
constexpr int kTileGap = 5;
constexpr int kTitlePanelHeight = 95;
// The gallery belongs to the kind with a shop window, the highest.
constexpr int kEtalageKind = 3;

const QColor kTileStroke{0xC0, 0xC8, 0xD4};
const QColor kRed{0xC6, 0x28, 0x28};
const QColor kTextDark{0x1a, 0x2a, 0x5a};

QLabel *tileLabel(QWidget *parent, const QString &name, bool wrap)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    // Lets presses on the text fall through to the tile, so that its whole surface works as one
    // button.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// THubTile

THubTile::THubTile(QWidget *parent, const QString &name, const QString &icon)
    : QAbstractButton(parent), m_icon(icon), m_title(tileLabel(this, QStringLiteral("TitleLabel"), false)),
      m_description(tileLabel(this, QStringLiteral("DescLabel"), true))
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setDescriptionColor(QColor(0x50, 0x50, 0x50));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(kTextDark.name()));
}

void THubTile::setTexts(const QString &title, const QString &description)
{
    m_title->setText(title);
    m_description->setText(description);
    setAccessibleName(title);
    setAccessibleDescription(description);
    setToolTip(description);
}

void THubTile::setDescriptionColor(const QColor &colour)
{
    m_description->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

// Changes only the look. The tile stays enabled and still sends its click, because the tap handler
// is what tells the user why the ad does not qualify.
void THubTile::setRefused(bool refused)
{
    m_refused = refused;
    update();
}

void THubTile::setScale(double scale)
{
    m_scale = scale;
    ui::SetScaledFont(m_title, 16, scale, true);
    ui::SetScaledFont(m_description, 13, scale);
    setFixedHeight(int(kTileHeight * scale));
    // Needed besides resizeEvent: a new font can change the title's height while the tile keeps
    // its size, and then no resize event comes.
    place();
}

QSize THubTile::sizeHint() const { return {int(300 * m_scale), int(kTileHeight * m_scale)}; }

void THubTile::resizeEvent(QResizeEvent *e)
{
    QAbstractButton::resizeEvent(e);
    place();
}

// Puts the labels to the right of the icon, using the same 0.7 and 0.15 of the height as
// paintEvent; change both together or the text runs into the icon. At scale 1 the height is 65, so
// the icon is 45 wide with a margin of 9 on both sides and the text starts at 63. A tile 300 wide
// then leaves 300 - 63 - 10 = 227 for the text.
void THubTile::place()
{
    const int iconSide = int(height() * 0.7);
    const int left = int(height() * 0.15) * 2 + iconSide;
    const int right = int(10 * m_scale);
    const int textW = std::max(1, width() - left - right);
    const int titleH = m_title->sizeHint().height();
    const int top = int(5 * m_scale);
    m_title->setGeometry(left, top, textW, titleH);
    m_description->setGeometry(left, top + titleH, textW, std::max(1, height() - top - titleH - int(3 * m_scale)));
}

void THubTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel keeps the one-pixel outline on whole pixels and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = isDown() ? QColor(0xE3, 0xF0, 0xFF) : QColor(Qt::white);
    // Comes after the pressed colour, so a refused tile stays grey even while it is held down.
    if (m_refused)
        fill = QColor(0xF2, 0xF2, 0xF2);
    p.setPen(QPen(hasFocus() ? QColor(0x1E, 0x90, 0xFF) : kTileStroke, hasFocus() ? 2 : 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 8, 8);
    const int iconSide = int(height() * 0.7);
    const int margin = int(height() * 0.15);
    // Set only now, so that the fading applies to the icon and not to the box already drawn.
    p.setOpacity(m_refused ? 0.35 : 1.0);
    p.drawPixmap(margin, margin, ui::SvgPixmap(m_icon, QSize(iconSide, iconSide), devicePixelRatioF()));
}

// ---------------------------------------------------------------------------------------------
// TFrameD1

TFrameD1::TFrameD1(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    mycontent::EnsureIcons();
    setObjectName(QStringLiteral("TFrameD1"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);

    OwnerLabel = new QLabel(this);
    OwnerLabel->setObjectName(QStringLiteral("OwnerLabel"));
    OwnerLabel->setTextFormat(Qt::PlainText);
    OwnerLabel->setContentsMargins(10, 4, 10, 0);
    OwnerLabel->setStyleSheet(QStringLiteral("color: #2F4F4F;"));
    page->addWidget(OwnerLabel);

    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    m_titleHolder = InsetHolder(this, Rectangle1);
    page->addWidget(m_titleHolder);

    VertScrollBox1 = KineticScrollArea(this, QStringLiteral("VertScrollBox1"));
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    VertScrollBox1->setStyleSheet(ThinScrollBars());
    VertScrollBox1->viewport()->setAutoFillBackground(false);
    m_column = RowColumn(VertScrollBox1, &m_tileLayout);
    m_tileLayout->setContentsMargins(10, 5, 10, 10);
    m_tileLayout->setSpacing(kTileGap);

    // The order of these calls is the order of the tiles on the page. They need m_column and
    // m_tileLayout, which RowColumn has just set up.
    ExtendTile = AddTile(QStringLiteral("ExtendTile"), QStringLiteral("extend"), &TFrameD1::ExtendTap);
    LanguagesTile = AddTile(QStringLiteral("LanguagesTile"), QStringLiteral("languages"), &TFrameD1::LanguagesTap);
    EditTile = AddTile(QStringLiteral("EditTile"), QStringLiteral("edit"), &TFrameD1::EditTap);
    EtalageTile = AddTile(QStringLiteral("EtalageTile"), QStringLiteral("etalage"), &TFrameD1::EtalageTap);
    MetaTile = AddTile(QStringLiteral("MetaTile"), QStringLiteral("meta"), &TFrameD1::MetaTap);
    BadgeTile = AddTile(QStringLiteral("BadgeTile"), QStringLiteral("badge"), &TFrameD1::BadgeTap);
    TipsPrepareTile =
        AddTile(QStringLiteral("TipsPrepareTile"), QStringLiteral("tipsprepare"), &TFrameD1::TipsPrepareTap);
    TipsSendTile = AddTile(QStringLiteral("TipsSendTile"), QStringLiteral("tipssend"), &TFrameD1::TipsSendTap);
    AgendaTile = AddTile(QStringLiteral("AgendaTile"), QStringLiteral("agenda"), &TFrameD1::AgendaTap);
    KindTile = AddTile(QStringLiteral("KindTile"), QStringLiteral("kind"), &TFrameD1::KindTap);
    StatisticsTile = AddTile(QStringLiteral("StatisticsTile"), QStringLiteral("statistics"), &TFrameD1::StatisticsTap);
    PublishTile = AddTile(QStringLiteral("PublishTile"), QStringLiteral("publish"), &TFrameD1::PublishTap);
    CloneTile = AddTile(QStringLiteral("CloneTile"), QStringLiteral("clone"), &TFrameD1::CloneTap);
    DeleteTile = AddTile(QStringLiteral("DeleteTile"), QStringLiteral("delete"), &TFrameD1::DeleteTap);
    // Takes up the spare height under the last tile, so that the tiles stay together at the top.
    m_tileLayout->addStretch(1);

    m_holder = InsetHolder(this, VertScrollBox1);
    page->addWidget(m_holder, 1);
    // Has to come after the last AddTile, since it writes to every tile.
    SetLan();
}

// The registered callback holds a pointer to this frame, so it must be gone before the frame is.
TFrameD1::~TFrameD1() { receivers::Unregister(Receiver::D1_KloonOpslaan); }

// Creates a tile, connects its click to the given method and puts it at the end of the column; the
// icon name "extend" becomes ":/advertiser/icons/extend.svg". The entry in m_tiles matters as
// well: FrameResized scales only the tiles in that list.
THubTile *TFrameD1::AddTile(const QString &name, const QString &icon, void (TFrameD1::*tap)())
{
    auto *tile = new THubTile(m_column, name, QStringLiteral(":/advertiser/icons/%1.svg").arg(icon));
    connect(tile, &QAbstractButton::clicked, this, tap);
    m_tileLayout->addWidget(tile);
    m_tiles.append(tile);
    return tile;
}

void TFrameD1::initFrame()
{
    receivers::Register(Receiver::D1_KloonOpslaan, [this](const QString &) { KloonOpslaan(); });
}

void TFrameD1::SetLan()
{
    Label7->setText(lan(170));
    // The descriptions of this tile and of KindTile depend on the ad, so they are passed back
    // unchanged here; PreShowData composes them.
    ExtendTile->setTexts(lan(171), ExtendTile->descriptionLabel()->text());
    LanguagesTile->setTexts(lan(172), lan(216));
    EditTile->setTexts(lan(173), lan(217));
    EtalageTile->setTexts(lan(856), lan(857));
    MetaTile->setTexts(lan(471), lan(473));
    BadgeTile->setTexts(lan(480), lan(481));
    TipsPrepareTile->setTexts(lan(839), lan(841));
    TipsSendTile->setTexts(lan(840), lan(842));
    AgendaTile->setTexts(lan(289), lan(290));
    KindTile->setTexts(lan(461), KindTile->descriptionLabel()->text());
    StatisticsTile->setTexts(lan(485), lan(486));
    PublishTile->setTexts(m_item.publiceren != 0 ? lan(176) : lan(174), m_item.publiceren != 0 ? lan(177) : lan(175));
    CloneTile->setTexts(lan(215), lan(214));
    DeleteTile->setTexts(CaptionEscape(lan(180)), CaptionEscape(lan(181)));
    VertScrollBox1->setAccessibleName(lan(170));
}

// Strictly earlier than now: an ad whose removetime equals the present moment still counts as
// running.
bool TFrameD1::Expired() const { return m_item.removetime < shellclock::Now(); }

void TFrameD1::PreShowData()
{
    m_item = selecteditem;
    OwnerLabel->setVisible(profile.is_team);
    OwnerLabel->setText(QStringLiteral("Owner: ") + m_item.displayname);
    if (m_item.publiceren != 0)
        PublishTile->setTexts(lan(176), lan(177));
    else
        PublishTile->setTexts(lan(174), lan(175));
    const QString kind = mycontent::KindWord(m_item.kind);
    if (!kind.isEmpty())
        KindTile->setTexts(lan(461), lan(462) + QStringLiteral("  ") + kind);
    // One reading of the clock serves both the text and its colour, so the two cannot disagree.
    const double now = shellclock::Now();
    ExtendTile->setTexts(lan(171), mycontent::TimeLeftLine(m_item.removetime, now));
    ExtendTile->setDescriptionColor(mycontent::EndsSoon(m_item.removetime, now) ? kRed : QColor(Qt::black));
    // What the tiles refuse for this ad shows before a tap; the tap says why.
    EtalageTile->setRefused(m_item.kind < kEtalageKind);
    TipsPrepareTile->setRefused(Expired());
    TipsSendTile->setRefused(Expired());
    FrameResized();
    // The frame is reused for one ad after another; without this a new ad would open at the scroll
    // position left by the last one.
    VertScrollBox1->verticalScrollBar()->setValue(0);
}

void TFrameD1::ShowData() { BuildTitle(); }

// Rebuilds the title block from m_item. The panel first gets its nominal height, 95 times the
// scale, and afterwards the height that showtitle reports as really used.
void TFrameD1::BuildTitle()
{
    for (QWidget *child : Rectangle1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    const double sc = Scale();
    Rectangle1->setFixedHeight(int(kTitlePanelHeight * sc));
    // The height handed over is 6 less than the panel, rounded half to even: 89 at scale 1, and at
    // scale 1.5 142.5 - 6 = 136.5 becomes 136.
    const int bottom = Items(shell())->showtitle(Rectangle1, 5, int(RoundHalfEven(kTitlePanelHeight * sc - 6)), m_item,
                                                 false, false, false);
    for (QWidget *child : Rectangle1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->show();
    Rectangle1->setFixedHeight(std::max(1, bottom));
}

// --- tiles -------------------------------------------------------------------------------------

void TFrameD1::ExtendTap()
{
    workitem = selecteditem;
    shell().ShowPage(QStringLiteral("D1A"), true, QStringLiteral("D1"));
}

void TFrameD1::LanguagesTap()
{
    workitem = selecteditem;
    shell().ShowPage(QStringLiteral("D1B"));
}

void TFrameD1::EditTap()
{
    // Three shared copies are set before the page opens, so that none of them still holds an ad
    // from an earlier visit.
    workitem = selecteditem;
    edititem = selecteditem;
    // The piece editor works on its own copy of the ad.
    pieceitem = selecteditem;
    shell().ShowPage(QStringLiteral("P"));
}

void TFrameD1::EtalageTap()
{
    // Kinds 0 to 2 are turned away with a toast, 3 and above go on. The shared gallery state is
    // written only after this test, so a refused tap leaves it untouched.
    if (selecteditem.kind < kEtalageKind) {
        shell().Toast(lan(858), 2);
        return;
    }
    workitem = selecteditem;
    gallery_item_id = selecteditem.id;
    gallery_editmode = true;
    gallery_reload = true;
    shell().ShowPage(QStringLiteral("P12"), true, QStringLiteral("D1"));
}

// The meta data editor works on its own copy of the ad.
void TFrameD1::MetaTap()
{
    metaitem = selecteditem;
    shell().ShowPage(QStringLiteral("F"));
}

// This tap and those for the agenda, the kind and the statistics only open their page; workitem
// keeps whatever an earlier action left in it.
void TFrameD1::BadgeTap() { shell().ShowPage(QStringLiteral("D1F")); }

void TFrameD1::TipsPrepareTap()
{
    // Checked again at the tap, because the ad can run out while the page is open, after
    // PreShowData has decided how the tile looks.
    if (selecteditem.removetime < shellclock::Now()) {
        shell().Toast(lan(859), 2);
        return;
    }
    workitem = selecteditem;
    interestmode = QStringLiteral("TX");
    interests_mustrefresh = true;
    shell().ShowPage(QStringLiteral("J"), true, QStringLiteral("D1"));
}

void TFrameD1::TipsSendTap()
{
    if (selecteditem.removetime < shellclock::Now()) {
        shell().Toast(lan(859), 2);
        return;
    }
    workitem = selecteditem;
    // The same mode as in TipsPrepareTap, but interests_mustrefresh is left as it stands.
    interestmode = QStringLiteral("TX");
    shell().ShowPage(QStringLiteral("D1E"), true, QStringLiteral("D1"));
}

void TFrameD1::AgendaTap() { shell().ShowPage(QStringLiteral("K1"), true, QStringLiteral("D1")); }

void TFrameD1::KindTap() { shell().ShowPage(QStringLiteral("D1D")); }

void TFrameD1::StatisticsTap() { shell().ShowPage(QStringLiteral("D1G")); }

void TFrameD1::PublishTap()
{
    workitem = selecteditem;
    shell().ShowPage(QStringLiteral("D1C"));
}

// First step of cloning: workitem becomes a copy without an id, credits or publication, and with
// its end time at this moment. selecteditem stays the original, which KloonOpslaan needs later for
// the source id.
void TFrameD1::CloneTap()
{
    workitem = selecteditem;
    workitem.id = 0;
    workitem.totalcredits = 0;
    workitem.publiceren = 0;
    workitem.removetime = shellclock::Now();
    // A copy of kind 0 skips the panel and goes straight to the numbered request.
    if (workitem.kind != 0)
        shell().showQPanel(12);
    else
        numberedRequests().udpset(16);
}

// Second step of cloning, run by the receiver registered in initFrame. It uploads workitem as it
// is now, so nothing may replace that item between CloneTap and this call. The reply must be a
// bare number, the id of the new ad: "123" with a line break counts as 123, while text, an empty
// reply, zero or a negative number counts as failure.
void TFrameD1::KloonOpslaan()
{
    // Without an HTTP module the answer stays empty and takes the same path as a failed upload.
    const QString answer = dmhttp ? dmhttp->doHttp(itemupload::CloneLines(workitem)) : QString();
    bool ok = false;
    clone_new_id = answer.trimmed().toInt(&ok);
    if (!ok)
        clone_new_id = 0;
    clone_source_id = selecteditem.id;
    if (clone_new_id <= 0) {
        // Nothing was stored: no pictures to copy, and the user stays to try again.
        Log(QStringLiteral("Clone refused or failed: ") + answer.left(40));
        shell().Toast(lan(192), 2);
        return;
    }
    // Sent only once clone_new_id and clone_source_id are both set and the new id is known to be
    // positive.
    numberedRequests().udpset(43);
    shell().Toast(lan(654), 2);
    unsavedchanges = 0;
    searchfor.mustrefresh_items = true;
    searchfor.mustrefresh_item = true;
    // The upload is done by now, so workitem can be cleared; doing it earlier would lose the data
    // that CloneLines reads.
    ResetItem(workitem);
    mycontent_refresh = true;
    shell().ShowPage(QStringLiteral("D"), false);
}

void TFrameD1::DeleteTap()
{
    // The ad is put in workitem before the panel opens; nothing is deleted in this method itself.
    workitem = selecteditem;
    shell().showQPanel(2);
}

// --- layout -------------------------------------------------------------------------------------

void TFrameD1::FrameResized()
{
    SizeHeaderBar(Rectangle2, Label7);
    const double sc = Scale();
    ui::SetScaledFont(OwnerLabel, 13, sc);
    for (THubTile *tile : m_tiles)
        tile->setScale(sc);
    SetInset(m_holder, LandscapeInset(this));
    SetInset(m_titleHolder, LandscapeInset(this));
    FitColumn(VertScrollBox1);
}

void TFrameD1::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
