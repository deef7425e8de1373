/*
 * Default behaviour of the shell interface: a fallback for the scale and the picture calls, and
 * helpers that turn design sizes into pixels by multiplying with `uiscale` and rounding. The
 * helpers ignore a null widget.
 */
#include "ui/shell.h"

#include "common/shellstate.h"

#include <QWidget>
#include <cmath>

double IShell::WindowScale() const { return uiscale > 0 ? uiscale : 1.0; }

// A shell without a server connection uploads nothing.
int IShell::Save_Picture(int, int, const QString &) { return 2; }
int IShell::Delete_Picture(int, int, const QString &) { return 1; }

void IShell::setLabelFontSize(double size, QWidget *alabel) const
{
    if (!alabel)
        return;
    // The extra tenth can tip the rounding upwards: at scale 1.2, 12 would give 14 pixels, while
    // 12.1 gives 15.
    if (size == 12)
        size = 12.1;
    QFont f = alabel->font();
    // Qt rejects a pixel size of zero or less, hence the minimum of 1.
    f.setPixelSize(std::max(1, int(std::lround(size * uiscale))));
    alabel->setFont(f);
}

void IShell::setButtonFontSize(double size, double aheight, QWidget *abutton) const
{
    if (!abutton)
        return;
    QFont f = abutton->font();
    f.setPixelSize(std::max(1, int(std::lround(size * uiscale))));
    abutton->setFont(f);
    abutton->setFixedHeight(int(std::lround(aheight * uiscale)));
}

void IShell::setRectSize(double aheight, QWidget *arect) const
{
    if (arect)
        arect->setFixedHeight(int(std::lround(aheight * uiscale)));
}

void IShell::setSearchEditSize(double aheight, double afontsize, QWidget *aSearchEdit) const
{
    if (!aSearchEdit)
        return;
    aSearchEdit->setFixedHeight(int(std::lround(aheight * uiscale)));
    QFont f = aSearchEdit->font();
    f.setPixelSize(std::max(1, int(std::lround(afontsize * uiscale))));
    aSearchEdit->setFont(f);
}
