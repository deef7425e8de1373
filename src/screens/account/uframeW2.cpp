#include "screens/account/uframeW2.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "listing/detailstate.h"
#include "protocol/pictures.h"
#include "ui/shell.h"
#include "ui/timage.h"
#include "ui/uistyle.h"

#include <QApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Zoomed in, the picture is at most this many times its fitted size, or twice its own pixels
// where that is more (a large photo on a small page).
constexpr double kMaxZoom = 8.0;
constexpr double kMaxPixelScale = 2.0;
// One notch of the wheel and one press of + or - zoom by this factor.
constexpr double kWheelStep = 1.25;
constexpr double kKeyStep = 1.25;
// An arrow key moves the picture by this part of the page.
constexpr double kArrowPart = 1.0 / 8;
// Two taps this close together (in design units) are a double tap.
constexpr double kDoubleTapReach = 40;
// Pictures larger than this a side are decoded at this size: enough for any zoom, and a picture
// of many megapixels never fills the memory.
constexpr int kMaxDecodedSide = 4096;

const QColor kPageBlack{0, 0, 0};
const QColor kQuietGrey{0xB8, 0xBE, 0xC6};

// Along one side of the page: a picture longer than the page moves until its edge meets the
// page's edge, so no black opens at that edge; a shorter one stays in the middle.
double ClampAlong(double position, double length, double page)
{
    if (length <= page)
        return (page - length) / 2;
    return std::clamp(position, page - length, 0.0);
}

// The picture the viewer shows, decoded as the file says it is turned; a null image, with the
// reason in `why`, when the name is not a plain file name or the file is missing or unreadable.
QImage LoadPicture(const QString &name, QString *why)
{
    if (name.isEmpty()) {
        *why = QStringLiteral("no picture named");
        return {};
    }
    if (!IsPlainFileName(name) || datadir.isEmpty()) {
        *why = QStringLiteral("picture name refused: ") + name.left(120);
        return {};
    }
    QImageReader reader(datadir + name);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.width() > kMaxDecodedSide || size.height() > kMaxDecodedSide) {
        // A long thin strip keeps at least one row or column: a side rounded to none reads nothing.
        const QSize scaled = size.scaled(kMaxDecodedSide, kMaxDecodedSide, Qt::KeepAspectRatio);
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        *why = name + QStringLiteral(": ") + reader.errorString();
        return {};
    }
    return picture;
}

} // namespace

TFrameW2::TFrameW2(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameW2"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPageBlack);
    setPalette(palette);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);

    // Touches and clicks pass through the picture to the page, so a gesture works wherever it
    // starts, on the picture or on the black around it.
    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setWrapMode(TImage::WrapMode::Stretch); // its geometry keeps the proportions

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette quiet = Label1->palette();
    quiet.setColor(QPalette::WindowText, kQuietGrey);
    Label1->setPalette(quiet);
    Label1->hide();
    SetLan();
}

void TFrameW2::initFrame()
{
    FLastPosition = QPoint();
    FLastDistance = 0;
    m_mouseDrag = m_panning = m_pinching = m_tapCandidate = false;
    m_lastTap.invalidate();
    FitPicture();
}

void TFrameW2::SetLan()
{
    setAccessibleName(lan(1409));
    Image1->setAccessibleName(lan(1410));
    Image1->setAccessibleDescription(lan(1411));
    Label1->setText(lan(1408));
    Label1->setAccessibleName(lan(1408));
    ui::SetScaledFont(Label1, 14, shell().WindowScale());
}

void TFrameW2::ShowDataPre()
{
    Image1->clearBitmap();
    Image1->setFileName(QString());
    showMissing(false);
    FitPicture();
}

void TFrameW2::ShowData()
{
    QString why;
    const QImage picture = LoadPicture(viewpicture, &why);
    if (picture.isNull()) {
        Log(QStringLiteral("Picture viewer: ") + why);
        Image1->clearBitmap();
        Image1->setFileName(QString());
    } else {
        Image1->setBitmap(picture);
        Image1->setFileName(viewpicture);
    }
    showMissing(picture.isNull());
    FitPicture();
    setFocus(Qt::OtherFocusReason);
}

bool TFrameW2::ShowsPicture() const { return !Image1->isEmpty() && Image1->isVisible(); }

double TFrameW2::Zoom() const
{
    const double fit = fitted(m_page).width();
    return fit > 0 ? m_picture.width() / fit : 1.0;
}

// ---- the picture's place -------------------------------------------------------------------

QSizeF TFrameW2::pageSize() const
{
    if (const QWidget *area = shell().mainArea())
        return area->size();
    return size();
}

QRectF TFrameW2::fitted() const { return fitted(pageSize()); }

QRectF TFrameW2::fitted(QSizeF page) const
{
    if (Image1->isEmpty())
        return QRectF(QPointF(0, 0), page);
    const QSizeF size = QSizeF(Image1->bitmap().size()).scaled(page, Qt::KeepAspectRatio);
    return QRectF(QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size);
}

double TFrameW2::maxWidth() const
{
    return std::max(kMaxZoom * fitted().width(), kMaxPixelScale * Image1->bitmap().width());
}

void TFrameW2::place(QRectF picture)
{
    const QSizeF page = pageSize();
    picture.moveLeft(ClampAlong(picture.left(), picture.width(), page.width()));
    picture.moveTop(ClampAlong(picture.top(), picture.height(), page.height()));
    m_picture = picture;
    m_page = page;
    // A strip thinner than a pixel of the page still takes one, or the page would show nothing.
    QRect shown = picture.toRect();
    shown.setSize(shown.size().expandedTo(QSize(1, 1)));
    Image1->setGeometry(shown);
    const bool movable = picture.width() > page.width() + 0.5 || picture.height() > page.height() + 0.5;
    if (!m_mouseDrag)
        setCursor(movable ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void TFrameW2::FitPicture() { place(fitted()); }

void TFrameW2::MoveBy(QPointF delta) { place(m_picture.translated(delta)); }

void TFrameW2::ZoomAround(double factor, QPointF anchor)
{
    if (Image1->isEmpty() || m_picture.width() <= 0 || !std::isfinite(factor))
        return;
    // Never smaller than fitted: a picture pinched to nothing could not be pinched back.
    const double width = std::clamp(m_picture.width() * factor, fitted().width(), maxWidth());
    const double applied = width / m_picture.width();
    QRectF zoomed(QPointF(), m_picture.size() * applied);
    zoomed.moveTopLeft(anchor - (anchor - m_picture.topLeft()) * applied);
    place(zoomed);
}

void TFrameW2::showMissing(bool missing)
{
    Label1->setVisible(missing);
    Image1->setVisible(!missing);
}

void TFrameW2::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    const int margin = qRound(20 * shell().WindowScale());
    Label1->setGeometry(margin, 0, std::max(0, width() - 2 * margin), height());
    const QSizeF page = pageSize();
    if (page == m_page)
        return;
    const double zoom = Zoom();
    if (Image1->isEmpty() || zoom < 1.001 || m_picture.isEmpty()) {
        FitPicture();
        return;
    }
    // A turned phone or a resized window keeps the zoom and the spot of the picture that was in
    // the middle of the page.
    const QPointF spot((m_page.width() / 2 - m_picture.left()) / m_picture.width(),
                       (m_page.height() / 2 - m_picture.top()) / m_picture.height());
    QRectF kept(QPointF(), fitted(page).size() * zoom);
    kept.moveTopLeft(QPointF(page.width() / 2 - spot.x() * kept.width(), page.height() / 2 - spot.y() * kept.height()));
    place(kept);
}

// ---- gestures --------------------------------------------------------------------------------

void TFrameW2::FormGesture(const TGestureEventInfo &info)
{
    switch (info.kind) {
    case GestureKind::Pan:
        if (!info.begins)
            MoveBy(info.location - FLastPosition);
        FLastPosition = info.location;
        break;
    case GestureKind::Zoom:
        // The change of finger distance over the width of the page the picture lies on; the
        // picture's centre stays where it is.
        if (!info.begins && !info.ends && pageSize().width() > 0)
            ZoomAround(1.0 + (info.distance - FLastDistance) / pageSize().width(), m_picture.center());
        FLastDistance = info.distance;
        break;
    }
}

bool TFrameW2::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        touch(static_cast<QTouchEvent *>(e));
        e->accept();
        return true;
    case QEvent::NativeGesture: {
        // A pinch on a touchpad.
        auto *gesture = static_cast<QNativeGestureEvent *>(e);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            ZoomAround(1.0 + gesture->value(), mapFromGlobal(gesture->globalPosition()));
            e->accept();
            return true;
        }
        return TPageFrame::event(e);
    }
    default: return TPageFrame::event(e);
    }
}

// One finger pans; a second finger turns it into a pinch, and when one of two fingers lifts the
// other goes on panning from where it is.
void TFrameW2::touch(QTouchEvent *e)
{
    QList<QPointF> down;
    QPointF lifted;
    for (const QEventPoint &point : e->points()) {
        if (point.state() == QEventPoint::Released)
            lifted = point.position();
        else
            down.append(point.position());
    }
    const bool ending = e->type() == QEvent::TouchEnd || e->type() == QEvent::TouchCancel;
    if (down.size() >= 2 && !ending) {
        const QPointF a = down.at(0), b = down.at(1);
        const QPoint middle = ((a + b) / 2).toPoint();
        const int distance = qRound(std::hypot(a.x() - b.x(), a.y() - b.y()));
        m_tapCandidate = false;
        if (m_pinching) {
            FormGesture({GestureKind::Zoom, middle, distance});
            return;
        }
        if (m_panning)
            FormGesture({GestureKind::Pan, FLastPosition, 0, false, true});
        m_panning = false;
        m_pinching = true;
        FormGesture({GestureKind::Zoom, middle, distance, true});
        return;
    }
    if (m_pinching) {
        m_pinching = false;
        FormGesture({GestureKind::Zoom, FLastPosition, FLastDistance, false, true});
        m_panning = !down.isEmpty() && !ending;
        if (m_panning)
            FormGesture({GestureKind::Pan, down.first().toPoint(), 0, true});
        return;
    }
    if (down.isEmpty() || ending) {
        if (m_panning)
            FormGesture(
                {GestureKind::Pan, e->type() == QEvent::TouchEnd ? lifted.toPoint() : FLastPosition, 0, false, true});
        m_panning = false;
        if (m_tapCandidate && e->type() == QEvent::TouchEnd)
            noteTap(lifted);
        m_tapCandidate = false;
        return;
    }
    const QPointF at = down.first();
    if (!m_panning) {
        m_panning = true;
        m_touchStart = at;
        m_tapCandidate = e->type() == QEvent::TouchBegin;
        FormGesture({GestureKind::Pan, at.toPoint(), 0, true});
        return;
    }
    if ((at - m_touchStart).manhattanLength() > QApplication::startDragDistance())
        m_tapCandidate = false;
    FormGesture({GestureKind::Pan, at.toPoint()});
}

void TFrameW2::noteTap(QPointF at)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const double reach = kDoubleTapReach * shell().WindowScale();
    if (m_lastTap.isValid() && m_lastTap.elapsed() <= interval && QLineF(at, m_lastTapAt).length() <= reach) {
        m_lastTap.invalidate();
        FitPicture();
        return;
    }
    m_lastTap.start();
    m_lastTapAt = at;
}

// ---- mouse and keys --------------------------------------------------------------------------

void TFrameW2::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return TPageFrame::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    m_mouseDrag = true;
    setCursor(Qt::ClosedHandCursor);
    FormGesture({GestureKind::Pan, e->position().toPoint(), 0, true});
    e->accept();
}

void TFrameW2::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_mouseDrag)
        return TPageFrame::mouseMoveEvent(e);
    FormGesture({GestureKind::Pan, e->position().toPoint()});
    e->accept();
}

void TFrameW2::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_mouseDrag || e->button() != Qt::LeftButton)
        return TPageFrame::mouseReleaseEvent(e);
    FormGesture({GestureKind::Pan, e->position().toPoint(), 0, false, true});
    m_mouseDrag = false;
    place(m_picture); // the cursor of a picture that can be moved
    e->accept();
}

void TFrameW2::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return TPageFrame::mouseDoubleClickEvent(e);
    m_mouseDrag = false;
    FitPicture();
    e->accept();
}

void TFrameW2::wheelEvent(QWheelEvent *e)
{
    const int notches = e->angleDelta().y();
    if (notches != 0)
        ZoomAround(std::pow(kWheelStep, notches / 120.0), e->position());
    e->accept();
}

void TFrameW2::keyPressEvent(QKeyEvent *e)
{
    const QSizeF page = pageSize();
    const QPointF middle(page.width() / 2, page.height() / 2);
    const double stepX = page.width() * kArrowPart;
    const double stepY = page.height() * kArrowPart;
    switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: ZoomAround(kKeyStep, middle); break;
    case Qt::Key_Minus: ZoomAround(1 / kKeyStep, middle); break;
    // An arrow shows more of the picture on its side.
    case Qt::Key_Left: MoveBy(QPointF(stepX, 0)); break;
    case Qt::Key_Right: MoveBy(QPointF(-stepX, 0)); break;
    case Qt::Key_Up: MoveBy(QPointF(0, stepY)); break;
    case Qt::Key_Down: MoveBy(QPointF(0, -stepY)); break;
    case Qt::Key_0:
    case Qt::Key_Home: FitPicture(); break;
    default: TPageFrame::keyPressEvent(e); return;
    }
    e->accept();
}
