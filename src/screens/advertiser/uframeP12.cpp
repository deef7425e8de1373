/*
 * Shows the gallery of one ad, as a shop window of photos to leaf through or, when
 * `gallery_editmode` is set, as a list of slots whose pictures and captions can be changed. Both
 * modes work on the shared array `etalage`: AskGallery reads the server's reply and ShowList hands
 * over to the mode's own fill. PreShowData chooses the visible widgets first, then ShowData
 * decides between a fresh load and what is already in memory. Edits only set bits in a slot's
 * `gewijzigd`; UploadContents sends the marked parts and clears the marks that succeeded.
 * ToonGewijzigd must follow each change, because it keeps the upload bar, its blinking and
 * `unsavedchanges` in step with those bits. Server posts run on the calling thread, so the page
 * stands still until they return.
 */
#include "screens/advertiser/uframeP12.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "listing/blocklist.h"
#include "listing/detailstate.h"
#include "listing/picturetarget.h"
#include "net/serverreach.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "screens/advertiser/gallerykit.h"
#include "screens/advertiser/picturecalls.h"
#include "screens/advertiser/uploadbar.h"
#include "screens/discovery/discoverykit.h"
#include "screens/screenstate.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/timage.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace discovery;

namespace {

constexpr int kBlinkMs = 500;
// Counted in QString units, not bytes. Memo1KeyUp applies it while the user types or pastes;
// CommitMemo does not check the length again.
constexpr int kMaxCaption = 290;
// Gallery pictures are 936 x 720.
constexpr double kPictureAspect = 936.0 / 720.0;
// Fetches of the gallery's pictures carry 200 + the slot.
constexpr int kPictureKindBase = 200;
// A background post of another screen ends within this time; the gallery's own posts wait for it.
constexpr int kWaitForPostMs = 5000;

const QColor kShopBackground{0x1D, 0x22, 0x2B};
const QColor kRemoveRed{0xD3, 0x2F, 0x2F};
const QColor kPlaceholderGrey{0xC0, 0xC0, 0xC0};
// One colour for both kinds of unsent work on a card: the dot on a new picture and the frame round
// a changed caption.
const QColor kChangedAmber{0xF5, 0x9E, 0x0B};

// One relay post of the gallery; an empty text when the server did not answer. A post of another
// screen that still runs is waited for, so that the gallery's own is not turned away.
QString Post(const QStringList &lines, bool *answered)
{
    *answered = false;
    // `answered` is already false here, so a call without the http module looks to the callers
    // like a server that did not answer.
    if (!dmhttp)
        return QString();
    QElapsedTimer waited;
    waited.start();
    // Polls every 10 ms and blocks the calling thread meanwhile. Once the 5000 ms are over the
    // post is tried anyway, so a caller waits for that time plus its own exchange at worst.
    while (dmhttp->httpTaskRunning() && waited.elapsed() < kWaitForPostMs)
        QThread::msleep(10);
    const QString reply = dmhttp->doHttp(lines);
    *answered = dmhttp->LastHttpOk();
    // An empty reply alone does not tell a failure from an empty answer, so callers must look at
    // `answered` as well as at the text.
    return reply;
}

// The stored placeholder for "no caption" becomes an empty text for showing and editing.
// CommitMemo does the reverse, so a slot never gets an empty `descr` from the caption field.
QString CaptionShown(const TEtalage &e) { return e.descr == gallery::EmptyCaption() ? QString() : e.descr; }

// These buttons take no keyboard focus. A tap on the arrows therefore leaves the focus on the
// page, where keyPressEvent handles the left and right keys.
TTapButton *RoundButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new TTapButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The order of building matters: BuildEditor makes the list that InsetHolder wraps, and SetLan
// comes last because it writes to widgets from both build methods. The shop window and the list
// holder both stretch; PreShowData shows one of them, which then takes the free height.
TFrameP12::TFrameP12(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameP12"));
    setFocusPolicy(Qt::StrongFocus);
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setWordWrap(true);
    Label3->setStyleSheet(QStringLiteral("color: #2F4F4F;"));
    page->addWidget(Label3);

    BuildShopWindow();
    page->addWidget(ShopWindow, 1);
    BuildEditor();
    m_listHolder = InsetHolder(this, VertScrollBox1);
    page->addWidget(m_listHolder, 1);
    page->addWidget(Memo1Panel);
    page->addWidget(Rectangle3);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kBlinkMs);
    connect(Timer1, &QTimer::timeout, this, &TFrameP12::Timer1Timer);
    SetLan();
}

// The widgets in here have no layout manager: LayoutShopWindow gives each its place, and must run
// again whenever the size, the caption or the number of photos changes.
void TFrameP12::BuildShopWindow()
{
    ShopWindow = new QWidget(this);
    ShopWindow->setObjectName(QStringLiteral("ShopWindow"));
    ShopWindow->setAutoFillBackground(true);
    QPalette palette = ShopWindow->palette();
    palette.setColor(QPalette::Window, kShopBackground);
    ShopWindow->setPalette(palette);

    ViewImage = new TImage(ShopWindow);
    ViewImage->setObjectName(QStringLiteral("ViewImage"));
    ViewImage->setWrapMode(TImage::WrapMode::Fit);
    ViewImage->setHitTest(true);
    // The filter sees press and release before the image does, which lets eventFilter keep a swipe
    // from also counting as a tap.
    ViewImage->installEventFilter(this);
    connect(ViewImage, &TImage::tapped, this, [this] {
        // `m_current` is a position in `m_shown`, not a slot number. HideData empties `m_shown`
        // without resetting `m_current`, so the upper bound has to be checked too.
        if (m_current < 0 || m_current >= m_shown.size())
            return;
        viewpicture = etalage[m_shown.at(m_current)].photo_fn;
        shell().ShowPage(QStringLiteral("W2"), true, QStringLiteral("P12"));
    });

    ViewCaption = new QLabel(ShopWindow);
    ViewCaption->setObjectName(QStringLiteral("ViewCaption"));
    ViewCaption->setTextFormat(Qt::PlainText);
    ViewCaption->setWordWrap(true);
    ViewCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ViewCaption->setStyleSheet(QStringLiteral("color: #F5F1E8;"));

    ViewCounter = new QLabel(ShopWindow);
    ViewCounter->setObjectName(QStringLiteral("ViewCounter"));
    ViewCounter->setAlignment(Qt::AlignCenter);
    ViewCounter->setStyleSheet(
        QStringLiteral("color: white; background: rgba(0, 0, 0, 120); border-radius: 10px; padding: 2px 8px;"));

    PrevButton = RoundButton(ShopWindow, QStringLiteral("PrevButton"), QStringLiteral("\u2039"));
    NextButton = RoundButton(ShopWindow, QStringLiteral("NextButton"), QStringLiteral("\u203A"));
    for (TTapButton *b : {PrevButton, NextButton}) {
        b->setFill(QColor(255, 255, 255, 200));
        b->setTextColor(kShopBackground);
    }
    connect(PrevButton, &TTapButton::tapped, this, &TFrameP12::PreviousPhoto);
    connect(NextButton, &TTapButton::tapped, this, &TFrameP12::NextPhoto);

    ThumbStrip = new QWidget(ShopWindow);
    ThumbStrip->setObjectName(QStringLiteral("ThumbStrip"));
    m_thumbMark = new QWidget(ThumbStrip);
    m_thumbMark->setObjectName(QStringLiteral("ThumbMark"));
    m_thumbMark->setStyleSheet(QStringLiteral("background: #E8B93A; border-radius: 3px;"));
    m_thumbMark->setAttribute(Qt::WA_StyledBackground);

    ViewState = new QLabel(ShopWindow);
    ViewState->setObjectName(QStringLiteral("ViewState"));
    ViewState->setTextFormat(Qt::PlainText);
    ViewState->setWordWrap(true);
    ViewState->setAlignment(Qt::AlignCenter);
    ViewState->setStyleSheet(QStringLiteral("color: #E6E9EF;"));
    ViewRetry = RoundButton(ShopWindow, QStringLiteral("ViewRetry"), QString());
    ViewRetry->setFill(QColor(0x1F, 0x5F, 0xBF));
    ViewRetry->setTextColor(Qt::white);
    connect(ViewRetry, &TTapButton::tapped, this, &TFrameP12::AskGallery);
}

void TFrameP12::BuildEditor()
{
    VertScrollBox1 = new TBlockList(this);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->stateLabel()->setObjectName(QStringLiteral("Label2"));

    Memo1Panel = new QWidget(this);
    Memo1Panel->setObjectName(QStringLiteral("Memo1Panel"));
    Memo1Panel->setAutoFillBackground(true);
    Memo1Panel->setStyleSheet(QStringLiteral("#Memo1Panel { background: white; border-top: 1px solid #C9D3E0; }"));
    auto *memoColumn = new QVBoxLayout(Memo1Panel);
    memoColumn->setContentsMargins(10, 6, 10, 6);
    memoColumn->setSpacing(4);
    auto *memoHead = new QHBoxLayout;
    Memo1Title = new QLabel(Memo1Panel);
    Memo1Title->setObjectName(QStringLiteral("Memo1Title"));
    Memo1Title->setTextFormat(Qt::PlainText);
    Memo1Title->setStyleSheet(QStringLiteral("color: #2F4F4F; font-weight: bold;"));
    memoHead->addWidget(Memo1Title, 1);
    Memo1Done = RoundButton(Memo1Panel, QStringLiteral("Memo1Done"), QString());
    Memo1Done->setFill(QColor(0x1F, 0x5F, 0xBF));
    Memo1Done->setTextColor(Qt::white);
    Memo1Done->setCornerRadius(6);
    connect(Memo1Done, &TTapButton::tapped, this, &TFrameP12::CommitMemo);
    memoHead->addWidget(Memo1Done);
    memoColumn->addLayout(memoHead);
    Memo1 = new QPlainTextEdit(Memo1Panel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // textChanged also fires when code sets the text, not just for keys. Code that fills the field
    // must block its signals, as OpenMemo and Memo1KeyUp do.
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TFrameP12::Memo1KeyUp);
    memoColumn->addWidget(Memo1);
    Memo1Panel->hide();

    Rectangle3 = uploadbar::Build(this, &Label4);
    connect(Rectangle3, &TRectangle::tapped, this, &TFrameP12::Rectangle3Tap);
}

// Resets numbering and change marks only; `photo_fn` and `descr` of each slot stay as they are.
void TFrameP12::initFrame()
{
    for (TEtalage &e : etalage) {
        e.id = 0;
        e.volgnr = 0;
        e.gewijzigd = 0;
    }
}

// Runs from the constructor and again before each show, since the page title depends on the mode
// as well as on the language.
void TFrameP12::SetLan()
{
    Label7->setText(gallery_editmode ? lan(856) : lan(860));
    Label4->setText(lan(474));
    Label3->setText(lan(863));
    Memo1Done->setText(lan(1305));
    Memo1Done->setAccessibleName(lan(1305));
    ViewRetry->setText(lan(1042));
    ViewRetry->setAccessibleName(lan(1042));
    PrevButton->setAccessibleName(lan(1311));
    NextButton->setAccessibleName(lan(1312));
    ThumbStrip->setAccessibleName(lan(1315));
    Rectangle3->setAccessibleName(lan(474));
    VertScrollBox1->setAccessibleName(lan(856));
    ShopWindow->setAccessibleName(lan(860));
    ViewImage->setAccessibleName(lan(860));
    // Slots count from 0 and names from 1: slot 4 reads as 5. With no caption open `m_editSlot` is
    // -1, which gives 0 and is raised to 1.
    Memo1->setAccessibleName(lan(1304).arg(std::max(1, m_editSlot + 1)));
}

QString TFrameP12::HelpMode() const { return gallery_editmode ? QStringLiteral("edit") : QString(); }

// ---- showing -----------------------------------------------------------------------------

void TFrameP12::PreShowData()
{
    SetLan();
    Label3->setVisible(gallery_editmode);
    Rectangle3->setVisible(gallery_editmode);
    m_listHolder->setVisible(gallery_editmode);
    ShopWindow->setVisible(!gallery_editmode);
    Memo1Panel->hide();
    // Closes the caption field without storing its text. The way to the crop editor does not lose
    // any, because Image1Tap commits an open field before it will leave the page.
    m_editSlot = -1;
    // The edit list is always emptied, since its slots may have changed on another page. A shop
    // window that needs no reload keeps its last photo on screen until ShowData fills it again.
    if (gallery_reload || gallery_editmode)
        HideData();
    LayoutFrame();
}

// Clears both modes, whichever is showing, and puts each in its loading state.
void TFrameP12::HideData()
{
    VertScrollBox1->clear();
    VertScrollBox1->showLoading();
    m_shown.clear();
    ViewImage->clearBitmap();
    ViewImage->hide();
    ViewCaption->clear();
    ViewCounter->hide();
    PrevButton->hide();
    NextButton->hide();
    qDeleteAll(m_thumbs);
    // The list must be empty before ShowViewState, which lays out the window and would otherwise
    // reach the thumbs just deleted.
    m_thumbs.clear();
    ShowViewState(lan(154), false);
}

// Three ways in. The shop window without a pending reload is filled from memory, for instance on
// return from the viewer. Edit mode with unsent changes is also filled from memory, because
// reading the gallery would replace them. Everything else asks the server, so edit mode without
// changes loads afresh on each show.
void TFrameP12::ShowData()
{
    VertScrollBox1->setBuildingPaused(false);
    // Edit mode starts the blinking again here if changes are pending, as LeavePage stopped the
    // timer. View mode takes the focus so that the arrow keys work at once.
    if (gallery_editmode)
        ToonGewijzigd();
    else
        setFocus();
    if (!gallery_reload && !gallery_editmode) {
        ShowList();
        return;
    }
    // Back from the crop editor with changes not yet sent: they stay.
    if (gallery_editmode && !gallery_reload && gallery::HasChanges()) {
        ShowList();
        return;
    }
    AskGallery();
}

// Stops the work that makes no sense for a hidden page. ShowData undoes both: it lets the list
// build again and, through ToonGewijzigd, restarts the timer when needed.
void TFrameP12::LeavePage()
{
    VertScrollBox1->setBuildingPaused(true);
    Timer1->stop();
}

void TFrameP12::AskGallery()
{
    if (gallery_editmode)
        VertScrollBox1->showLoading();
    else
        ShowViewState(lan(154), false);
    // The loading state is drawn before the exchange holds the screen.
    repaint();
    bool answered = false;
    const QString reply = Post(gallery::GalleryRequest(gallery_item_id), &answered);
    const bool readable = gallery::ReadGallery(reply);
    // A reply that arrived but cannot be read counts as a failure too, and gets the same message
    // and retry.
    m_failed = !answered || !readable;
    if (m_failed) {
        gallery_reload = true; // asked again on the next show
        if (gallery_editmode) {
            VertScrollBox1->showFailed(lan(1307), [this] { AskGallery(); });
        } else {
            ShowViewState(lan(1307), true);
            // The shop window loads by itself once the server answers, as the edit list does.
            serverreach::RetryWhenAnswering(
                this, [this] { return m_failed && !gallery_editmode && isVisible(); }, [this] { AskGallery(); });
        }
        return;
    }
    // A load that succeeded through the retry button also ends the automatic retry still waiting
    // from the earlier failure.
    serverreach::CancelRetry(this);
    gallery_reload = false;
    // The marks may differ after the read, so the upload bar and `unsavedchanges` are worked out
    // anew before the list is drawn.
    if (gallery_editmode)
        ToonGewijzigd();
    ShowList();
}

void TFrameP12::ShowList()
{
    if (gallery_editmode)
        FillEditList();
    else
        FillShopWindow();
}

// ---- view mode: the shop window ---------------------------------------------------------------

void TFrameP12::ShowViewState(const QString &text, bool retry)
{
    // An empty text hides the message, which is how FillShopWindow removes the loading state.
    // Message and button lie over the area of the photo, hence the raise.
    ViewState->setText(text);
    ViewState->setVisible(!text.isEmpty());
    ViewRetry->setVisible(retry);
    ViewState->raise();
    ViewRetry->raise();
    LayoutShopWindow();
}

// Collects the slots that have a photo, so gaps disappear for the viewer. With photos in slots 0,
// 3 and 7, `m_shown` is {0, 3, 7}: position 1 stands for slot 3, its thumb is named Thumb4 and its
// picture is fetched as kind 203. The counter still says 2 / 3.
void TFrameP12::FillShopWindow()
{
    m_shown.clear();
    for (int slot = 0; slot < gallery::kSlots; ++slot)
        if (!etalage[slot].photo_fn.isEmpty())
            m_shown.append(slot);
    qDeleteAll(m_thumbs);
    m_thumbs.clear();
    if (m_shown.isEmpty()) {
        ViewImage->hide();
        ViewCaption->clear();
        ViewCounter->hide();
        PrevButton->hide();
        NextButton->hide();
        ShowViewState(lan(1306), false);
        return;
    }
    ShowViewState(QString(), false);
    for (int k = 0; k < m_shown.size(); ++k) {
        const int slot = m_shown.at(k);
        auto *thumb = new TImage(ThumbStrip);
        thumb->setObjectName(QStringLiteral("Thumb%1").arg(slot + 1));
        thumb->setWrapMode(TImage::WrapMode::StretchNear);
        thumb->setHitTest(true);
        thumb->setAccessibleName(lan(1313).arg(k + 1).arg(m_shown.size()));
        // Captures the position in `m_shown`, not the slot, as that is what ShowPhoto expects. The
        // thumbs are rebuilt together with `m_shown`, so the two stay in line.
        connect(thumb, &TImage::tapped, this, [this, k] { ShowPhoto(k); });
        thumb->show();
        m_thumbs.append(thumb);
    }
    ViewImage->show();
    LayoutShopWindow();
    for (int k = 0; k < m_shown.size(); ++k)
        if (dmpictures)
            dmpictures->Get_picture2(kPictureKindBase + m_shown.at(k), etalage[m_shown.at(k)].photo_fn,
                                     PictureTargetOf(m_thumbs.at(k)));
    ShowPhoto(0);
}

void TFrameP12::ShowPhoto(int index)
{
    if (m_shown.isEmpty())
        return;
    // Set before the picture is asked for: CurrentPhotoTarget compares each arriving picture with
    // `m_current`. An index outside the range is pulled in, so 5 among three photos shows position
    // 2.
    m_current = std::clamp(index, 0, int(m_shown.size()) - 1);
    const TEtalage &e = etalage[m_shown.at(m_current)];
    // The old photo goes at once; otherwise it would stand above the new caption until the new
    // picture arrives.
    ViewImage->clearBitmap();
    ViewImage->setAccessibleName(lan(1313).arg(m_current + 1).arg(m_shown.size()));
    if (dmpictures)
        dmpictures->Get_picture2(kPictureKindBase + m_shown.at(m_current), e.photo_fn, CurrentPhotoTarget());
    ViewCaption->setText(CaptionShown(e));
    ViewCounter->setText(QStringLiteral("%1 / %2").arg(m_current + 1).arg(m_shown.size()));
    const bool several = m_shown.size() > 1;
    ViewCounter->setVisible(several);
    PrevButton->setVisible(several);
    NextButton->setVisible(several);
    PrevButton->setEnabled(m_current > 0);
    NextButton->setEnabled(m_current < m_shown.size() - 1);
    ThumbStrip->setVisible(several);
    LayoutShopWindow();
}

// The large picture's target. Pictures come back in the order they are ready, not asked: one of
// a photo the user has already moved past is dropped, so the picture always matches its caption.
TPictureTarget TFrameP12::CurrentPhotoTarget()
{
    TPictureTarget target = PictureTargetOf(ViewImage);
    // The original function is captured by value under the same name and called only when the kind
    // still matches. After a move from slot 2 to slot 3, a late picture of kind 202 meets a shown
    // kind of 203 and is dropped.
    target.sized = [this, sized = target.sized](int welke, QSize pictureSize) {
        if (welke == ShownPictureKind())
            sized(welke, pictureSize);
    };
    target.show = [this, show = target.show](int welke, const QString &filename, const QImage &image,
                                             QSize pictureSize) {
        // The file name is compared as well, since a slot can hold another photo after a reload
        // while its kind stays the same. The kind is tested first, which keeps the index into
        // `etalage` within the slots.
        if (welke == ShownPictureKind() && filename == etalage[welke - kPictureKindBase].photo_fn)
            show(welke, filename, image, pictureSize);
    };
    return target;
}

// The picture kind of the photo shown large (its slot's), or -1.
int TFrameP12::ShownPictureKind() const
{
    // After HideData has emptied `m_shown` this gives -1, which no fetch carries, so pictures
    // still under way are dropped.
    return m_current >= 0 && m_current < m_shown.size() ? kPictureKindBase + m_shown.at(m_current) : -1;
}

// Stops at the last photo instead of wrapping round. The test is needed although the button is
// disabled there, because swipes and arrow keys come here too.
void TFrameP12::NextPhoto()
{
    if (m_current < m_shown.size() - 1)
        ShowPhoto(m_current + 1);
}

void TFrameP12::PreviousPhoto()
{
    if (m_current > 0)
        ShowPhoto(m_current - 1);
}

// Works from the bottom up: the strip and the caption take their heights first and the photo gets
// what is left. The strip has height 0 with fewer than two photos, and the caption is held to
// about four lines so that a long one cannot push the photo away.
void TFrameP12::LayoutShopWindow()
{
    const int w = ShopWindow->width();
    const int h = ShopWindow->height();
    const int margin = px(12);
    const bool strip = m_shown.size() > 1;
    const int thumbH = strip ? px(48) : 0;
    const int thumbW = int(thumbH * kPictureAspect);
    const int stripH = strip ? thumbH + px(16) : 0;
    const QFontMetrics fm(ViewCaption->font());
    const int captionH =
        ViewCaption->text().isEmpty()
            ? px(8)
            : std::min(ViewCaption->heightForWidth(std::max(1, w - 2 * margin)), fm.lineSpacing() * 4) + px(14);
    // The photo as large as the window lets it be, in the gallery's proportions.
    const int stageW = std::max(1, w - 2 * margin);
    const int stageH = std::max(1, h - margin - captionH - stripH);
    // Starts from the full width and falls back to the full height. On a stage of 376 x 200 the
    // width asks for a height of 289, which is too much, so the height becomes 200 and the width
    // 260.
    int picW = stageW;
    int picH = int(picW / kPictureAspect);
    if (picH > stageH) {
        picH = stageH;
        picW = int(picH * kPictureAspect);
    }
    const int picX = (w - picW) / 2;
    const int picY = margin + (stageH - picH) / 2;
    ViewImage->setGeometry(picX, picY, picW, picH);
    ViewCaption->setGeometry(margin, picY + picH + px(8), w - 2 * margin, captionH);

    const int button = px(40);
    // Puts the arrows beside the photo when the side margin has room, else just inside its edge.
    // At scale 1, a photo starting at 70 gives 70 - 40 - 8 = 22; one starting at 12 gives 12 + 6 =
    // 18, on the photo. The right arrow mirrors the same inset.
    const int inset =
        std::max(px(4), picX - button - px(8)) > px(4) && picX > button + px(16) ? picX - button - px(8) : picX + px(6);
    PrevButton->setCornerRadius(button / 2.0);
    NextButton->setCornerRadius(button / 2.0);
    PrevButton->setGeometry(inset, picY + (picH - button) / 2, button, button);
    NextButton->setGeometry(w - inset - button, picY + (picH - button) / 2, button, button);
    QFont arrow = PrevButton->font();
    arrow.setPixelSize(px(26));
    PrevButton->setFont(arrow);
    NextButton->setFont(arrow);

    ViewCounter->adjustSize();
    ViewCounter->move(picX + picW - ViewCounter->width() - px(8), picY + px(8));

    // The strip of every photo, centred; the current one framed.
    const int gap = px(6);
    const int count = int(m_thumbs.size());
    // One gap is added because n thumbs need only n - 1 gaps. At scale 1 and a width of 400,
    // thumbs are 62 wide: (376 + 6) / 68 gives 5.
    const int fit = std::max(1, (w - 2 * margin + gap) / (thumbW + gap));
    const int shownThumbs = std::min(count, fit);
    const int stripW = shownThumbs * thumbW + std::max(0, shownThumbs - 1) * gap;
    ThumbStrip->setGeometry(0, h - stripH, w, stripH);
    // Keeps the current photo in the middle of the strip, except near the ends. With 10 photos and
    // room for 5, position 4 shows thumbs 2 to 6 and position 7 shows 5 to 9.
    const int first = std::clamp(m_current - shownThumbs / 2, 0, std::max(0, count - shownThumbs));
    for (int k = 0; k < count; ++k) {
        TImage *t = m_thumbs.at(k);
        const bool inView = k >= first && k < first + shownThumbs;
        t->setVisible(inView);
        const int x = (w - stripW) / 2 + (k - first) * (thumbW + gap);
        t->setGeometry(x, px(8), thumbW, thumbH);
        if (k == m_current)
            m_thumbMark->setGeometry(t->geometry().adjusted(-px(3), -px(3), px(3), px(3)));
    }
    m_thumbMark->setVisible(count > 1);
    // The mark is slightly larger than the thumb and lies beneath it, so only its rim shows as a
    // frame.
    m_thumbMark->lower();

    ViewState->setGeometry(margin, h / 2 - px(60), w - 2 * margin, px(80));
    ui::SetScaledFont(ViewState, 15, Scale());
    ui::SetScaledFont(ViewRetry, 14, Scale(), true);
    ViewRetry->setCornerRadius(px(6));
    ViewRetry->setGeometry((w - px(140)) / 2, h / 2 + px(30), px(140), px(38));
}

bool TFrameP12::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ViewImage) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A swipe moves to the neighbour; a tap (handed on) opens the viewer.
            const int dx = static_cast<QMouseEvent *>(event)->position().toPoint().x() - m_pressAt.x();
            // Only the sideways distance from the press counts. At scale 1, a move of 60 to the
            // left shows the next photo, while 40 or less is left to the image as a possible tap.
            if (std::abs(dx) > px(40)) {
                if (dx < 0)
                    NextPhoto();
                else
                    PreviousPhoto();
                // The image does not get this release, so a swipe does not open the viewer as
                // well. That holds at the first and last photo too, where nothing moves.
                return true;
            }
        }
    }
    return TPageFrame::eventFilter(watched, event);
}

void TFrameP12::keyPressEvent(QKeyEvent *e)
{
    // In edit mode the arrow keys go on to the base class.
    if (!gallery_editmode && e->key() == Qt::Key_Right) {
        NextPhoto();
        return;
    }
    if (!gallery_editmode && e->key() == Qt::Key_Left) {
        PreviousPhoto();
        return;
    }
    TPageFrame::keyPressEvent(e);
}

// ---- edit mode: the ten slots ----------------------------------------------------------------

// Two slots side by side where a card of a phone's width fits twice.
int TFrameP12::Columns() const { return VertScrollBox1->viewport()->width() >= px(560) ? 2 : 1; }

// Fixes the number of columns for this fill; BuildSlotRow reads `m_columns` and not the current
// width, so that all rows agree on which slots they hold. The row count is rounded up: ten slots
// make 5 rows in two columns and 10 in one.
void TFrameP12::FillEditList()
{
    m_columns = Columns();
    const int rows = (gallery::kSlots + m_columns - 1) / m_columns;
    VertScrollBox1->setEntries(rows, [this](QWidget *page, int top, int row) { return BuildSlotRow(page, top, row); });
}

// The slots change rows when the number of columns does (the window turned or resized): the
// slot the user was at stays in view instead of the list starting again at slot 1. The list is
// filled once the window has its new size; the slot is taken now, from the rows still shown.
void TFrameP12::RefillForColumns()
{
    // `m_refillSlot` is also the sign that a refill is queued. Further resizes before it runs are
    // ignored, which keeps the slot noted at the first one.
    if (m_refillSlot >= 0)
        return;
    m_refillSlot = std::clamp(SlotInView(), 0, gallery::kSlots - 1);
    QTimer::singleShot(0, this, [this] {
        // Cleared before the checks below, so that a refill given up here does not block the next
        // one. The column count is compared again because the window may be back at its old width
        // by now.
        const int slot = std::exchange(m_refillSlot, -1);
        if (!gallery_editmode || VertScrollBox1->state() != TBlockList::State::Blocks || Columns() == m_columns)
            return;
        FillEditList();
        // The row is worked out with the new column count: slot 7 is in row 7 of one column, but
        // in row 3 of two.
        VertScrollBox1->setPosition({slot / m_columns, 0});
    });
}

// The slot whose caption is being written, else the first one at the top of the view. (While the
// window changes size the view's own size is not to be trusted yet; its position is.)
int TFrameP12::SlotInView() const
{
    if (m_editSlot >= 0)
        return m_editSlot;
    // The position counts rows, so it is turned into a slot with the old column count. Row 2 of
    // two columns gives slot 4; if that row is 300 high and scrolled by 200, the answer is slot 6.
    // Past the last row this can exceed the slots, and RefillForColumns clamps it.
    const TBlockList::Position where = VertScrollBox1->position();
    int slot = where.index * m_columns;
    // A row mostly scrolled out of the view hands over to the next one.
    if (QWidget *row = VertScrollBox1->block(where.index); row && where.offset > row->height() / 2)
        slot += m_columns;
    return slot;
}

// Returns the bottom edge of the row, taken from its tallest card, as captions make cards differ
// in height. Half a gap above and half below add up to one full gap between rows.
int TFrameP12::BuildSlotRow(QWidget *page, int top, int row)
{
    // The list learns its width after the first blocks: a change of columns fills it again.
    if (Columns() != m_columns)
        RefillForColumns();
    const int margin = px(10);
    const int gap = px(10);
    // At scale 1 a page 600 wide with two columns gives (600 - 20 - 10) / 2 = 285 per card; the
    // second starts at 305 and ends at 590, leaving the same margin as on the left.
    const int width = (page->width() - 2 * margin - (m_columns - 1) * gap) / m_columns;
    int bottom = top;
    for (int c = 0; c < m_columns; ++c) {
        const int slot = row * m_columns + c;
        if (slot >= gallery::kSlots)
            break;
        QWidget *card = BuildSlotCard(page, slot, margin + c * (width + gap), top + gap / 2, width);
        bottom = std::max(bottom, card->y() + card->height());
    }
    return bottom + gap / 2;
}

// Builds one card from the slot's present state and does not follow later changes: whoever alters
// `etalage` must call RefreshSlots to have it drawn again. Heights are worked out from top to
// bottom, since the caption's depends on its text, and the card's own geometry is set last.
QWidget *TFrameP12::BuildSlotCard(QWidget *page, int slot, int left, int top, int width)
{
    const TEtalage &e = etalage[slot];
    const int number = slot + 1;
    const int pad = px(10);
    auto *card = new TRectangle(page);
    card->setObjectName(QStringLiteral("Slot%1").arg(number));
    card->setFill(Qt::white);
    card->setStroke(QColor(0xC9, 0xD3, 0xE0), 1);
    card->setCornerRadius(px(8));
    card->setHitTest(true); // else the card would pass taps meant for its buttons through
    card->setAccessibleName(lan(1300).arg(number));

    QFont font = card->font();
    font.setPixelSize(px(14));
    auto *title = new QLabel(lan(1300).arg(number), card);
    title->setObjectName(QStringLiteral("SlotTitle%1").arg(number));
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: #2F4F4F; font-weight: bold;"));
    title->setGeometry(pad, px(6), width / 2, px(34));

    const bool shows = gallery::ShowsPhoto(slot);
    // A slot marked for deletion that shows no photo gets its own hint and colour, so it can be
    // told from one that is simply empty.
    const bool removing = e.gewijzigd & gallery::kDeletePicture;
    if (shows) {
        auto *remove = RoundButton(card, QStringLiteral("RemoveButton%1").arg(number), lan(1302));
        remove->setAccessibleName(lan(1302) + QStringLiteral(" ") + QString::number(number));
        remove->setTextColor(kRemoveRed);
        remove->setStroke(kRemoveRed, 1);
        remove->setCornerRadius(px(6));
        remove->setFont(font);
        // Large enough for a finger, as the other buttons of the page.
        const int rw = std::max(remove->fontMetrics().horizontalAdvance(lan(1302)) + px(24), px(80));
        remove->setGeometry(width - pad - rw, px(6), rw, px(34));
        connect(remove, &TTapButton::tapped, this, [this, slot] { RemoveTap(slot); });
    }

    // The picture in the gallery's proportions, not wider than a phone's screen.
    const int imageW = std::min(width - 2 * pad, px(400));
    const int kImageTop = px(46); // under the title row
    const int imageH = int(imageW / kPictureAspect);
    auto *holder = new QWidget(card);
    holder->setObjectName(QStringLiteral("ImageHolder%1").arg(number));
    holder->setAutoFillBackground(true);
    QPalette grey = holder->palette();
    grey.setColor(QPalette::Window, kPlaceholderGrey);
    holder->setPalette(grey);
    holder->setGeometry((width - imageW) / 2, kImageTop, imageW, imageH);
    auto *image = new TImage(holder);
    image->setObjectName(QStringLiteral("Image%1").arg(number));
    image->setWrapMode(TImage::WrapMode::StretchNear);
    image->setHitTest(true);
    image->setGeometry(0, 0, imageW, imageH);
    image->setAccessibleName(lan(1300).arg(number));
    connect(image, &TImage::tapped, this, [this, slot] { Image1Tap(slot); });
    if (shows && dmpictures)
        dmpictures->Get_picture2(kPictureKindBase + slot, e.photo_fn, PictureTargetOf(image));
    if (!shows) {
        auto *hint = new QLabel(removing ? lan(1303) : lan(1301), holder);
        hint->setObjectName(QStringLiteral("ImageHint%1").arg(number));
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(removing ? QStringLiteral("color: #B71C1C;") : QStringLiteral("color: #37474F;"));
        // The hint covers the whole image; without this it would swallow the tap that opens the
        // crop editor.
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        hint->setFont(font);
        hint->setGeometry(px(12), 0, imageW - px(24), imageH);
    }
    if (e.gewijzigd & gallery::kNewPicture) {
        auto *mark = new QLabel(holder);
        mark->setObjectName(QStringLiteral("NewMark%1").arg(number));
        mark->setStyleSheet(
            QStringLiteral("background: %1; border-radius: %2px;").arg(kChangedAmber.name()).arg(px(6)));
        mark->setGeometry(imageW - px(18), px(6), px(12), px(12));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The caption: a tap edits it. A changed one is framed until it is uploaded.
    const bool changed = e.gewijzigd & gallery::kCaptionChanged;
    auto *box = new TRectangle(card);
    box->setObjectName(QStringLiteral("CaptionBox%1").arg(number));
    box->setFill(QColor(0xF4, 0xF7, 0xFB));
    box->setStroke(changed ? kChangedAmber : QColor(0xDD, 0xE3, 0xEA), changed ? 2 : 1);
    box->setCornerRadius(px(6));
    box->setHitTest(true);
    box->setAccessibleName(lan(1304).arg(number));
    connect(box, &TRectangle::tapped, this, [this, slot] { caption1Tap(slot); });
    // An empty caption says how to write one instead of showing a lone dash.
    const bool empty = CaptionShown(e).isEmpty();
    auto *caption = new QLabel(empty ? lan(1316) : e.descr, box);
    caption->setObjectName(QStringLiteral("caption%1").arg(number));
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setStyleSheet(empty ? QStringLiteral("color: #6B7280; font-style: italic;")
                                 : QStringLiteral("color: #202028;"));
    caption->setFont(font);
    const int captionW = width - 2 * pad;
    // At least one line high, whatever the label reports for its text.
    const int textH = std::max(caption->heightForWidth(captionW - px(16)), caption->fontMetrics().lineSpacing());
    const int boxTop = kImageTop + imageH + px(8);
    box->setGeometry(pad, boxTop, captionW, textH + px(14));
    caption->setGeometry(px(8), px(7), captionW - px(16), textH);

    card->setGeometry(left, top, width, boxTop + box->height() + pad);
    // Needed because Qt does not show a child by itself when it is added to a parent that is
    // already visible.
    card->show();
    return card;
}

// Redraws the slots after the event that asked for it: the tapped control is one of them.
void TFrameP12::RefreshSlots()
{
    // Several requests within one event lead to a single rebuild. Removing a photo while a caption
    // is open asks twice, once from CommitMemo and once from RemoveTap.
    if (!gallery_editmode || m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        if (!gallery_editmode || VertScrollBox1->state() != TBlockList::State::Blocks)
            return;
        // The rebuild makes the cards anew, so the place is noted before it and set again after
        // it.
        const TBlockList::Position where = VertScrollBox1->position();
        VertScrollBox1->rebuild();
        VertScrollBox1->setPosition(where);
    });
}

void TFrameP12::Image1Tap(int slot)
{
    // With a caption open, a tap on a picture only finishes the caption; a second tap opens the
    // crop editor.
    if (m_editSlot >= 0) {
        CommitMemo();
        return;
    }
    // Tells the crop editor which slot it works for, so it must be set before the page changes:
    // slot 3 gives 103. This count is separate from the 200 + slot used for fetches.
    picturetarget = 100 + slot;
    shell().ShowPage(QStringLiteral("M2A1"), true, QStringLiteral("P12"));
}

void TFrameP12::RemoveTap(int slot)
{
    // Commits first, so that the open text is not written into a slot after it has been marked as
    // deleted.
    if (m_editSlot >= 0)
        CommitMemo();
    gallery::MarkDeleted(slot);
    RefreshSlots();
    ToonGewijzigd();
}

void TFrameP12::caption1Tap(int slot)
{
    // Noted before CommitMemo, which resets `m_editSlot`. A tap on the caption being edited
    // therefore closes it, while a tap on another one stores the first and opens the second.
    const bool same = slot == m_editSlot;
    if (m_editSlot >= 0)
        CommitMemo();
    if (!same)
        OpenMemo(slot);
}

void TFrameP12::OpenMemo(int slot)
{
    m_editSlot = slot;
    Memo1Title->setText(lan(1304).arg(slot + 1));
    Memo1->setAccessibleName(lan(1304).arg(slot + 1));
    // Filling the field is not an edit: without the blocker, textChanged would run Memo1KeyUp in
    // the middle of opening.
    const QSignalBlocker quiet(Memo1);
    Memo1->setPlainText(CaptionShown(etalage[slot]));
    Memo1Panel->show();
    Memo1->setFocus();
    Memo1->moveCursor(QTextCursor::End);
    LayoutFrame();
}

// Runs on every change of the text, pastes included. A paste that makes 300 characters is cut to
// the first 290; the blocker keeps that correction from calling this method again. ToonGewijzigd
// then counts the text as pending before it is stored.
void TFrameP12::Memo1KeyUp()
{
    const QString text = Memo1->toPlainText();
    if (text.size() > kMaxCaption) {
        const QSignalBlocker quiet(Memo1);
        Memo1->setPlainText(text.left(kMaxCaption));
        Memo1->moveCursor(QTextCursor::End);
    }
    ToonGewijzigd();
}

// Does nothing when no caption is open, so callers need not check. The text is tidied and an empty
// one becomes the placeholder, so opening and closing an uncaptioned slot marks no change.
void TFrameP12::CommitMemo()
{
    if (m_editSlot < 0)
        return;
    const int slot = m_editSlot;
    // Reset before ToonGewijzigd runs, which would otherwise still compare the closed field with
    // the slot.
    m_editSlot = -1;
    QString text = TidyText(Memo1->toPlainText());
    if (text.isEmpty())
        text = gallery::EmptyCaption();
    TEtalage &e = etalage[slot];
    if (text != e.descr) {
        e.descr = text;
        e.gewijzigd |= gallery::kCaptionChanged;
    }
    Memo1Panel->hide();
    RefreshSlots();
    ToonGewijzigd();
}

// Decides whether anything is waiting to be sent and sets everything that depends on it. Text
// still in the caption field counts too, compared in the form CommitMemo would store, so the bar
// is armed while the user is typing.
void TFrameP12::ToonGewijzigd()
{
    bool pending = gallery::HasChanges();
    if (!pending && m_editSlot >= 0) {
        QString text = TidyText(Memo1->toPlainText());
        pending = (text.isEmpty() ? gallery::EmptyCaption() : text) != etalage[m_editSlot].descr;
    }
    m_kanuploaden = pending;
    uploadbar::Arm(Rectangle3, pending);
    // Starting a running QTimer begins its interval again. Without the check, keys pressed faster
    // than every 500 ms would keep the label from blinking.
    if (pending && !Timer1->isActive())
        Timer1->start();
    if (!pending) {
        Timer1->stop();
        m_blinkDark = false;
    }
    uploadbar::SetInk(Label4, pending, m_blinkDark);
    // `unsavedchanges` is shared with other code, so view mode leaves it alone.
    if (gallery_editmode)
        unsavedchanges = pending ? 1 : 0;
}

void TFrameP12::Timer1Timer()
{
    // Ticks while another page is current change nothing, so the blink phase stays as it was.
    if (currentpage != QLatin1String("P12"))
        return;
    m_blinkDark = !m_blinkDark;
    uploadbar::SetInk(Label4, m_kanuploaden, m_blinkDark);
}

void TFrameP12::Rectangle3Tap()
{
    // Comes before the test because storing an open caption also refreshes `m_kanuploaden`.
    CommitMemo();
    if (!m_kanuploaden)
        return;
    UploadContents();
}

// Goes through the slots in order and handles deletion, new picture and caption for each.
// `pictureErrors` counts over all slots: after one picture error no further new picture or caption
// is sent. If new pictures wait in slots 2 and 5 and slot 2 fails, slot 5 stays marked for the
// next try. A caption error does not hold up the rest.
void TFrameP12::UploadContents()
{
    CommitMemo();
    shell().Toast(lan(188) + QStringLiteral("..."), 2);
    repaint();
    int pictureErrors = 0;
    int captionErrors = 0;
    for (int slot = 0; slot < gallery::kSlots; ++slot) {
        TEtalage &e = etalage[slot];
        const int welke = gallery::PictureNumber(slot);
        if (e.gewijzigd & gallery::kDeletePicture) {
            // A slot whose picture was only prepared here has nothing on the server to drop.
            const QString onServer = gallery::ServerName(slot);
            if (!onServer.isEmpty()) {
                Log(QStringLiteral("foto wissen ") + onServer);
                // The result is added to the error count, so DeletePicture has to give 0 on
                // success.
                pictureErrors += DeletePicture(welke, onServer);
            }
            if (pictureErrors == 0)
                gallery::Deleted(slot);
        }
        if ((e.gewijzigd & gallery::kNewPicture) && pictureErrors == 0) {
            Log(QStringLiteral("ga uploaden foto ") + e.photo_fn);
            // A result of 0 or 1 counts as sent. The reload asked for here makes the end of the
            // method read the gallery again; an upload of captions alone does not need it.
            if (SavePicture(welke, e.photo_fn) < 2) {
                gallery_reload = true;
                gallery::Uploaded(slot);
            } else {
                ++pictureErrors;
            }
        }
        // Each caption waits for the server's word; one that did not arrive stays marked.
        if ((e.gewijzigd & gallery::kCaptionChanged) && pictureErrors == 0) {
            bool answered = false;
            const QString reply = Post(gallery::CaptionRequest(gallery_item_id, slot, e.descr), &answered);
            // Both conditions are needed: the server answered, and its trimmed reply is exactly 1.
            // Only the caption bit is cleared; the others keep their state.
            if (answered && reply.trimmed() == QLatin1String("1"))
                e.gewijzigd &= ~gallery::kCaptionChanged;
            else
                ++captionErrors;
        }
    }
    // Runs before the report and any reload, so the bar already shows whether something is left to
    // send.
    ToonGewijzigd();
    Report(pictureErrors, captionErrors);
    if (pictureErrors == 0 && captionErrors == 0 && gallery_reload) {
        // The gallery is read again as the server holds it; the slots just uploaded stay in view.
        const TBlockList::Position place = VertScrollBox1->position();
        AskGallery();
        VertScrollBox1->setPosition(place);
        return;
    }
    // What did not arrive stays marked for another try, also past a trip to the crop editor, which
    // a reload would undo; the slots already hold the names the server gave.
    gallery_reload = false;
    ShowList();
}

int TFrameP12::SavePicture(int welke, const QString &file)
{
    return picturecalls::Save(shell(), gallery_item_id, welke, file);
}

int TFrameP12::DeletePicture(int welke, const QString &file)
{
    return picturecalls::Delete(shell(), gallery_item_id, welke, file);
}

// Shows one message only, and picture errors come first: with one picture error and two failed
// captions, just the picture message appears. The count given in the caption message is the number
// of failed captions.
void TFrameP12::Report(int pictureErrors, int captionErrors)
{
    if (pictureErrors > 0)
        shell().Toast(lan(1308), 3);
    else if (captionErrors > 0)
        shell().Toast(lan(1309).arg(captionErrors), 3);
    else
        shell().Toast(lan(1310), 2);
}

// ---- layout ------------------------------------------------------------------------------

void TFrameP12::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    LayoutFrame();
}

// Sets all sizes that depend on the scale, so it runs on every resize, before each show and when
// the caption field opens.
void TFrameP12::LayoutFrame()
{
    const int inset = LandscapeInset(this);
    Label3->setContentsMargins(px(10) + inset, px(6), px(10) + inset, px(4));
    Memo1Panel->layout()->setContentsMargins(px(10) + inset, px(6), px(10) + inset, px(6));
    QFont font = Label3->font();
    font.setPixelSize(px(13));
    Label3->setFont(font);
    ui::SetScaledFont(Label4, 16, Scale(), true);
    Rectangle3->setFixedHeight(px(46));
    Memo1->setFixedHeight(px(72));
    QFont memoFont = Memo1->font();
    memoFont.setPixelSize(px(14));
    Memo1->setFont(memoFont);
    Memo1Title->setFont(memoFont);
    Memo1Done->setFont(memoFont);
    Memo1Done->setFixedSize(px(80), px(34));
    SetInset(m_listHolder, inset);
    QFont captionFont = ViewCaption->font();
    captionFont.setPixelSize(px(16));
    ViewCaption->setFont(captionFont);
    // Must follow the caption's font, as LayoutShopWindow measures the caption text with it to
    // find the height left for the photo.
    LayoutShopWindow();
    // Only a list that already shows its blocks needs refilling; one still loading takes the right
    // number of columns when FillEditList runs.
    if (gallery_editmode && VertScrollBox1->state() == TBlockList::State::Blocks && Columns() != m_columns)
        RefillForColumns();
}
