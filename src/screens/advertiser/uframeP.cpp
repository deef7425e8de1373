#include "screens/advertiser/uframeP.h"

#include "common/shellstate.h"
#include "common/uLanguage.h"
#include "listing/blockparts.h"
#include "listing/blockstack.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/itemupload.h"
#include "net/requestglobals.h"
#include "net/udmhttp.h"
#include "screens/advertiser/picturecalls.h"
#include "screens/advertiser/uploadbar.h"
#include "screens/advertiser/uploadrefusal.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

using namespace discovery;

namespace {

constexpr int kBlinkMs = 500;
constexpr int kPictureFailureSeconds = 3;

TFrameP::ContentPost &contentPost()
{
    static TFrameP::ContentPost post;
    return post;
}

// The pictures of an ad as the piece editor uploads them: the picture number, the field that
// names the picture and the file the picture editors leave in the data folder.
struct Picture {
    int welke;
    QString tItem::*field;
    const char *localFile;
    bool photo; // an emptied photo is deleted on the server
};
const Picture kPictures[] = {
    {1, &tItem::fn_logo, "alogo.png", false},  {2, &tItem::title_picture_fn, "abanner.png", false},
    {11, &tItem::photo1, "aphoto1.png", true}, {12, &tItem::photo2, "aphoto2.png", true},
    {13, &tItem::photo3, "aphoto3.png", true},
};

auto ContentOf(const tItem &i)
{
    return std::tie(i.title, i.subtitle, i.title_is_picture, i.title_picture_fn, i.gpslat, i.gpslong, i.title_font_name,
                    i.title_font_size, i.title_font_color, i.title_bg_color, i.title_style, i.fn_logo, i.street,
                    i.phone, i.website, i.photo1, i.photo2, i.photo3, i.email, i.alerttext, i.freetext,
                    i.freetext_font_size, i.freetext_font_style, i.freetext_font_color, i.freetext_bg_color,
                    i.freetext_font_name, i.startdate, i.enddate, i.subtitle_font_size, i.subtitle_font_style,
                    i.subtitle_font_color, i.subtitle_font_name, i.extrawebsite, i.extrawebsitecaption, i.caption1,
                    i.caption2, i.caption3, i.accessability, i.sm_url);
}

} // namespace

bool TFrameP::SameContent(const tItem &a, const tItem &b) { return ContentOf(a) == ContentOf(b); }

void TFrameP::SetContentPostForTest(ContentPost post) { contentPost() = std::move(post); }

TFrameP::TFrameP(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameP"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("Label1"), &HeaderRect, &Label1);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    blockparts::setLabelColor(Label2, ui::kMutedInk);
    page->addWidget(Label2);

    VertScrollBox1 = KineticScrollArea(this, QStringLiteral("VertScrollBox1"));
    VertScrollBox1->setWidgetResizable(false);
    VertScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollContent = new QWidget;
    ScrollContent->setObjectName(QStringLiteral("ScrollContent"));
    VertScrollBox1->setWidget(ScrollContent);
    m_stack = new TBlockStack(ScrollContent);
    m_holder = InsetHolder(this, VertScrollBox1);
    page->addWidget(m_holder, 1);

    Rectangle3 = uploadbar::Build(this, &Label4);
    connect(Rectangle3, &TRectangle::tapped, this, &TFrameP::Rectangle3Tap);
    page->addWidget(Rectangle3);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kBlinkMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFrameP::Timer1Timer);
    SetLabelInk(false);
    LayoutFrame();
}

void TFrameP::initFrame() { kanuploaden = false; }

void TFrameP::SetLan()
{
    Label1->setText(lan(472));
    Label2->setText(lan(492));
    Label4->setText(lan(474));
    Rectangle3->setAccessibleName(lan(474));
    VertScrollBox1->setAccessibleName(lan(1389));
}

void TFrameP::PreShowData()
{
    kanuploaden = false;
    HideData();
    LayoutFrame();
}

void TFrameP::HideData()
{
    m_stack->clear();
    qDeleteAll(ScrollContent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_builtWidth = 0;
}

void TFrameP::ShowData()
{
    BuildBlocks();
    Compare();
}

// ---- the pieces --------------------------------------------------------------------------

int TFrameP::ContentWidth() const { return std::max(1, VertScrollBox1->viewport()->width()); }

void TFrameP::BuildBlocks()
{
    TdmItems *items = Items(shell());
    const int scroll = VertScrollBox1->verticalScrollBar()->value();
    HideData();
    const int w = ContentWidth();
    ScrollContent->resize(w, ScrollContent->height());
    QWidget *c = ScrollContent;
    const tItem &item = pieceitem;
    int y = items->showAdHead(c, 5, item);
    y = items->showExtraWebsiteCaptionOnly(c, y, 40, item);
    y = items->showExtraWebsiteURLOnly(c, y, 40, item);
    y = items->showPhotosWithCaptions(c, y, item);
    y = items->addEmptySpace(c, y, 245);
    ScrollContent->resize(w, y);
    m_builtWidth = w;
    NameBlocks();

    // A photo that arrives later changes its block's height; the blocks under it follow.
    m_stack->stackBuiltPage();
    VertScrollBox1->verticalScrollBar()->setValue(scroll);
}

// Every piece is a tap target; a screen reader says what it holds, or which piece it is.
void TFrameP::NameBlocks()
{
    for (auto *block : ScrollContent->findChildren<TRectangle *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!block->hitTest() || !block->accessibleName().trimmed().isEmpty())
            continue;
        const auto *label = block->findChild<QLabel *>(QStringLiteral("TextLabel"));
        block->setAccessibleName(label && !label->text().trimmed().isEmpty() ? label->text() : lan(221));
    }
}

// ---- the upload bar ------------------------------------------------------------------------

void TFrameP::Compare()
{
    kanuploaden = !SameContent(pieceitem, selecteditem);
    uploadbar::Arm(Rectangle3, kanuploaden);
    unsavedchanges = kanuploaden ? 1 : 0;
    if (kanuploaden) {
        if (!Timer1->isActive())
            Timer1->start();
    } else {
        Timer1->stop();
        SetLabelInk(false);
    }
}

void TFrameP::SetLabelInk(bool black)
{
    m_inkBlack = black;
    uploadbar::SetInk(Label4, kanuploaden, black);
}

void TFrameP::Timer1Timer()
{
    Timer1->stop();
    SetLabelInk(kanuploaden && !m_inkBlack);
    if (kanuploaden && currentpage == QLatin1String("P"))
        Timer1->start();
}

void TFrameP::Rectangle3Tap()
{
    if (!kanuploaden)
        return;
    UploadContents();
    mycontent_refresh = true;
}

// ---- uploading -----------------------------------------------------------------------------

QList<int> TFrameP::updateImages()
{
    QList<int> failed;
    for (const Picture &picture : kPictures) {
        const QString edited = pieceitem.*picture.field;
        const QString stored = selecteditem.*picture.field;
        if (edited == stored)
            continue;
        bool done = false;
        if (picture.photo && edited.isEmpty()) {
            // The photo was removed: the server drops the one it holds, named as it named it. The
            // content that follows stores the ad without it.
            done = picturecalls::Delete(shell(), pieceitem.id, picture.welke, stored) == 0;
        } else if (QFile::exists(datadir + QLatin1String(picture.localFile))) {
            // A picture the editors prepared; the window stores the server's name in both copies.
            done = picturecalls::Save(shell(), pieceitem.id, picture.welke, edited) < 2;
        } else {
            Log(QStringLiteral("P: no prepared file %1 for picture %2")
                    .arg(QLatin1String(picture.localFile))
                    .arg(picture.welke));
        }
        if (done)
            AdChanged();
        else
            failed.append(picture.welke);
    }
    if (!failed.isEmpty())
        shell().Toast(lan(1308), kPictureFailureSeconds);
    return failed;
}

QString TFrameP::PostContent()
{
    const QStringList lines = itemupload::ContentLines(pieceitem);
    if (contentPost())
        return contentPost()(lines);
    return dmhttp ? dmhttp->doHttp(lines) : QString();
}

void TFrameP::UploadContents()
{
    const QList<int> failed = updateImages();
    // What the stored ad is once the content is taken: the working copy, but a picture that did
    // not reach the server keeps its stored name, so that the next upload tries it again.
    tItem stored = pieceitem;
    for (const Picture &picture : kPictures)
        if (failed.contains(picture.welke))
            stored.*picture.field = selecteditem.*picture.field;
    const QString photos = failed.isEmpty() ? QString() : QLatin1Char('\n') + lan(1308);
    const int seconds = failed.isEmpty() ? 2 : kPictureFailureSeconds;
    if (SameContent(stored, selecteditem)) {
        // Nothing but pictures changed, and they are up (or said to have failed).
        if (failed.isEmpty())
            shell().Toast(lan(191), 2);
        Finish(stored);
        return;
    }
    shell().AniAan(1);
    const QString reply = PostContent().trimmed();
    shell().AniAan(-1);
    if (reply != QLatin1String("1")) {
        // Nothing is reset: the user may put it right and upload again.
        Log(QStringLiteral("ad content not stored: ") + reply.left(80));
        const QString field = uploadrefusal::FieldText(reply);
        shell().Toast(lan(192) + (field.isEmpty() ? QString() : QLatin1Char('\n') + field) + photos, seconds);
        BuildBlocks();
        Compare();
        return;
    }
    shell().Toast(lan(191) + photos, seconds);
    AdChanged();
    Finish(stored);
}

// The lists and the detail page show the ad anew.
void TFrameP::AdChanged()
{
    mycontent_refresh = true;
    searchfor.mustrefresh_items = true;
    searchfor.mustrefresh_item = true;
}

void TFrameP::Finish(const tItem &stored)
{
    selecteditem = stored;
    // The pieces show the names the server gave, and the bar what is left to upload.
    BuildBlocks();
    Compare();
}

// ---- layout --------------------------------------------------------------------------------

void TFrameP::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    LayoutFrame();
    // Blocks are laid out for one width: they are built again for another.
    if (m_builtWidth > 0 && ContentWidth() != m_builtWidth && currentpage == QLatin1String("P"))
        BuildBlocks();
}

void TFrameP::LayoutFrame()
{
    const double sc = Scale();
    SizeHeaderBar(HeaderRect, Label1);
    SetInset(m_holder, LandscapeInset(this));
    const int inset = LandscapeInset(this);
    Label2->setContentsMargins(px(10) + inset, px(6), px(10) + inset, px(4));
    ui::SetScaledFont(Label2, 13, sc);
    ui::SetScaledFont(Label4, 16, sc, true);
    Rectangle3->setFixedHeight(px(46));
}
