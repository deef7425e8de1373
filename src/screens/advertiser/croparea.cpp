/*
 * Keeps a picture and the rectangle it is drawn at, and changes that rectangle as the user drags,
 * pinches, turns the wheel or presses arrow keys. Setters, input handlers and resizes work on this
 * one rectangle in widget coordinates, while the frame is worked out from the widget's size and
 * the target. The arithmetic comes from cropgeometry, so the screen and the cut agree on what lies
 * inside the frame. With no target the input handlers leave the picture where it is, and a resize
 * fits it again.
 */
#include "screens/advertiser/croparea.h"

#include "screens/advertiser/cropgeometry.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QWheelEvent>

using namespace cropgeometry;

namespace {
const QColor kAreaColour(0x3A, 0x3F, 0x47);
const QColor kDimColour(0, 0, 0, 140);
const QColor kFrameColour(0x1E, 0x90, 0xFF);
constexpr double kStep = 2;
constexpr double kLargeStep = 20;
constexpr double kMinWidth = 8;
} // namespace

TCropArea::TCropArea(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Pinches reach event() only because the gesture is grabbed here.
    grabGesture(Qt::PinchGesture);
    setCursor(Qt::OpenHandCursor);
}

void TCropArea::setTarget(int target)
{
    m_target = target;
    layoutFrame();
    update();
}

void TCropArea::setPicture(const QImage &picture)
{
    m_picture = picture;
    ++m_pictureChanges;
    if (m_target != 0) {
        place(CoverRect(picture.size(), InnerRect(m_frame)));
    } else {
        // Fitted, never enlarged beyond its own size.
        QSizeF size = picture.size();
        // The bound is the smaller of area and picture in each direction. In a 400x300 area a
        // 1000x500 picture becomes 400x200, while a 200x100 one keeps its size.
        size.scale(QSizeF(this->size()).boundedTo(size), Qt::KeepAspectRatio);
        QRectF r(QPointF(), size);
        r.moveCenter(QRectF(rect()).center());
        place(r);
    }
}

void TCropArea::setPictureInFrame(const QImage &picture)
{
    if (m_target == 0) {
        setPicture(picture);
        return;
    }
    m_picture = picture;
    ++m_pictureChanges;
    // The image is stretched over the inside of the frame whatever its own shape, so it has to
    // come with the target's proportions.
    place(InnerRect(m_frame));
}

void TCropArea::clearPicture()
{
    m_picture = QImage();
    ++m_pictureChanges;
    m_pictureRect = QRectF();
    update();
}

void TCropArea::rotate()
{
    if (m_picture.isNull())
        return;
    // Image and rectangle turn together: turning only one of them would draw the picture
    // distorted.
    m_picture = QuarterTurned(m_picture);
    if (m_target != 0)
        place(QuarterTurned(m_pictureRect));
    else
        setPicture(m_picture);
    emit changed();
}

// With a frame 200 wide, a picture 300 wide still changes by 2 and one 301 wide by 20.
double TCropArea::sizeStep() const { return m_pictureRect.width() > 1.5 * m_frame.width() ? kLargeStep : kStep; }

void TCropArea::ChangSizeByKeyboard(int key)
{
    if (m_picture.isNull() || m_target == 0)
        return;
    const double step = key == Qt::Key_Up ? sizeStep() : key == Qt::Key_Down ? -sizeStep() : 0;
    if (step == 0)
        return;
    // From a width of 9, one step down gives 8 and not 7. The floor also keeps the width above
    // zero, where WithWidth would no longer change anything.
    place(WithWidth(m_pictureRect, std::max(kMinWidth, m_pictureRect.width() + step)));
    emit changed();
}

QImage TCropArea::cut(const QSize &output) const
{
    return Render(m_picture, m_pictureRect, InnerRect(m_frame), output);
}

// Does not emit changed(): the setters stay silent, and the handlers of user input emit it
// themselves after placing.
void TCropArea::place(const QRectF &rect)
{
    m_pictureRect = rect;
    update();
}

void TCropArea::layoutFrame()
{
    // Read before m_frame is replaced, as the shift below needs the old and the new frame. Without
    // a frame so far the inner width is -2, so the width test skips the shift.
    const QRectF oldInner = InnerRect(m_frame);
    // A margin above and below keeps the frame's border in sight when the frame is as high as it may be.
    const double margin = std::min(12.0, height() / 20.0);
    m_frame =
        m_target != 0 ? FrameRect(m_target, QSizeF(width(), height() - 2 * margin)).translated(0, margin) : QRectF();
    // The picture keeps its place relative to the frame when the area changes size.
    if (!m_picture.isNull() && m_target != 0 && oldInner.width() > 0) {
        const QRectF inner = InnerRect(m_frame);
        // If the inside grows from 200 to 300 wide, k is 1.5: a picture starting 20 left of it
        // then starts 30 left, so the cut keeps the same part.
        const double k = inner.width() / oldInner.width();
        const QPointF offset = (m_pictureRect.topLeft() - oldInner.topLeft()) * k;
        m_pictureRect = QRectF(inner.topLeft() + offset, m_pictureRect.size() * k);
    } else if (!m_picture.isNull() && m_target == 0) {
        setPicture(m_picture);
    }
    emit frameChanged();
}

void TCropArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kAreaColour);
    if (!m_picture.isNull()) {
        if (m_target != 0) // what the cut shows where the picture does not reach
            p.fillRect(InnerRect(m_frame), Qt::white);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(m_pictureRect, m_picture);
    }
    if (m_target == 0)
        return;
    // Outside the frame the picture is dimmed: what is not kept.
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath inside;
    inside.addRect(InnerRect(m_frame));
    p.fillPath(outside.subtracted(inside), kDimColour);
    p.setPen(QPen(kFrameColour, 1));
    // Half a unit inwards puts the centre of the 1-wide pen on the outermost pixels, so the line
    // stays within the frame's own border.
    p.drawRect(m_frame.adjusted(0.5, 0.5, -0.5, -0.5));
}

void TCropArea::resizeEvent(QResizeEvent *) { layoutFrame(); }

void TCropArea::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    if (m_picture.isNull() || m_target == 0 || e->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragFrom = e->position();
    setCursor(Qt::ClosedHandCursor);
}

void TCropArea::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging)
        return;
    const QPointF delta = e->position() - m_dragFrom;
    // The start point follows the pointer, so each delta covers just the movement since the last
    // event and can be added to the current rectangle.
    m_dragFrom = e->position();
    if (delta.isNull())
        return;
    place(m_pictureRect.translated(delta));
    emit changed();
}

void TCropArea::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void TCropArea::wheelEvent(QWheelEvent *e)
{
    // One notch is 120 units: a delta of 240 counts as two and widens the picture by 4, or by 40
    // at the large step.
    const int notches = e->angleDelta().y() / 120;
    if (m_picture.isNull() || m_target == 0 || notches == 0)
        return;
    const double width = m_pictureRect.width() + notches * sizeStep();
    place(WithWidth(m_pictureRect, std::max(kMinWidth, width)));
    emit changed();
    e->accept();
}

void TCropArea::keyPressEvent(QKeyEvent *e)
{
    if (m_picture.isNull() || m_target == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    QPointF move;
    switch (e->key()) {
    case Qt::Key_Left: move = {-kStep, 0}; break;
    case Qt::Key_Right: move = {kStep, 0}; break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!shift) {
            // Returns at once because the call places the picture and emits changed() itself;
            // going on would emit it twice.
            ChangSizeByKeyboard(e->key());
            return;
        }
        move = {0, e->key() == Qt::Key_Up ? -kStep : kStep};
        break;
    default: QWidget::keyPressEvent(e); return;
    }
    place(m_pictureRect.translated(move));
    emit changed();
}

bool TCropArea::event(QEvent *e)
{
    if (e->type() == QEvent::Gesture) {
        auto *pinch = static_cast<QPinchGesture *>(static_cast<QGestureEvent *>(e)->gesture(Qt::PinchGesture));
        if (pinch && !m_picture.isNull() && m_target != 0) {
            // A new pinch counts from 1 again; without the reset its first factor would be
            // measured against the end of the previous pinch.
            if (pinch->state() == Qt::GestureStarted)
                m_lastPinch = 1.0;
            // The total factor runs from the start of the pinch, so only its growth since the last
            // event is applied: totals of 1.2 and then 1.5 scale by 1.2 and then by 1.25.
            const double factor = pinch->totalScaleFactor() / m_lastPinch;
            m_lastPinch = pinch->totalScaleFactor();
            if (factor > 0 && std::abs(factor - 1.0) > 1e-6 && m_pictureRect.width() * factor >= kMinWidth) {
                place(Scaled(m_pictureRect, factor));
                emit changed();
            }
        }
        return true;
    }
    return QWidget::event(e);
}
