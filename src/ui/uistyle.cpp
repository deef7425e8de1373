#include "ui/uistyle.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>
#include <cmath>

// Resources of a static library must be registered explicitly; this must sit outside a namespace.
static void initUiIconResources() { Q_INIT_RESOURCE(uiicons); }

namespace ui {

QString FontFamily() { return QStringLiteral("DejaVu Sans"); }

QFont ScaledFont(double designSize, double scale, bool bold)
{
    QFont f(FontFamily());
    f.setPixelSize(std::max(1, int(std::lround(designSize * (scale > 0 ? scale : 1.0)))));
    f.setBold(bold);
    return f;
}

void SetScaledFont(QWidget *w, double designSize, double scale, bool bold)
{
    if (w)
        w->setFont(ScaledFont(designSize, scale, bold));
}

void SetClearButtonText(QLineEdit *edit, const QString &text)
{
    // Qt names the action behind the button it adds for setClearButtonEnabled.
    if (auto *action = edit->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        action->setText(text);
}

QPixmap SvgPixmap(const QString &resourcePath, QSize logicalSize, double devicePixelRatio)
{
    InitResources();
    const QSize px = logicalSize * devicePixelRatio;
    QPixmap pm(px.isEmpty() ? QSize(1, 1) : px);
    pm.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath);
    if (renderer.isValid() && !px.isEmpty()) {
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
    }
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

double SvgAspect(const QString &resourcePath)
{
    InitResources();
    QSvgRenderer renderer(resourcePath);
    const QSizeF size = renderer.viewBoxF().size();
    return renderer.isValid() && size.height() > 0 ? size.width() / size.height() : 1.0;
}

void InitResources()
{
    static const bool done = [] {
        initUiIconResources();
        return true;
    }();
    (void)done;
}

} // namespace ui
