/*
 * Replaces the look and geometry of one scroll bar through a proxy style. UseThinScrollBar hands
 * the area's vertical bar a ThinScrollBarStyle, which Qt then asks for the bar's thickness, the
 * rectangles of its parts and its painting. subControlRect does the arithmetic and
 * drawComplexControl takes the handle from it, so the painted handle and the one that reacts to
 * the mouse coincide. Requests about other controls go on to QProxyStyle.
 */
#include "ui/thinscrollbar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

namespace ui {
namespace {

class ThinScrollBarStyle : public QProxyStyle {
public:
    ThinScrollBarStyle(int width, const QColor &handle, int endMargin)
        : m_width(width), m_handle(handle), m_endMargin(endMargin)
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return m_width;
        // The least handle length in pixels, which leaves something to grab in very long content;
        // subControlRect reads it through this method.
        if (metric == PM_ScrollBarSliderMin)
            return 30;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ScrollBar_Transient)
            return 0; // the bar keeps its room beside the content
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Places the handle in the groove, which is the bar's rectangle less m_endMargin at both ends,
    // then gives the two page areas what lies before and after it.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const bool vertical = bar->orientation == Qt::Vertical;
        const QRect groove = vertical ? bar->rect.adjusted(0, m_endMargin, 0, -m_endMargin)
                                      : bar->rect.adjusted(m_endMargin, 0, -m_endMargin, 0);
        const int length = vertical ? groove.height() : groove.width();
        const int range = bar->maximum - bar->minimum;
        // The handle takes the visible share of the content: a 400-pixel groove, page step 400 and
        // range 600 give 400 * 400 / 1000 = 160. The product is 64-bit because it could overflow
        // an int; with nothing to scroll the handle fills the groove.
        int handleLength = range > 0 ? int(qint64(length) * bar->pageStep / (range + bar->pageStep)) : length;
        // A groove shorter than 30 lowers the minimum to its own length, so std::clamp never gets
        // a lower bound above the upper one. In a 400-pixel groove a computed 4 becomes 30.
        handleLength = std::clamp(handleLength, std::min(length, pixelMetric(PM_ScrollBarSliderMin, option, widget)),
                                  std::max(0, length));
        // The handle travels over the space it leaves free: with 400 and 160, position 300 of 600
        // starts at 120.
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                  length - handleLength, bar->upsideDown);
        const QRect handle = vertical ? QRect(groove.left(), groove.top() + start, groove.width(), handleLength)
                                      : QRect(groove.left() + start, groove.top(), handleLength, groove.height());
        switch (sub) {
        case SC_ScrollBarSlider: return handle;
        case SC_ScrollBarGroove: return groove;
        case SC_ScrollBarSubPage:
            return vertical ? QRect(groove.topLeft(), QPoint(groove.right(), handle.top() - 1))
                            : QRect(groove.topLeft(), QPoint(handle.left() - 1, groove.bottom()));
        case SC_ScrollBarAddPage:
            return vertical ? QRect(QPoint(groove.left(), handle.bottom() + 1), groove.bottomRight())
                            : QRect(QPoint(handle.right() + 1, groove.top()), groove.bottomRight());
        default: return {}; // no arrow buttons
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRectF handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        if (handle.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_handle);
        // Half the shorter side rounds the ends into semicircles, such as radius 3 for a handle 6
        // wide.
        const double radius = std::min(handle.width(), handle.height()) / 2.0;
        painter->drawRoundedRect(handle, radius, radius);
        painter->restore();
    }

private:
    int m_width;
    QColor m_handle;
    int m_endMargin;
};

} // namespace

void UseThinScrollBar(QAbstractScrollArea *area, int width, const QColor &handle, int endMargin)
{
    // One style per bar, owned by it; a widget never owns the style it is given.
    QScrollBar *bar = area->verticalScrollBar();
    auto *style = new ThinScrollBarStyle(width, handle, endMargin);
    style->setParent(bar);
    bar->setStyle(style);
}

} // namespace ui
