#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

// Animates one coordinate of a widget's position (X or Y) from a start to a stop value, like the
// page slides and the help panel. The target can be re-attached between runs.
class TFloatAnimation : public QObject {
    Q_OBJECT
public:
    enum class Axis { X, Y };
    enum class Interpolation { Linear, Out, InOut };

    explicit TFloatAnimation(QObject *parent = nullptr);

    void setTarget(QWidget *w) { m_target = w; }
    QWidget *target() const { return m_target; }
    void setAxis(Axis a) { m_axis = a; }
    void setDuration(double seconds);
    double duration() const { return m_anim.duration() / 1000.0; }
    void setInterpolation(Interpolation i);
    void setStartValue(double v) { m_start = v; }
    void setStopValue(double v) { m_stop = v; }
    double startValue() const { return m_start; }
    double stopValue() const { return m_stop; }
    bool running() const { return m_anim.state() == QAbstractAnimation::Running; }

    // Moves the target to the start value and runs to the stop value; a running animation is
    // finished first (its Finish is delivered), so every start gets exactly one Finish.
    void Start();
    // Jumps to the stop value and delivers Finish at once.
    void StopAtEnd();

signals:
    void Finish();

private:
    void apply(double v);

    QVariantAnimation m_anim;
    QPointer<QWidget> m_target;
    Axis m_axis = Axis::X;
    double m_start = 0;
    double m_stop = 0;
};
