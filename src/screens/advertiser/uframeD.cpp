/*
 * Loads a user's ads over HTTP and shows them as blocks. LoadList sends the lines of ListRequest,
 * ParseList turns the answer into m_ads, and ShowList copies that to the shared itemlist and hands
 * the block list a callback that builds one block per index. The shared flag mycontent_refresh
 * decides whether ShowData loads again or keeps the blocks it has; mycontent_page,
 * mycontent_ranges and mycontent_all select what is asked. The add button fills workitem and
 * edititem before it opens page Q0.
 */
#include "screens/advertiser/uframeD.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "listing/blocklist.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/listedad.h"
#include "net/receivers.h"
#include "net/udmhttp.h"
#include "protocol/jsonmembers.h"
#include "screens/advertiser/mycontentkit.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

using namespace discovery;

namespace {

constexpr int kAdsPerRange = 100;
// Staff lists are read from this many ranges on (below it the list comes in one request).
constexpr int kRangesThreshold = 2;

TTapButton *barButton(QWidget *parent, const QString &name, const QString &icon)
{
    auto *b = new TTapButton(parent);
    b->setObjectName(name);
    b->setIconResource(icon);
    b->setIconFraction(0.7);
    b->setFill(QColor(0xFF, 0xFF, 0xFF));
    b->setStroke(QColor(0xC0, 0xC0, 0xC0), 1);
    b->setCornerRadius(8);
    b->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

QStringList TFrameD::ListRequest(int astart)
{
    // With fewer than two ranges the whole list is asked for: astart is not sent and mycontent_all
    // plays no part.
    if (mycontent_ranges < kRangesThreshold)
        return {QStringLiteral("z=getmyitems"), QStringLiteral("my_id=") + QString::number(profile.db_id)};
    // In all-ads mode the user id is replaced by -99. For user 57 in own-ads mode at offset 200
    // the lines are z=getmyitemssf, my_id=57 and skip=200.
    return {QStringLiteral("z=getmyitemssf"),
            QStringLiteral("my_id=") + (mycontent_all ? QStringLiteral("-99") : QString::number(profile.db_id)),
            QStringLiteral("skip=") + QString::number(astart)};
}

tItem TFrameD::ReadMyItem(const QJsonObject &o)
{
    using namespace jsonmember;
    tItem it;
    it.id = Int(o, "id");
    it.user_id = Int(o, "user_id");
    it.city_id = Int(o, "city_id");
    it.city_name = Text(o, "plaats");
    it.kind = it.vorigeKind = Int(o, "itemkind");
    // Radians times 180 and divided by pi gives degrees: 0.9 becomes about 51.57.
    it.gpslat = Float(o, "gpslat") * 180.0 / M_PI;
    it.gpslong = Float(o, "gpslong") * 180.0 / M_PI;
    it.title = Text(o, "title");
    it.subtitle = Text(o, "subtitle");
    listedad::ReadTitleStyle(o, it);
    it.dx = 0;
    it.credits = Int(o, "credits");
    it.publiceren = Int(o, "publiceren");
    it.blokkeren = Int(o, "blokkeren");
    // The end becomes a day count, which the status line and the hub compare with
    // shellclock::Now().
    it.removetime = ParseDateText(Text(o, "removetime"));
    it.startdate = ParseDateText(Text(o, "startdate"));
    it.enddate = ParseDateText(Text(o, "enddate"));
    it.freetext = Text(o, "freetext");
    it.alerttext = Text(o, "alerttext");
    it.phone = Text(o, "phone");
    it.website = Text(o, "website");
    it.email = Text(o, "email");
    it.street = Text(o, "street");
    it.promocode = Text(o, "promocode");
    it.language = Text(o, "language");
    it.MainCat_ID = Int(o, "cat_id");
    it.SubCat_ID = Int(o, "subcat_id");
    // Ten separate members are filled in one loop through their addresses. The order must follow
    // the numbering: k = 0 reads "keyword1" into the first, k = 9 reads "keyword10" into the last.
    QString *keywords[] = {&it.keyword1, &it.keyword2, &it.keyword3, &it.keyword4, &it.keyword5,
                           &it.keyword6, &it.keyword7, &it.keyword8, &it.keyword9, &it.keyword10};
    // The key's byte array lives until the end of the statement, so the pointer handed to Text is
    // valid during that call.
    for (int k = 0; k < 10; ++k)
        *keywords[k] = Text(o, QStringLiteral("keyword%1").arg(k + 1).toLatin1().constData());
    it.allowChat = Int(o, "allowchat");
    it.allowcomments = Int(o, "allowcomments");
    it.notificationtext1 = Text(o, "notificationtext1");
    it.notificationtext2 = Text(o, "notificationtext2");
    it.photo1 = Text(o, "photo1");
    it.photo2 = Text(o, "photo2");
    it.photo3 = Text(o, "photo3");
    it.extrawebsite = Text(o, "extrawebsite");
    it.extrawebsitecaption = Text(o, "extrawebsitecaption");
    it.badgenumber = Int(o, "badgenumber");
    it.badgetekst = Text(o, "badgetekst");
    it.caption1 = Text(o, "caption1");
    it.caption2 = Text(o, "caption2");
    it.caption3 = Text(o, "caption3");
    it.sm_url = Text(o, "sm_url");
    it.displayname = Text(o, "displayname");
    it.accessability = Int(o, "accessability");
    it.agenda_only = Int(o, "agenda_only");
    return it;
}

// An empty result has two meanings, which `readable` tells apart. It is written on each path, so
// it must not be null.
QList<tItem> TFrameD::ParseList(const QString &answer, bool *readable)
{
    QList<tItem> ads;
    *readable = true;
    const QString trimmed = answer.trimmed();
    // These forms mean "no ads" and leave `readable` true. "[]" has to be caught here, because an
    // array would fail the object test below.
    if (trimmed.isEmpty() || trimmed == QLatin1String("0") || trimmed == QLatin1String("[]"))
        return ads;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8());
    if (!doc.isObject()) {
        *readable = false;
        return ads;
    }
    // The member count decides how many are read: "1" to "n" without a gap.
    const QJsonObject members = doc.object();
    // With members "1", "2" and "4" the loop stops at 3 and gives two ads. An object without a
    // member "1" gives an empty, readable list.
    for (int n = 1; members.contains(QString::number(n)); ++n) {
        const QJsonValue v = members.value(QString::number(n));
        // An ad may arrive as an object or as a string that itself holds JSON. A string that
        // cannot be parsed gives an empty object, and an entry is still appended, so later ads
        // keep their positions.
        const QJsonObject ad = v.isObject() ? v.toObject() : QJsonDocument::fromJson(v.toString().toUtf8()).object();
        tItem it = ReadMyItem(ad);
        // Position in this list, from zero: member "1" gets index 0. In a later range it starts at
        // 0 again and does not include astart.
        it.index = int(ads.size());
        it.returnpage = QStringLiteral("D");
        ads.append(it);
    }
    return ads;
}

QString TFrameD::AllAdsHeader(int astart, int count)
{
    // Offsets count from zero but the header from one: offset 300 with 42 ads reads 301-342.
    return QStringLiteral("Alle vermeldingen  (%1-%2)").arg(astart + 1).arg(astart + count);
}

TFrameD::TFrameD(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    // The icon paths given to the bar buttons below can only be found once the resources are
    // registered.
    mycontent::EnsureIcons();
    setObjectName(QStringLiteral("TFrameD"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);

    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("ButtonBar"));
    auto *bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(8);
    Image2 = barButton(m_buttonBar, QStringLiteral("Image2"), QStringLiteral(":/advertiser/icons/add.svg"));
    imgBtn1 = barButton(m_buttonBar, QStringLiteral("imgBtn1"), QStringLiteral(":/advertiser/icons/promo.svg"));
    bar->addWidget(Image2, 3);
    bar->addWidget(imgBtn1, 2);
    connect(Image2, &TTapButton::tapped, this, &TFrameD::Image2Click);
    connect(imgBtn1, &TTapButton::tapped, this, &TFrameD::imgBtn1Click);
    page->addWidget(m_buttonBar);

    VertScrollBox1 = new TBlockList(this);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->stateLabel()->setObjectName(QStringLiteral("Label1"));
    m_holder = InsetHolder(this, VertScrollBox1);
    page->addWidget(m_holder, 1);
    SetLan();
}

// The registered lambda holds this page, so it must not outlive it.
TFrameD::~TFrameD() { receivers::Unregister(Receiver::D_HidePromoButton); }

void TFrameD::initFrame()
{
    astart = 0;
    VertScrollBox1->showLoading();
    // The received text is ignored. Nothing in this class shows the button again once it is
    // hidden.
    receivers::Register(Receiver::D_HidePromoButton, [this](const QString &) { imgBtn1->hide(); });
}

void TFrameD::SetLan()
{
    Label7->setText(lan(122));
    Image2->setText(lan(124));
    Image2->setAccessibleName(lan(124));
    imgBtn1->setText(lan(194));
    imgBtn1->setAccessibleName(lan(194));
    VertScrollBox1->setEmptyText(lan(155));
    VertScrollBox1->setAccessibleName(lan(122));
    // The detail page shows the managed ad itself when it is opened from here.
    detailsource = 2;
}

void TFrameD::PreShowData()
{
    // Outdated blocks make way for the loading text here, ahead of the request that ShowData
    // starts.
    if (mycontent_refresh) {
        Hidedata();
        VertScrollBox1->showLoading();
    }
    FrameResized();
}

void TFrameD::ShowData()
{
    // Undoes the pause set by LeavePage. It comes before the early return, so a list that was left
    // half built goes on when it is kept.
    VertScrollBox1->setBuildingPaused(false);
    if (!mycontent_refresh) {
        // Back from the hub: the list as it was, and the shared list the blocks' taps read.
        if (itemlist.isEmpty())
            itemlist = m_ads;
        return;
    }
    // Lowered before the load, so a failed load is not repeated on the next visit; the retry
    // offered by the failure state calls LoadList directly.
    mycontent_refresh = false;
    LoadList();
}

void TFrameD::LeavePage() { VertScrollBox1->setBuildingPaused(true); }

void TFrameD::LoadList()
{
    // Page 3 starts at offset 300. Below two ranges the value is still kept in astart, though the
    // request leaves it out.
    astart = mycontent_page * kAdsPerRange;
    VertScrollBox1->showLoading();
    // Both lists are emptied before the request, so a failure leaves no ads of an earlier load
    // behind.
    itemlist.clear();
    m_ads.clear();
    // Without an HTTP module the answer stays empty and takes the failure path below.
    const QString answer = dmhttp ? dmhttp->doHttp(ListRequest(astart)) : QString();
    bool readable = true;
    m_ads = ParseList(answer, &readable);
    if (answer.isEmpty() || !readable) {
        // No answer at all is a failed exchange, not an empty list: say so and offer to ask again.
        Log(QStringLiteral("My content: no list (") + QString::number(answer.size()) + QStringLiteral(" bytes)"));
        VertScrollBox1->showFailed(lan(1122), [this] { LoadList(); });
        return;
    }
    ShowList();
}

void TFrameD::ShowList()
{
    // Block i is built from m_ads[i], so the shared list gets the same order before the new blocks
    // are made.
    itemlist = m_ads;
    if (mycontent_all)
        Label7->setText(AllAdsHeader(astart, int(m_ads.size())));
    else
        Label7->setText(lan(122));
    VertScrollBox1->setEntries(int(m_ads.size()),
                               [this](QWidget *page, int top, int i) { return BuildBlock(page, top, i); });
}

int TFrameD::BuildBlock(QWidget *page, int top, int index) const
{
    // The entry count was handed over earlier and m_ads is emptied at the start of each load. An
    // index past the end adds no block: the unchanged position means no height was used.
    if (index >= m_ads.size())
        return top;
    const tItem &it = m_ads.at(index);
    // The status line moves the position down, and the title block starts at the returned value.
    // Team members get the short form of the title.
    top = mycontent::AddStatusLine(page, top, it, Scale());
    TdmItems *items = Items(shell());
    if (profile.is_team)
        return items->showshorttitle(page, top, 65, it, true, true, false);
    return items->showtitle(page, top, 65, it, true, true, false);
}

void TFrameD::Hidedata() { VertScrollBox1->clear(); }

void TFrameD::Image2Click()
{
    // A new ad needs a zip code, a city and an advertiser profile. If one is missing, the user
    // gets a message and workitem keeps its contents.
    if (profile.zipcode.isEmpty() || profile.city_id <= 0 || !profile.is_advertiser) {
        shell().Toast(lan(470), 2);
        return;
    }
    // Start from a reset item, so nothing of the ad handled before leaks into the new one; then
    // set the owner, the language and the starting state. Kind 0 is the free kind, and publiceren
    // 1 counts as published in the status line.
    ResetItem(workitem);
    workitem.id = 0;
    workitem.totalcredits = 0;
    workitem.credits = 0;
    workitem.kind = 0;
    workitem.vorigeKind = 0;
    workitem.blokkeren = 0;
    workitem.publiceren = 1;
    workitem.promocode.clear();
    workitem.user_id = profile.db_id;
    workitem.language = profile.language;
    // Copied once workitem is complete. The subtitle size set next applies to edititem alone.
    edititem = workitem;
    edititem.subtitle_font_size = 15;
    shell().ShowPage(QStringLiteral("Q0"), true, QStringLiteral("D"));
}

void TFrameD::imgBtn1Click() { shell().ShowPage(QStringLiteral("D2"), true, QStringLiteral("D")); }

void TFrameD::FrameResized()
{
    SizeHeaderBar(Rectangle2, Label7);
    const double sc = Scale();
    m_buttonBar->setFixedHeight(px(52));
    for (TTapButton *b : {Image2, imgBtn1})
        ui::SetScaledFont(b, 14, sc, true);
    VertScrollBox1->setScale(sc);
    // One inset serves list and bar. With an inset of 100 the bar's side margins become 108, its
    // own 8 included.
    const int inset = LandscapeInset(this);
    SetInset(m_holder, inset);
    // The buttons stand over the list, as wide as it.
    m_buttonBar->layout()->setContentsMargins(inset + 8, 6, inset + 8, 6);
}

void TFrameD::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
