/*
 * Turns design sizes and the caller's scale into fonts and style sheets, and SVG resources into
 * pixmaps. Functions that need an icon, directly or through a style sheet, call InitResources
 * themselves, so callers have no start-up order to keep. Fonts come from ScaledFont, which
 * SetScaledFont and, through it, SizeCheckBox use, so they share one rounding rule. The
 * registration flag in InitResources is the one piece of state kept here.
 */
#include "ui/uistyle.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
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
    // A scale of 0 or less counts as 1, and the result is at least 1 because Qt rejects a pixel
    // size of 0. Size 15 at scale 1.5 gives 22.5, rounded to 23.
    f.setPixelSize(std::max(1, int(std::lround(designSize * (scale > 0 ? scale : 1.0)))));
    f.setBold(bold);
    return f;
}

void SetScaledFont(QWidget *w, double designSize, double scale, bool bold)
{
    if (w)
        w->setFont(ScaledFont(designSize, scale, bold));
}

void StyleChooser(QComboBox *box)
{
    InitResources();
    // No text colour is set here: one in the sheet would override the palette colours chosen
    // below.
    box->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid #B0C4DE; border-radius: 8px; padding: 0 10px;"
                                      " background: white; }"
                                      "QComboBox:focus { border: 2px solid #1E90FF; }"
                                      "QComboBox::drop-down { border: none; width: 30px; }"
                                      "QComboBox::down-arrow { image: url(:/ui/icons/chevrondown.svg);"
                                      " width: 16px; height: 16px; }"));
    // Colours through the palette: a choice in blue, the placeholder (nothing chosen) muted.
    const auto ink = [box](int index) {
        QPalette palette = box->palette();
        // Index -1 means nothing is chosen; 0 is already a real choice and turns blue.
        const QColor colour = index < 0 ? kMutedInk : QColor(0x00, 0x00, 0xFF);
        palette.setColor(QPalette::ButtonText, colour);
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::PlaceholderText, kMutedInk);
        box->setPalette(palette);
    };
    QObject::connect(box, &QComboBox::currentIndexChanged, box, ink);
    // The signal fires on a change, so the index present now needs this direct call.
    ink(box->currentIndex());
    QPalette list = box->view()->palette();
    list.setColor(QPalette::Text, QColor(0x00, 0x00, 0xFF));
    box->view()->setPalette(list);
}

void SizeCheckBox(QCheckBox *box, double designSize, double scale, const QString &ink)
{
    // Scale 1.5 gives a box of 30 with spacing 15; scale 0.5 gives 10, raised to 12, with spacing
    // 6.
    const int side = std::max(12, int(std::lround(20 * scale)));
    box->setStyleSheet(QStringLiteral("QCheckBox { spacing: %1px; %2 } QCheckBox::indicator { width: %3px;"
                                      " height: %3px; }")
                           .arg(side / 2)
                           .arg(ink.isEmpty() ? QString() : QStringLiteral("color: %1; font-weight: bold;").arg(ink))
                           .arg(side));
    box->setMinimumHeight(int(std::lround(40 * scale)));
    SetScaledFont(box, designSize, scale);
}

// Call this after setClearButtonEnabled(true); until the action exists, nothing is found and the
// text is dropped.
void SetClearButtonText(QLineEdit *edit, const QString &text)
{
    // Qt names the action behind the button it adds for setClearButtonEnabled.
    if (auto *action = edit->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        action->setText(text);
}

// A 24x24 icon at ratio 2 is drawn on 48x48 device pixels yet still measures 24x24 in layouts. An
// unreadable SVG leaves the pixmap transparent.
QPixmap SvgPixmap(const QString &resourcePath, QSize logicalSize, double devicePixelRatio)
{
    InitResources();
    const QSize px = logicalSize * devicePixelRatio;
    // An empty size still yields a non-null pixmap, one transparent pixel.
    QPixmap pm(px.isEmpty() ? QSize(1, 1) : px);
    pm.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath);
    if (renderer.isValid() && !px.isEmpty()) {
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
    }
    // Set after painting, so the drawing above works in plain device pixels.
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

double SvgAspect(const QString &resourcePath)
{
    InitResources();
    QSvgRenderer renderer(resourcePath);
    const QSizeF size = renderer.viewBoxF().size();
    // The height test prevents a division by zero; a 48x24 view box gives 2.
    return renderer.isValid() && size.height() > 0 ? size.width() / size.height() : 1.0;
}

void InitResources()
{
    // A static local is initialised once, even with concurrent callers, so repeated calls register
    // nothing again.
    static const bool done = [] {
        initUiIconResources();
        return true;
    }();
    (void)done;
}

} // namespace ui
