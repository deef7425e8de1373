/*
 * Runs the start screen: a search edit with live keyword suggestions, a round picture of the
 * search area, a strip with one random ad and a bottom bar that opens other pages. Buttons set
 * refresh flags in shared state, then call go, which asks the shell for the page. Lookups leave
 * through dmhttp and come back through receivers, which initFrame registers and the destructor
 * removes. lasttext, m_askedFor and m_askWaiting keep lookups in step with the typing.
 * FrameResized lays everything out, while ShowRandom and SetMapSizeAndPos divide the right area
 * between ad and picture.
 */
#include "screens/discovery/uframeA.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/threadhandoff.h"
#include "common/uLanguage.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/listedad.h"
#include "net/numberformat.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/serverreach.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "protocol/jsonmembers.h"
#include "protocol/wire.h"
#include "ui/cornerbutton.h"
#include "ui/searchedit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/timage.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QScroller>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>

// Q_INIT_RESOURCE may not be used inside a namespace, so this wrapper stands at global scope,
// before the unnamed one. It forces the icons to be registered even when the resource lives in a
// static library.
static void initHomeIconResources() { Q_INIT_RESOURCE(homeicons); }

namespace {

// One kilometre along the earth's surface as an angle: 1 / 6371 is about 0.000157. The latitudes
// and longitudes it is added to are therefore in radians.
constexpr double kRadiansPerKm = 0.000157;
// Stands for "no address to measure to". A huge value keeps such an ad from passing for one that
// lies close by, as 0 would.
constexpr int kNoDistance = 9999999;
const QColor kBackground{0xF4, 0xF6, 0xFB};
const QColor kLinkBlue{0x00, 0x00, 0xFF};
const QColor kHintGrey{0x6B, 0x72, 0x80};
const QColor kIvory{0xFF, 0xFF, 0xF0};
const QColor kGold{0xFF, 0xD7, 0x00};
// The name is appended straight to datadir, so datadir has to end in a path separator.
const QString kSearchMapFile = QStringLiteral("searchmap.png");

// A QPointer, so instance() gives null once the screen is destroyed instead of a dangling address.
QPointer<TframeA> g_home;
// A static inside a function is built at its first use, so the download can be set from other
// code's start-up whatever the order of global initialisation.
std::function<void()> &searchMapDownload()
{
    static std::function<void()> download;
    return download;
}

// Rounds halves away from zero: a 50 unit bar at scale 1.25 is 62.5 and becomes 63 pixels.
int r(double v) { return int(std::lround(v)); }

// The item is reset before anything is read, so fields the reply does not carry hold their reset
// values and not leftovers. The three members read here come on top of what ReadListedAd takes
// from the same object.
tItem readRandomAd(const QJsonObject &o)
{
    tItem item;
    ResetItem(item);
    listedad::ReadListedAd(o, item);
    item.agenda = jsonmember::Int(o, "agenda");
    item.tips = jsonmember::Int(o, "tips");
    item.subcat_lanid = jsonmember::Int(o, "subcat_lan_id");
    return item;
}

// A picture painted over the screen that lets touches through to what lies beneath.
class TDecoration : public QWidget {
public:
    explicit TDecoration(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
};

// Fades the square map picture into the screen towards its edges, so it reads as a round area.
class TRadialOverlay : public TDecoration {
public:
    using TDecoration::TDecoration;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const double radius = std::min(width(), height()) / 2.0;
        // For a picture of side 200 the radius is 100 and the gradient reaches 102. It is clear up
        // to about 71, more than half covered at 92 and solid from 102 on. A gradient keeps its
        // last colour beyond its end, so the corners, 141 from the centre, vanish into the page
        // background.
        QRadialGradient g(c, radius * 1.02);
        QColor edge = kBackground;
        g.setColorAt(0.0, QColor(255, 255, 255, 0));
        g.setColorAt(0.70, QColor(255, 255, 255, 0));
        edge.setAlpha(150);
        g.setColorAt(0.90, edge);
        edge.setAlpha(255);
        g.setColorAt(1.0, edge);
        p.fillRect(rect(), g);
        p.setPen(QPen(QColor(0x3F, 0x66, 0xD8, 70), std::max(1.0, radius / 90)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, radius * 0.86, radius * 0.86);
    }
};

// The brand mark, faint, in the free part of the left area of a wide screen.
class TLogoMark : public TDecoration {
public:
    using TDecoration::TDecoration;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QString logo = QStringLiteral(":/ui/icons/logo.svg");
        const double aspect = ui::SvgAspect(logo);
        // The mark takes 70% of the width unless that makes it taller than 60% of the height; then
        // the height decides. In an area of 300 by 100 with aspect 2 the first try is 210 by 105,
        // which is over 60, so it becomes 120 by 60.
        QSizeF box(width() * 0.7, width() * 0.7 / aspect);
        if (box.height() > height() * 0.6)
            box = QSizeF(height() * 0.6 * aspect, height() * 0.6);
        const QRect target(int((width() - box.width()) / 2), int((height() - box.height()) / 2), int(box.width()),
                           int(box.height()));
        QPainter p(this);
        p.setOpacity(0.13);
        p.drawPixmap(target, ui::SvgPixmap(logo, target.size(), devicePixelRatioF()));
    }
};

// A small red circle on a bar button: something new waits there.
class TAttentionDot : public TDecoration {
public:
    using TDecoration::TDecoration;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, std::max(1.5, width() / 7.0)));
        p.setBrush(QColor(0xE0, 0x20, 0x20));
        // A pen is drawn half on each side of its path, so the circle is moved in by half the pen
        // width. At a width of 14 the pen is 2 and the inset 1; without it the white rim would be
        // cut off at the widget's edge.
        const double pen = std::max(1.5, width() / 7.0);
        p.drawEllipse(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    }
};

// The suggestion list: while it waits for its first lines it shows that it is searching rather
// than an empty box.
class TSuggestionList : public QListWidget {
public:
    explicit TSuggestionList(QWidget *parent) : QListWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QListWidget::paintEvent(e);
        if (count() > 0)
            return;
        // Item views paint on their viewport, not on the widget itself, so the painter has to be
        // opened there. The dots disappear as soon as the list holds a line, including the
        // "nothing found" and failure lines.
        QPainter p(viewport());
        p.setPen(kHintGrey);
        QFont f = font();
        f.setPixelSize(std::max(12, int(viewport()->height() / 6)));
        p.setFont(f);
        p.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("\u2026"));
    }
};

// Suggestion lines keep a little room at their left, as the edit's text does.
class TIndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        // The indent is half the line height with a floor of 6 pixels: a line of 22 starts 11
        // pixels in. The option is copied first because the one passed in is const.
        o.rect.adjust(std::max(6, o.rect.height() / 2), 0, 0, 0);
        QStyledItemDelegate::paint(painter, o, index);
    }
};

// A picture that stands in for the map of the search area until it is downloaded: streets,
// a stretch of water and the pin of the search centre, in quiet colours.
QImage neutralMapPicture(QSize size)
{
    // A new QImage holds undefined pixels, so the fill below has to cover the whole rectangle
    // before anything else is drawn. The minimum of 8 by 8 keeps the image valid while the widget
    // has no size yet; all later measures are fractions of width and height, so the scene scales
    // with it.
    QImage image(size.expandedTo(QSize(8, 8)), QImage::Format_ARGB32_Premultiplied);
    const double w = image.width(), h = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0xEE, 0xF1, 0xE6));
    // Parks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD7, 0xE8, 0xC8));
    p.drawRoundedRect(QRectF(w * 0.08, h * 0.12, w * 0.22, h * 0.18), w * 0.03, w * 0.03);
    p.drawRoundedRect(QRectF(w * 0.64, h * 0.62, w * 0.24, h * 0.2), w * 0.03, w * 0.03);
    // Water along the bottom left.
    QPainterPath water;
    water.moveTo(0, h * 0.72);
    water.cubicTo(w * 0.25, h * 0.66, w * 0.35, h * 0.86, w * 0.55, h);
    water.lineTo(0, h);
    water.closeSubpath();
    p.setBrush(QColor(0xC6, 0xDF, 0xF0));
    p.drawPath(water);
    // Streets: a loose grid and two main roads.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, std::max(2.0, w / 70), Qt::SolidLine, Qt::RoundCap));
    for (double f : {0.22, 0.42, 0.62, 0.82}) {
        p.drawLine(QPointF(w * f, 0), QPointF(w * (f - 0.06), h));
        p.drawLine(QPointF(0, h * f), QPointF(w, h * (f + 0.05)));
    }
    p.setPen(QPen(QColor(0xF6, 0xD9, 0x8A), std::max(3.0, w / 40), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-w * 0.1, h * 0.15), QPointF(w * 1.1, h * 0.9));
    p.drawLine(QPointF(w * 0.1, h * 1.05), QPointF(w * 0.95, -h * 0.05));
    // The centre of the search area.
    const QPointF c(w / 2, h / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3F, 0x66, 0xD8, 26));
    p.drawEllipse(c, w * 0.3, h * 0.3);
    const double pin = w * 0.09;
    QPainterPath marker;
    marker.moveTo(c);
    marker.cubicTo(c + QPointF(-pin * 0.2, -pin * 0.5), c + QPointF(-pin * 0.55, -pin * 0.75),
                   c + QPointF(-pin * 0.55, -pin * 1.1));
    // The head of the pin is a half circle from the left side (180 degrees) clockwise over the top
    // to the right side, because a negative sweep runs clockwise. Its box is centred 1.1 pin above
    // the tip, so the arc meets the ends of both side curves.
    marker.arcTo(QRectF(c.x() - pin * 0.55, c.y() - pin * 1.65, pin * 1.1, pin * 1.1), 180, -180);
    marker.cubicTo(c + QPointF(pin * 0.55, -pin * 0.75), c + QPointF(pin * 0.2, -pin * 0.5), c);
    p.setPen(QPen(QColor(0x8A, 0x1C, 0x1C), std::max(1.0, w / 160)));
    p.setBrush(QColor(0xE0, 0x3A, 0x2E));
    p.drawPath(marker);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(0, -pin * 1.1), pin * 0.2, pin * 0.2);
    return image;
}

// Decodes a picture at about the size it is shown, and gives a null image when the file cannot be
// read, which searchMapRead tests for. It touches no widget, so it can run on a pool thread.
QImage readPicture(const QString &path, QSize target)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    if (source.isValid() && target.isValid() && !target.isEmpty()) {
        // Expanding keeps the proportions and still covers the target: 2000 by 1000 for a target
        // of 400 by 400 is read as 800 by 400. A picture that would have to grow is read at its
        // own size.
        const QSize wanted = source.scaled(target, Qt::KeepAspectRatioByExpanding);
        if (wanted.width() < source.width())
            reader.setScaledSize(wanted);
    }
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Requests and replies, free of widgets

namespace homescreen {

// Builds the lookup for words in a box around the search centre. The radius is in metres and the
// angles are sent as whole ten-thousandths of a radian. With latitude 0.9 and radius 10000, delta
// is 0.00157, so c is 8984 and d is 9016.
QStringList SuggestionRequest(const QString &text)
{
    const double phi = searchfor.lat;
    const double lambda = searchfor.long_;
    const double delta = kRadiansPerKm * searchfor.radius / 1000.0;
    // Meridians draw together away from the equator, so the same distance spans more longitude: at
    // latitude 0.9 the cosine is about 0.62 and 0.00157 grows to about 0.0025.
    const double spread = std::fabs(delta / std::cos(phi));
    auto box = [](double v) { return QString::number(RoundHalfEven(v * 10000)); };
    return {QStringLiteral("q=1"),
            QStringLiteral("a=") + QString::fromLatin1(wire::percentEncode(text)),
            QStringLiteral("b=") + searchfor.language,
            QStringLiteral("c=") + box(phi - delta),
            QStringLiteral("d=") + box(phi + delta),
            QStringLiteral("e=") + box(lambda - spread),
            QStringLiteral("f=") + box(lambda + spread)};
}

// The same kind of box as in SuggestionRequest, but the radius is divided by 15000 instead of
// 1000, so it reaches a fifteenth as far: a radius of 15000 metres looks about one kilometre each
// way. The corners are sent as decimal radians, not as scaled whole numbers.
QStringList RandomAdsRequest()
{
    const double phi = searchfor.lat;
    const double lambda = searchfor.long_;
    const double dphi = kRadiansPerKm * searchfor.radius / 15000.0;
    const double dlambda = std::fabs(dphi / std::cos(phi));
    auto n = [](double v) { return numberformat::FormatNumberN(v, 10, 6); };
    return {QStringLiteral("z=getitemsllrandom"),
            QStringLiteral("minlat=") + n(phi - dphi),
            QStringLiteral("minlong=") + n(lambda - dlambda),
            QStringLiteral("maxlat=") + n(phi + dphi),
            QStringLiteral("maxlong=") + n(lambda + dlambda),
            QStringLiteral("lan=") + profile.language,
            QStringLiteral("user_id=") + QString::number(profile.db_id)};
}

// Decides whether a changed text is worth a lookup. Shorter text and a single letter are asked
// for; longer text is asked for when the list already has lines. So "F" asks, "FI" typed while the
// list is still empty does not, and askWhenChannelFree catches up once the reply to "F" has filled
// the list.
bool MustAskSuggestions(const QString &text, const QString &before, bool listHasLines)
{
    return (listHasLines && text != before) || text.size() < before.size() || text.size() < 2;
}

// Gives two letters, three digits and two letters, such as KT482MB. I, O and 0 are not in the
// sets, so they cannot be mistaken for one another. With 24 letters and 9 digits there are about
// 242 million codes, and nothing here checks whether a code was given out before.
QString NewPromoCode()
{
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    static const QString digits = QStringLiteral("123456789");
    // Codes are claims on ads: they come from the system's secure source, never from a seeded one.
    QRandomGenerator *random = QRandomGenerator::system();
    auto pick = [random](const QString &from) { return from.at(int(random->bounded(quint32(from.size())))); };
    QString code;
    for (const QString *set : {&letters, &letters, &digits, &digits, &digits, &letters, &letters})
        code += pick(*set);
    return code;
}

// Turns a reply into ads. An empty reply, "0" and "[]" mean there are none and pass silently; a
// reply that is not an object is logged. In each of these cases the caller gets an empty list.
QList<tItem> ParseRandomAds(const QString &reply)
{
    QList<tItem> ads;
    const QString trimmed = reply.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("0") || trimmed == QLatin1String("[]"))
        return ads;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (!doc.isObject()) {
        Log(QStringLiteral("random ads: reply not read: ") + error.errorString());
        return ads;
    }
    const QJsonObject members = doc.object();
    // The ads are members named "1", "2" and so on, and the member count is the upper bound, so
    // the numbers have to run on without a gap or other members between them. Looking them up by
    // number also keeps their order, which matters because the first ad is the one shown.
    for (int i = 1; i <= members.size(); ++i) {
        const QJsonValue member = members.value(QString::number(i));
        QJsonObject ad;
        if (member.isObject()) {
            ad = member.toObject();
        } else {
            // A member can also be a string that itself holds the JSON of an ad. A missing number
            // comes out as an empty string, fails to parse and is skipped, so one bad member does
            // not cost the others.
            const QJsonDocument inner = QJsonDocument::fromJson(member.toString().toUtf8());
            if (!inner.isObject()) {
                Log(QStringLiteral("random ads: member %1 is not an ad").arg(i));
                continue;
            }
            ad = inner.object();
        }
        ads.append(readRandomAd(ad));
    }
    return ads;
}

void SetSearchMapDownload(std::function<void()> download) { searchMapDownload() = std::move(download); }

} // namespace homescreen

// ---------------------------------------------------------------------------------------------
// Building the screen

TframeA::TframeA(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    // Has to come before buildBar, whose buttons load their icons from these resources.
    initHomeIconResources();
    setObjectName(QStringLiteral("TframeA"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    g_home = this;

    // Both areas are created before the suggestion list, because later siblings are stacked above
    // earlier ones and the list has to float over both. Their events are filtered so that a press
    // on the bare background reaches areaTapped.
    LeftRect = new QWidget(this);
    LeftRect->setObjectName(QStringLiteral("LeftRect"));
    LeftRect->installEventFilter(this);
    RightRect = new QWidget(this);
    RightRect->setObjectName(QStringLiteral("RightRect"));
    RightRect->installEventFilter(this);
    buildSearch();
    buildRightArea();
    buildBar();

    // Setting the interval does not start the timer. While it runs, each timeout replaces the
    // promotion code.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TframeA::Timer1Timer);
    // Comes last, because SetLan writes to widgets made by all three build methods.
    SetLan();
}

// The receivers hold lambdas with this object's address, so they have to go before the object
// does. When a newer home screen has already taken over g_home, the registered receivers are that
// screen's and are left alone.
TframeA::~TframeA()
{
    if (g_home == this || g_home.isNull()) {
        for (Receiver r : {Receiver::A_processWordList, Receiver::A_WordListFailed, Receiver::A_ParseData,
                           Receiver::A_SetPlaceLabel, Receiver::A_ShowData, Receiver::A_GotoAgenda, Receiver::A_SetLan})
            receivers::Unregister(r);
    }
}

TframeA *TframeA::instance() { return g_home.data(); }

void TframeA::buildSearch()
{
    sEdit = new TSearchEdit(LeftRect);
    sEdit->setObjectName(QStringLiteral("sEdit"));
    sEdit->setButtonNames();
    // The edit takes the focus only when tapped: a keyboard must not pop up over the screen.
    sEdit->setFocusPolicy(Qt::ClickFocus);
    sEdit->installEventFilter(this);
    connect(sEdit, &QLineEdit::textEdited, this, &TframeA::sEditTyping);
    connect(sEdit, &TSearchEdit::findClicked, this, &TframeA::sEditClickFind);
    connect(sEdit, &TSearchEdit::clearClicked, this, &TframeA::sEditClickClear);
    connect(sEdit, &TSearchEdit::focusEntered, this, &TframeA::sEditEnter);

    CornerButton7 = new TCornerButton(LeftRect);
    CornerButton7->setObjectName(QStringLiteral("CornerButton7"));
    // The refresh flag is set before go, so that it is in place when the other page opens. The
    // other buttons of this screen keep the same order.
    connect(CornerButton7, &TCornerButton::tapped, this, [this] {
        whatsup_mustrefresh = true;
        go(QStringLiteral("A4"));
    });
    CornerButton1 = new TCornerButton(LeftRect);
    CornerButton1->setObjectName(QStringLiteral("CornerButton1"));
    connect(CornerButton1, &TCornerButton::tapped, this, [this] {
        resultlistmode = 2;
        searchfor.mustrefresh_items = true;
        go(QStringLiteral("B1B"), QStringLiteral("A"));
    });

    // Plain text format keeps a "<" in a translation from being taken for markup. The palette is
    // copied from the label, changed and set back, so the other colours stay as they were.
    auto label = [](QWidget *parent, const char *name, const QColor &color) {
        auto *l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
        l->hide();
        return l;
    };
    Label6 = label(LeftRect, "Label6", kLinkBlue);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->installEventFilter(this);
    Label9 = label(LeftRect, "Label9", kHintGrey);
    LogoMark = new TLogoMark(LeftRect);
    LogoMark->setObjectName(QStringLiteral("LogoMark"));
    LogoMark->lower();

    // The list floats over both areas, under the edit.
    ListBox1 = new TSuggestionList(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setStyleSheet(
        QStringLiteral("QListWidget { background: #ffffff; border: 1px solid #c9d0de; border-radius: 6px; }"
                       " QListWidget::item:selected, QListWidget::item:hover { background: #e4ebff; }"));
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not take ownership of its delegate, so the list is also given as its parent and
    // deletes it.
    ListBox1->setItemDelegate(new TIndentDelegate(ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setResizeMode(QListView::Adjust);
    ListBox1->setMovement(QListView::Static);
    // Touch alone is grabbed, so a mouse press still works as an ordinary click on a line.
    QScroller::grabGesture(ListBox1->viewport(), QScroller::TouchGesture);
    auto *shadow = new QGraphicsDropShadowEffect(ListBox1);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(20, 30, 60, 70));
    ListBox1->setGraphicsEffect(shadow);
    connect(ListBox1, &QListWidget::itemClicked, this, &TframeA::ListBox1ItemClick);
    ListBox1->hide();
}

void TframeA::buildRightArea()
{
    Label10 = new QLabel(RightRect);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setTextFormat(Qt::PlainText);
    Label10->setAlignment(Qt::AlignCenter);
    Label10->hide();
    Label5 = new QLabel(RightRect);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::PlainText);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    QPalette grey = Label5->palette();
    grey.setColor(QPalette::WindowText, kHintGrey);
    Label5->setPalette(grey);
    Label5->hide();

    Image8 = new TImage(RightRect);
    Image8->setObjectName(QStringLiteral("Image8"));
    Image8->setHitTest(true);
    Image8->setCursor(Qt::PointingHandCursor);
    // While the menu is open a tap on the picture just closes it, so that a tap meant to dismiss
    // the menu does not also open the map.
    connect(Image8, &TImage::tapped, this, [this] {
        if (shell().MenuShown()) {
            shell().HideMenu();
            return;
        }
        mapdata.map_usage = 1;
        searchfor.uselocation = true;
        go(QStringLiteral("WX2"));
    });
    // A child of the picture, so it moves along with it. It lets touches through, so the tap above
    // still reaches the picture.
    Image8Overlay = new TRadialOverlay(Image8);
    Image8Overlay->setObjectName(QStringLiteral("Image8Overlay"));

    RectRandom = new TRectangle(RightRect);
    RectRandom->setObjectName(QStringLiteral("RectRandom"));
    RectRandom->setFill(kIvory);
    RectRandom->setStroke(kGold, 1.5);
    RectRandom->setCornerRadius(8);
    RectRandom->hide();
}

// Makes one bar button with a caption label named after it. SetLan finds the caption by that name,
// so the "Caption" suffix has to be the same in both places.
TTapButton *TframeA::barButton(const QString &name, const QString &icon)
{
    auto *button = new TTapButton(rectButtons);
    button->setObjectName(name);
    button->setIconResource(QStringLiteral(":/home/icons/") + icon + QStringLiteral(".svg"));
    button->setIconFraction(0.72);
    button->setCornerRadius(10);
    auto *caption = new QLabel(button);
    caption->setObjectName(name + QStringLiteral("Caption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->hide();
    return button;
}

void TframeA::buildBar()
{
    rectButtons = new TRectangle(this);
    rectButtons->setObjectName(QStringLiteral("rectButtons"));
    rectButtons->setFill(Qt::white);
    rectButtons->setStroke(QColor(0xD9, 0xDE, 0xE8), 1);
    imgBtn1 = barButton(QStringLiteral("imgBtn1"), QStringLiteral("calendar"));
    imgbtn2 = barButton(QStringLiteral("imgbtn2"), QStringLiteral("categories"));
    imgbtn3 = barButton(QStringLiteral("imgbtn3"), QStringLiteral("tips"));
    imgBtn6 = barButton(QStringLiteral("imgBtn6"), QStringLiteral("smallads"));
    imgbtn7 = barButton(QStringLiteral("imgbtn7"), QStringLiteral("star"));
    imgbtn5 = barButton(QStringLiteral("imgbtn5"), QStringLiteral("login"));
    // The dots are children of their buttons, so they are hidden and moved with them.
    // layoutBarButton tells them from the caption by comparing pointers.
    att1 = new TAttentionDot(imgBtn1);
    att1->setObjectName(QStringLiteral("att1"));
    att3 = new TAttentionDot(imgbtn3);
    att3->setObjectName(QStringLiteral("att3"));

    connect(imgBtn1, &TTapButton::tapped, this, [this] {
        // The refresh flag is written before the release store, so an idle pass that reads the
        // atomic with acquire order also sees the flag.
        agenda_mustrefresh = true;
        idle.A_image9_clicked.store(true, std::memory_order_release);
        shell().WakeIdle(); // the idle pass opens the agenda
    });
    connect(imgbtn2, &TTapButton::tapped, this, [this] {
        // Switches off the keyword search that DoSearchByKeyword leaves on, so the category pages
        // do not go on filtering by the last word.
        searchfor.search_by_keyword = false;
        searchfor.mustrefresh_subcategories = true;
        searchfor.mustrefresh_items = true;
        go(QStringLiteral("B"), QStringLiteral("A"));
    });
    connect(imgbtn3, &TTapButton::tapped, this, [this] {
        tips_mustrefresh = true;
        go(QStringLiteral("A3"));
    });
    connect(imgBtn6, &TTapButton::tapped, this, [this] {
        searchfor.mustrefresh_smallitemscat = true;
        go(QStringLiteral("A7"));
    });
    connect(imgbtn7, &TTapButton::tapped, this, [this] {
        storylist_mustrefresh = true;
        go(QStringLiteral("L"));
    });
    connect(imgbtn5, &TTapButton::tapped, this, [this] { go(QStringLiteral("X")); });
}

void TframeA::registerReceivers()
{
    receivers::Register(Receiver::A_processWordList, [this](const QString &reply) { processWordList(reply); });
    // After a failure the text may have changed since the lookup left, so the newest one is tried
    // if the typing rule calls for it.
    receivers::Register(Receiver::A_WordListFailed, [this](const QString &) {
        WordListFailed();
        askWhenChannelFree();
    });
    receivers::Register(Receiver::A_ParseData, [this](const QString &reply) { ParseData(reply); });
    receivers::Register(Receiver::A_SetPlaceLabel, [this](const QString &place) { Label10->setText(place); });
    receivers::Register(Receiver::A_ShowData, [this](const QString &) { ShowData(); });
    receivers::Register(Receiver::A_GotoAgenda, [this](const QString &) { GotoAgenda(); });
    // A login or log-out changes the captions and which bar buttons show.
    receivers::Register(Receiver::A_SetLan, [this](const QString &) {
        SetLan();
        iconenuitlijnen();
    });
}

// ---------------------------------------------------------------------------------------------
// Page protocol

void TframeA::initFrame()
{
    // Both dots start hidden; ShowData decides about att3 from the tip numbers each time the
    // screen is shown.
    att1->hide();
    att3->hide();
    keyword.clear();
    lasttext.clear();
    wordlistbusy = false;
    updatePlaceLabel();
    registerReceivers();
}

// Captions show outside text as plain text, where "&" stands for itself.
void TframeA::SetLan()
{
    sEdit->setPlaceholderText(lan(312));
    sEdit->setAccessibleName(lan(362));
    sEdit->setActionTexts(lan(362), lan(1104));
    Image8->setAccessibleName(lan(364));
    CornerButton7->setText(lan(693) + QStringLiteral(": ") + lan(707));
    CornerButton1->setText(lan(867));
    Label6->setText(lan(429));
    Label9->setText(lan(494));
    Label5->setText(lan(209));
    updatePlaceLabel();
    // Each bar button with the number of its text, which serves as tooltip, accessible name and
    // caption.
    const std::pair<TTapButton *, int> captions[] = {{imgBtn1, 291}, {imgbtn2, 475}, {imgbtn3, 313},
                                                     {imgBtn6, 134}, {imgbtn7, 724}, {imgbtn5, 478}};
    for (const auto &[button, nr] : captions) {
        button->setToolTip(lan(nr));
        button->setAccessibleName(lan(nr));
        if (auto *caption = button->findChild<QLabel *>(button->objectName() + QStringLiteral("Caption")))
            caption->setText(lan(nr));
    }
}

// Puts the screen back to its starting state before it is shown. Clearing the edit in code does
// not emit textEdited, so sEditTyping does not run and no lookup starts.
void TframeA::PreShowData()
{
    resultlistmode = 1;
    clearSuggestions();
    sEdit->clear();
    // Reply markers of a channel left waiting must not block this screen's lookups.
    udpbusy.store(false, std::memory_order_release);
    httpbusy.store(false, std::memory_order_release);
}

// Fills the screen once it is shown. The random ad is only asked for here; it appears when its
// reply reaches ParseData, and until then the layout is that of iconenuitlijnen and the last
// resize.
void TframeA::ShowData()
{
    iconenuitlijnen();
    ListBox1->hide();
    sEdit->clear();
    updatePlaceLabel();
    ShowSearchMap();
    // ShowSearchMap reads an existing file on another thread, so m_mapFromFile can still be false
    // at this point although the picture is on disk. The test for the file keeps that case from
    // starting a download.
    if (!m_mapFromFile && !QFileInfo::exists(datadir + kSearchMapFile) && searchMapDownload())
        searchMapDownload()();
    att3->setVisible(hightipseen < hightip);
    Log(QStringLiteral("Einde Showdata A"));
    if (showrandomads) {
        if (dmhttp)
            dmhttp->doHttpTask(homescreen::RandomAdsRequest(), 13);
    } else {
        randomitems.clear();
        HideRandom();
    }
}

// Closes the search without choosing a word. Tag 0 means that no suggestion has been picked, and
// dropping the failure also cancels its waiting retry.
void TframeA::HideSearchComponents()
{
    ListBox1->hide();
    forgetWordListFailure();
    lasttext.clear();
    sEdit->clear();
    sEdit->setTag(0);
    sEdit->clearFocus();
}

// The first star in the translated text is replaced by the last postcode: "Near *" with 1234 reads
// "Near 1234". A text without a star is shown as it is. A place set through A_SetPlaceLabel lasts
// until this runs again.
void TframeA::updatePlaceLabel()
{
    QString place = lan(479);
    const qsizetype star = place.indexOf(QLatin1Char('*'));
    if (star >= 0)
        place.replace(star, 1, searchfor.laatste_postcode);
    Label10->setText(place);
}

void TframeA::go(const QString &code, const QString &returnpage) { shell().ShowPage(code, true, returnpage); }

void TframeA::GotoAgenda() { go(QStringLiteral("K"), QStringLiteral("A")); }

// ---------------------------------------------------------------------------------------------
// Keyword suggestions

QString TframeA::typedText() const { return sEdit->text().trimmed().toUpper(); }

// Typing undoes an earlier choice, so tag and keyword are reset first and Return will take a
// suggestion again. The text is compared trimmed and in capitals, so an added space at the end or
// a change of case does not count as a new word.
void TframeA::sEditTyping()
{
    sEdit->setTag(0);
    keyword.clear();
    const QString t = typedText();
    if (t.isEmpty()) {
        clearSuggestions();
        ListBox1->hide();
    } else {
        ListBox1->show();
        ListBox1->raise();
        layoutSuggestionList();
        // lasttext still holds the text before this keystroke here. It takes the new text in every
        // case below, or the next keystroke would be compared with the wrong one.
        if (homescreen::MustAskSuggestions(t, lasttext, ListBox1->count() > 0)) {
            lasttext = t;
            GetWordList(t);
        }
    }
    lasttext = t;
}

// Starts a lookup or leaves it waiting. wordlistbusy covers just this call, to stop it from being
// entered again from inside; whether a lookup is still travelling is asked of dmhttp.
void TframeA::GetWordList(const QString &atext)
{
    if (wordlistbusy)
        return;
    wordlistbusy = true;
    // Comes before the busy test, so that the end of a task already running is heard and the
    // waiting lookup gets its turn.
    watchTransport();
    if (!dmhttp) {
        Log(QStringLiteral("GetWordList: no connection module"));
    } else if (dmhttp->udpTaskRunning()) {
        // One lookup at a time travels; this one follows when the channel is free.
        m_askWaiting = true;
    } else {
        m_askWaiting = false;
        // Noted before sending, so that askWhenChannelFree compares the typed text with what the
        // reply will answer. A waiting lookup stores no text, because the newest one is read from
        // the edit when its turn comes.
        m_askedFor = atext;
        dmhttp->NewGetData(ckUDP, false, 1, homescreen::SuggestionRequest(atext));
    }
    wordlistbusy = false;
}

// Connects once to each connection module, since a second connection would call askWhenChannelFree
// twice for one event. When dmhttp is replaced, the pointers differ and the new module is
// connected.
void TframeA::watchTransport()
{
    if (!dmhttp || m_watched == dmhttp)
        return;
    m_watched = dmhttp;
    connect(dmhttp, &Tdmhttp::activity, this, [this](int delta) {
        if (delta < 0)
            askWhenChannelFree();
    });
}

// The reply in the list answers the text last asked for; when the user typed on meanwhile, the
// newest text is asked for, following the same rule as typing.
void TframeA::askWhenChannelFree()
{
    if (!dmhttp || dmhttp->udpTaskRunning())
        return;
    const QString t = typedText();
    // With the text gone or the list closed nobody waits for suggestions any more, so a waiting
    // lookup is dropped too.
    if (t.isEmpty() || ListBox1->isHidden()) {
        m_askWaiting = false;
        return;
    }
    // A waiting lookup goes out without a further test. Otherwise, with "F" asked for and "FI" now
    // in the edit, the lines just received make the rule ask for "FI". When its reply comes both
    // texts are equal and the chain ends.
    if (m_askWaiting || (t != m_askedFor && homescreen::MustAskSuggestions(t, m_askedFor, ListBox1->count() > 0)))
        GetWordList(t);
}

// The list is filled before askWhenChannelFree, because the typing rule depends on whether the
// list has lines.
void TframeA::processWordList(const QString &reply)
{
    ParseJsonList2(reply);
    wordlistbusy = false;
    askWhenChannelFree();
}

// Fills the list and wordlist side by side: row n of one belongs to entry n of the other, and
// chooseLine relies on that. The "nothing found" line has no entry, so wordlist stays empty behind
// it.
void TframeA::ParseJsonList2(const QString &reply)
{
    clearSuggestions();
    const QString trimmed = reply.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("false") || trimmed == QLatin1String("[]")) {
        auto *none = new QListWidgetItem(lan(433), ListBox1);
        none->setForeground(kHintGrey);
        none->setData(Qt::UserRole, 0);
        layoutSuggestionList();
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8());
    // A reply that cannot be read is treated like a lookup that failed, so the user sees the
    // failure line and it is tried again later.
    if (!doc.isArray()) {
        Log(QStringLiteral("suggestions: the reply is no list"));
        WordListFailed();
        return;
    }
    const QJsonArray elements = doc.array();
    if (elements.isEmpty()) {
        ListBox1->hide();
        return;
    }
    for (const QJsonValue &element : elements) {
        const QJsonObject o = element.toObject();
        TWordlist entry;
        // The words arrive percent-encoded inside the JSON and are decoded once here, so both list
        // and edit show readable text.
        entry.keyword = wire::percentDecode(jsonmember::Text(o, "zs").toUtf8());
        entry.keyword_id = jsonmember::Int(o, "id");
        auto *line = new QListWidgetItem(entry.keyword, ListBox1);
        line->setForeground(kLinkBlue);
        line->setData(Qt::UserRole, entry.keyword_id);
        wordlist.append(entry);
    }
    layoutSuggestionList();
    ListBox1->show();
    ListBox1->raise();
}

void TframeA::WordListFailed()
{
    ListBox1->clear();
    wordlist.clear();
    // A failure that arrives after the edit was emptied leaves neither a line nor a retry behind.
    if (typedText().isEmpty()) {
        forgetWordListFailure(); // nothing is asked for any more
        return;
    }
    auto *line = new QListWidgetItem(lan(1402), ListBox1);
    line->setForeground(kHintGrey);
    line->setData(Qt::UserRole, 0);
    line->setData(Qt::AccessibleTextRole, lan(1402));
    // Set before the layout, which reads it to show the note as one full-width line instead of a
    // third of the width in landscape.
    m_wordListFailed = true;
    layoutSuggestionList();
    ListBox1->show();
    ListBox1->raise();
    // The typed text stays; its suggestions come as soon as the server answers again.
    serverreach::RetryWhenAnswering(
        this, [this] { return m_wordListFailed && isVisible() && ListBox1->isVisible(); }, [this] { retryWordList(); });
}

// The suggestions shown, the words behind them and a failure waiting for the server, all gone.
void TframeA::clearSuggestions()
{
    ListBox1->clear();
    wordlist.clear();
    forgetWordListFailure();
}

// Does nothing unless a failure stands, so callers can use it freely while clearing up, without
// cancelling when there is nothing to cancel.
void TframeA::forgetWordListFailure()
{
    if (!m_wordListFailed)
        return;
    m_wordListFailed = false;
    serverreach::CancelRetry(this);
}

// Asks again for what is in the edit now, which may differ from the text that failed. Emptying the
// list brings back the waiting dots, and an empty edit ends the matter without a lookup.
void TframeA::retryWordList()
{
    const QString t = typedText();
    forgetWordListFailure();
    if (t.isEmpty())
        return;
    ListBox1->clear(); // the list waits again
    lasttext = t;
    GetWordList(t);
}

// A tapped line can be three things: the failure note, which retries at once, the "nothing found"
// note, which closes the list, or a suggestion, which starts the search. The two notes are tested
// first because they have no entry in wordlist.
void TframeA::ListBox1ItemClick(QListWidgetItem *item)
{
    if (!item || ListBox1->count() == 0)
        return;
    if (m_wordListFailed) {
        retryWordList();
        return;
    }
    // The text alone would not do, since a real keyword could read the same; the empty wordlist
    // settles that it is the note.
    if (ListBox1->item(0)->text() == lan(433) && wordlist.isEmpty()) {
        ListBox1->hide(); // "nothing found" only closes the list
        return;
    }
    chooseLine(ListBox1->row(item));
}

// Takes the suggestion in the given row and starts the search. The range is tested against
// wordlist, so a note line cannot be chosen as a word.
void TframeA::chooseLine(int row)
{
    if (row < 0 || row >= wordlist.size())
        return;
    const TWordlist entry = wordlist.at(row);
    // setText does not emit textEdited, so sEditTyping does not run and wipe the tag and keyword
    // set here.
    sEdit->setText(entry.keyword);
    sEdit->setTag(ListBox1->item(row)->data(Qt::UserRole).toInt());
    keyword = entry.keyword;
    searchfor.keyword = keyword;
    searchfor.keyword_id = entry.keyword_id;
    ListBox1->hide();
    DoSearchByKeyword();
}

// Used by Return and the find button. It does nothing when a word has already been chosen (keyword
// filled and tag above 0), or when the list is closed or still waiting for lines. So Return
// pressed before the first reply starts no search.
void TframeA::takeFirstSuggestion()
{
    if (!(keyword.isEmpty() || sEdit->tag() <= 0) || ListBox1->isHidden() || ListBox1->count() < 1)
        return;
    if (m_wordListFailed) {
        retryWordList();
        return;
    }
    if (ListBox1->item(0)->text() == lan(433) && wordlist.isEmpty()) {
        ListBox1->hide();
        return;
    }
    chooseLine(0);
}

void TframeA::sEditKeyDown() { takeFirstSuggestion(); }

void TframeA::sEditClickFind() { takeFirstSuggestion(); }

void TframeA::sEditClickClear()
{
    sEdit->setTag(0);
    keyword.clear();
    ListBox1->hide();
    sEdit->setFocus(Qt::OtherFocusReason);
}

// Entering the edit starts a new word: the earlier choice no longer counts and lasttext is empty,
// so the next text is not seen as shorter than an old one.
void TframeA::sEditEnter()
{
    keyword.clear();
    lasttext.clear();
    sEdit->setTag(0);
    if (shell().MenuShown())
        shell().HideMenu();
}

// Sets the search state for a keyword before the result page opens. Subcategory 0 takes away a
// limit left by an earlier category search, and the refresh flag makes the old results give way.
void TframeA::DoSearchByKeyword()
{
    ListBox1->hide();
    searchfor.subcategorie_id = 0;
    searchfor.mustrefresh_items = true;
    searchfor.search_by_keyword = true;
    searchfor.uselocation = true;
    go(QStringLiteral("B1B"), QStringLiteral("A"));
}

// A tap beside the controls closes whatever is open: the menu, the list and the edit's focus. The
// typed text stays.
void TframeA::areaTapped()
{
    if (shell().MenuShown())
        shell().HideMenu();
    if (sEdit->hasFocus() || !ListBox1->isHidden()) {
        ListBox1->hide();
        sEdit->clearFocus();
    }
}

void TframeA::mousePressEvent(QMouseEvent *e)
{
    areaTapped();
    TPageFrame::mousePressEvent(e);
}

bool TframeA::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sEditKeyDown();
            return true; // consumed in every case
        }
    }
    // The press is not consumed here, so it goes on to the area itself and, if not accepted there,
    // to the frame's mousePressEvent.
    if ((watched == LeftRect || watched == RightRect) && event->type() == QEvent::MouseButtonPress)
        areaTapped();
    if (watched == Label6 && event->type() == QEvent::MouseButtonRelease) {
        go(QStringLiteral("X"));
        return true;
    }
    return TPageFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Random ad

void TframeA::ParseData(const QString &reply)
{
    randomitems = homescreen::ParseRandomAds(reply);
    // Without an ad the strip goes away first and the picture is then laid out again, so that it
    // gets the strip's room.
    if (randomitems.isEmpty()) {
        HideRandom();
        SetMapSizeAndPos();
        return;
    }
    // The distances come before the strip is built, because showtitle receives the item with dx
    // already filled in.
    CalcDX();
    ShowRandom();
}

// Measures each ad from the centre of the search area. An ad without a street gets kNoDistance,
// whatever coordinates it carries. Halves go to the even number, so 2.5 becomes 2.
void TframeA::CalcDX()
{
    for (tItem &item : randomitems) {
        if (item.street.isEmpty())
            item.dx = kNoDistance;
        else
            item.dx = int(RoundHalfEven(Distance(item.gpslat, item.gpslong, searchfor.lat, searchfor.long_)));
    }
}

// Empties the strip by deleting its children at once. Only direct children are listed, because
// each takes its own children along and those would otherwise be deleted twice. It must not run
// from inside an event of one of these children, which would then be destroyed while still in use.
void TframeA::HideRandom()
{
    const QList<QWidget *> children = RectRandom->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        delete child;
    RectRandom->hide();
}

// Builds the strip for the first ad from scratch, so it can be repeated after every resize without
// piling up old widgets. It runs in two passes, since the height the block needs is known only
// after it is laid out.
void TframeA::ShowRandom()
{
    HideRandom();
    if (randomitems.isEmpty() || !showrandomads || !dmItems) {
        SetMapSizeAndPos();
        return;
    }
    // The strip takes its place first: the block is laid out for the strip's width.
    RectRandom->setFixedHeight(stripHeight());
    // SetMapSizeAndPos leaves a hidden strip out of its sums, so the strip has to be shown first
    // to be given its place and width.
    RectRandom->show();
    SetMapSizeAndPos();
    const int bottom = dmItems->showtitle(RectRandom, 5, 65, randomitems.first(), false, false, false);
    // Widgets added to a parent that is already visible stay hidden until they are shown
    // themselves.
    for (QWidget *child : RectRandom->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->show();
    // The strip grows when the block needs more room than its share of the area.
    const int need = bottom + r(5 * scale());
    // With scale 1 and an area 600 high the strip starts at 125. A block that ends at 140 needs
    // 145, so the strip grows and the picture is laid out again in what remains.
    if (RectRandom->height() < need) {
        RectRandom->setFixedHeight(need);
        SetMapSizeAndPos();
    }
}

// A fixed part plus a sixth of the right area: at scale 1.5 and a height of 600 that is 37.5 +
// 100, rounded to 138.
int TframeA::stripHeight() const { return r(25 * scale() + RightRect->height() / 6.0); }

// ---------------------------------------------------------------------------------------------
// Layout

double TframeA::scale() const
{
    // Asked of the window, because a screen is resized before the main window stores the new scale.
    return shell().WindowScale();
}

void TframeA::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}

void TframeA::FrameResized()
{
    const double s = scale();
    const int W = width(), H = height();
    // Set before anything is placed, because the suggestion list and the picture read it too. A
    // square window counts as portrait.
    landscape = W > H;

    Label9->setFont(ui::ScaledFont(13, s));
    Label10->setFont(ui::ScaledFont(13, s, true));
    Label5->setFont(ui::ScaledFont(13, s));
    Label6->setFont(ui::ScaledFont(14, s));
    for (TCornerButton *b : {CornerButton7, CornerButton1}) {
        b->setFont(ui::ScaledFont(16, s));
        b->setFixedHeight(r(41 * s));
    }
    sEdit->setFieldHeight(r(35 * s));
    sEdit->setFont(ui::ScaledFont(18, s));

    const int barH = r(50 * s);
    // The bar sticks out one pixel at the left, right and bottom, so that just its top border is
    // seen. iconenuitlijnen takes those two pixels of width off again.
    rectButtons->setGeometry(-1, H - barH, W + 2, barH + 1);

    // Left area: the edit and the two buttons.
    const int leftW = landscape ? W / 2 : W;
    const int margin = 20;
    int y = 10;
    // From here y runs down the column. In portrait at scale 1 the edit stands at 10, the buttons
    // at 65 and 126, and the left area ends at 177. In a window 800 high, with a bar of 50, that
    // leaves 573 for the right area.
    sEdit->setGeometry(margin, y, leftW - 2 * margin, r(35 * s));
    y += sEdit->height() + r((landscape ? 30 : 20) * s);
    CornerButton7->setGeometry(margin, y, leftW - 2 * margin, CornerButton7->height());
    y += CornerButton7->height() + r(20 * s);
    CornerButton1->setGeometry(margin, y, leftW - 2 * margin, CornerButton1->height());
    y += CornerButton1->height();
    Label6->setGeometry(margin, y + r(10 * s), leftW - 2 * margin, Label6->sizeHint().height());
    Label9->setGeometry(margin, sEdit->y() + sEdit->height() + 4, leftW - 2 * margin,
                        Label9->heightForWidth(leftW - 2 * margin));
    if (landscape) {
        LeftRect->setGeometry(0, 0, leftW, H - barH);
        const int freeTop = y + r(30 * s);
        LogoMark->setGeometry(margin, freeTop, leftW - 2 * margin,
                              std::max(0, LeftRect->height() - freeTop - r(20 * s)));
        // The mark is left out when little room remains under the buttons, at scale 1 when it
        // would be 80 pixels high or less.
        LogoMark->setVisible(LogoMark->height() > r(80 * s));
        RightRect->setGeometry(leftW, 0, W - leftW, H - barH);
    } else {
        LogoMark->hide();
        const int leftH = y + r(10 * s);
        LeftRect->setGeometry(0, 0, W, leftH);
        RightRect->setGeometry(0, leftH, W, std::max(0, H - barH - leftH));
    }

    layoutSuggestionList();
    // The strip's share depends on the height of the right area, so this comes after that area has
    // its geometry.
    RectRandom->setFixedHeight(stripHeight());
    ShowRandom(); // places the strip and the picture, and builds the ad for the new width
    iconenuitlijnen();
}

void TframeA::layoutSuggestionList()
{
    const double s = scale();
    // The edit lies inside LeftRect while the list is a child of the frame, so the position has to
    // be converted between the two.
    const QPoint under = sEdit->mapTo(this, QPoint(0, sEdit->height()));
    ListBox1->setGeometry(10, under.y(), std::max(10, width() - 20), r((landscape ? 90 : 210) * s));
    const int lineH = r(22 * s);
    // The failure note is one line across the list, not a column of three.
    const bool columns = landscape && !m_wordListFailed;
    if (columns) {
        ListBox1->setFlow(QListView::LeftToRight);
        ListBox1->setWrapping(true);
        // The scroll bar's width is taken off even when none is shown, so three columns still fit
        // when one appears. With 760 pixels of room each cell is 253 wide.
        const int room =
            ListBox1->width() - 2 * ListBox1->frameWidth() - ListBox1->verticalScrollBar()->sizeHint().width() - 4;
        ListBox1->setGridSize(QSize(std::max(30, room / 3), lineH));
    } else {
        ListBox1->setFlow(QListView::TopToBottom);
        ListBox1->setWrapping(false);
        // An empty size switches the grid off, so the lines follow their own size hints again.
        // Without this the narrow cells would remain after a turn from landscape to portrait.
        ListBox1->setGridSize(QSize());
    }
    const int lineW =
        columns ? ListBox1->gridSize().width() : std::max(1, ListBox1->width() - 2 * ListBox1->frameWidth());
    // The font depends on wordlist, so callers have to fill or clear it before they ask for a
    // layout. Size and font are stored in the items themselves, which is why new lines need this
    // pass too.
    const QFont font = suggestionFont(!wordlist.isEmpty());
    for (int i = 0; i < ListBox1->count(); ++i) {
        ListBox1->item(i)->setSizeHint(QSize(lineW, lineH));
        ListBox1->item(i)->setFont(font);
    }
}

// Suggestions are blue links; the nothing-found line is a quiet remark.
QFont TframeA::suggestionFont(bool suggestion) const
{
    QFont f = ui::ScaledFont(suggestion ? 16 : 15, scale(), suggestion);
    f.setUnderline(suggestion);
    f.setItalic(!suggestion);
    return f;
}

void TframeA::SetMapSizeAndPos()
{
    const double s = scale();
    const int areaW = RightRect->width(), areaH = RightRect->height();
    const int stripMargin = r(6 * s);
    int stripH = 0, stripTop = 0;
    // isHidden looks at the strip's own flag, not at whether it is on screen, so the sums are also
    // right while the page itself is not shown.
    const bool strip = showrandomads && !randomitems.isEmpty() && !RectRandom->isHidden();
    if (!showrandomads) {
        RectRandom->setFixedHeight(0);
        RectRandom->hide();
    }
    if (strip) {
        stripH = RectRandom->height();
        stripTop = stripMargin;
        RectRandom->setGeometry(r(10 * s), areaH - stripH - stripMargin, areaW - r(20 * s), stripH);
    }
    // The side of the square picture. In a portrait area of 400 by 573 at scale 1 the strip is 121
    // high with a margin of 6, so the side is the smaller of 370 and 416. The room above the strip
    // is 440, which puts the picture at 15, 35. At least 1 remains when the area is too small.
    const int side = std::max(1, landscape ? std::min(areaW - 10, areaH - 20 - stripH - stripTop)
                                           : std::min(areaW - 30, areaH - 30 - stripH - stripTop));
    // The picture is centred in the room above the strip.
    const int room = areaH - (strip ? stripH + stripTop + stripMargin : 0);
    const QRect picture((areaW - side) / 2, std::max(0, (room - side) / 2), side, side);
    // The picture is loaded again just when its size changed or there is none yet. ShowRandom can
    // come here twice in one pass, and each load means decoding a file.
    const bool resized = Image8->geometry().size() != picture.size();
    Image8->setGeometry(picture);
    Image8Overlay->setGeometry(Image8->rect());
    Label10->setGeometry(0, std::max(0, picture.y() - Label10->sizeHint().height()), areaW,
                         Label10->sizeHint().height());
    Label5->setGeometry(0, picture.bottom(), areaW, Label5->sizeHint().height());
    if (resized || Image8->isEmpty())
        ShowSearchMap();
}

void TframeA::layoutBarButton(TTapButton *button, int x, int width, int height)
{
    button->setGeometry(x, 3, width, height);
    const int dot = std::max(8, height / 4);
    // The dot sits at the top right corner of the icon, not of the wide button.
    const int icon = int(std::min(width, height) * 0.72);
    const int iconRight = (width + icon) / 2;
    for (QWidget *child : button->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == att1 || child == att3)
            child->setGeometry(std::min(width - dot, iconRight - dot / 2), std::max(0, (height - icon) / 2 - dot / 4),
                               dot, dot);
        else
            child->setGeometry(0, height - child->sizeHint().height(), width, child->sizeHint().height());
    }
}

// Spreads the visible buttons over the bar. Small ads can be switched off and the login button
// goes once a user is logged in; the others then close up and get wider.
void TframeA::iconenuitlijnen()
{
    imgBtn6->setVisible(simplify.KleineAds);
    imgbtn5->setVisible(profile.db_id <= 0);
    const QList<TTapButton *> leftAligned = {imgBtn1, imgbtn2, imgbtn3, imgBtn6, imgbtn7};
    int n = imgbtn5->isHidden() ? 0 : 1;
    for (TTapButton *b : leftAligned)
        n += b->isHidden() ? 0 : 1;
    // With a bar of 402 and six buttons, 400 pixels give cells of 66 and buttons of 64. Five stand
    // at 2, 68, 134, 200 and 266.
    const int barW = rectButtons->width() - 2; // the bar reaches one pixel past each side
    const int cell = barW / std::max(1, n);
    const int buttonW = cell - 2;
    const int buttonH = std::max(1, rectButtons->height() - 3 - 5);
    int x = 2;
    for (TTapButton *b : leftAligned) {
        if (b->isHidden())
            continue;
        layoutBarButton(b, x, buttonW, buttonH);
        x += cell;
    }
    // The login button is placed from the right edge, at 336 in that example, so the pixels lost
    // in the whole-number division end up in front of it.
    layoutBarButton(imgbtn5, 1 + barW - cell + 1, buttonW, buttonH);
}

// ---------------------------------------------------------------------------------------------
// Search-area picture

void TframeA::ShowSearchMap()
{
    const QString path = datadir + kSearchMapFile;
    if (datadir.isEmpty() || !QFileInfo(path).isFile()) {
        m_mapFromFile = false;
        showNeutralMap();
        return;
    }
    // Each load gets a number. When a second starts before the first is done, the first result no
    // longer matches and is dropped by searchMapRead.
    const int load = ++m_mapLoads;
    // The size is taken in device pixels, so the picture is sharp on a dense screen, and it is
    // read here because the worker must not touch widgets.
    const QSize target = Image8->size() * Image8->devicePixelRatioF();
    const QPointer<QObject> self(this);
    // The worker uses nothing but its own copies. The result is posted to the main thread along
    // with self, a QPointer that turns null when the screen is destroyed.
    threadhandoff::RunOnPool(*QThreadPool::globalInstance(), [this, self, load, path, target] {
        const QImage picture = readPicture(path, target);
        threadhandoff::MainInbox().post(self, [this, load, picture] { searchMapRead(load, picture); });
    });
}

void TframeA::searchMapRead(int load, const QImage &picture)
{
    if (load != m_mapLoads)
        return; // a newer load is on its way
    // A file that cannot be read leaves the present picture in place; the neutral one is used just
    // when there is nothing to show.
    if (picture.isNull()) {
        Log(QStringLiteral("Error loading bitmap"));
        if (Image8->isEmpty())
            showNeutralMap();
        return;
    }
    m_mapFromFile = true;
    Image8->setFileName(kSearchMapFile);
    Image8->setBitmap(picture);
}

void TframeA::showNeutralMap()
{
    ++m_mapLoads; // a picture still decoding must not replace this one
    const double dpr = Image8->devicePixelRatioF();
    // In device pixels, with the same minimum of 8 by 8 that neutralMapPicture applies, so the
    // announced size and the drawn size agree. The drawing step below captures plain values and
    // not the screen, since it runs later.
    const QSize size = (Image8->size() * dpr).expandedTo(QSize(8, 8));
    Image8->setFileName(QString());
    // Drawn when it is first painted: at the start the page is still outside the window when
    // the window first paints.
    Image8->setBitmapLater(size, [size, dpr] {
        QImage picture = neutralMapPicture(size);
        // Tells how dense the image is: 600 pixels at a ratio of 2 are shown 300 wide instead of
        // twice too large.
        picture.setDevicePixelRatio(dpr);
        return picture;
    });
}

// ---------------------------------------------------------------------------------------------
// Promotion codes

void TframeA::GeneratePromo()
{
    // The new code is stored before the numbered request is set going, so the request cannot start
    // while the old code is still in place.
    newpromo = homescreen::NewPromoCode();
    numberedRequests().udpset(7);
}

void TframeA::Timer1Timer() { GeneratePromo(); }
