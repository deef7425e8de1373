/*
 * Moves a widget along one axis by feeding the values of a QVariantAnimation into apply(). Start
 * and stop values are kept here and handed to the animation only in Start.
 */
#include "ui/floatanimation.h"

#include <cmath>

TFloatAnimation::TFloatAnimation(QObject *parent) : QObject(parent)
{
    m_anim.setDuration(200);
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { apply(v.toDouble()); });
    connect(&m_anim, &QVariantAnimation::finished, this, &TFloatAnimation::Finish);
}

void TFloatAnimation::setDuration(double seconds) { m_anim.setDuration(int(std::lround(seconds * 1000))); }

void TFloatAnimation::setInterpolation(Interpolation i)
{
    switch (i) {
    case Interpolation::Linear: m_anim.setEasingCurve(QEasingCurve::Linear); break;
    case Interpolation::Out: m_anim.setEasingCurve(QEasingCurve::OutCubic); break;
    case Interpolation::InOut: m_anim.setEasingCurve(QEasingCurve::InOutCubic); break;
    }
}

void TFloatAnimation::Start()
{
    // Must come before the new values are set: the old run then still ends at its own stop value.
    if (running())
        StopAtEnd();
    m_anim.setStartValue(m_start);
    m_anim.setEndValue(m_stop);
    // Places the target at once instead of waiting for the first tick.
    apply(m_start);
    m_anim.start();
}

void TFloatAnimation::StopAtEnd()
{
    if (!running())
        return;
    m_anim.setCurrentTime(m_anim.duration()); // emits finished
    // Reaching the end normally stops the animation; if it still runs, it is stopped and Finish is
    // sent by hand.
    if (running()) {
        m_anim.stop();
        emit Finish();
    }
}

void TFloatAnimation::apply(double v)
{
    // The QPointer turns null when the widget is deleted, so a run can outlive its target.
    if (!m_target)
        return;
    const int p = int(std::lround(v));
    if (m_axis == Axis::X)
        m_target->move(p, m_target->y());
    else
        m_target->move(m_target->x(), p);
}
