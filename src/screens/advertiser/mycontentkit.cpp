/*
 * Turns an ad's kind, publication state and remaining days into the line an owner reads above its
 * block. AddStatusLine joins the parts as rich text in one label and returns where the block may
 * start; the time wording and the three-day test are separate functions, so other pages can apply
 * them to the same values. Both times are day counts, so their difference is in days.
 */
#include "screens/advertiser/mycontentkit.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"

#include <QFont>
#include <QLabel>

// The icons of these screens live in a static library: its resources are registered by hand.
static void initAdvertiserIcons() { Q_INIT_RESOURCE(advertisericons); }

namespace mycontent {

void EnsureIcons()
{
    // The initializer of a local static runs once, so each page constructor can call this.
    static const bool done = [] {
        // Q_INIT_RESOURCE does not work inside a namespace, hence the helper at global scope.
        initAdvertiserIcons();
        return true;
    }();
    Q_UNUSED(done);
}

namespace {
constexpr double kRedBelowDays = 3;
} // namespace

QString TimeLeftLine(double removetime, double now)
{
    // Subtract in double, then narrow: at a day count of 45000 a float moves in steps of over five
    // minutes.
    return TimeLeftText(lan(203), lan(204), lan(205), lan(206), lan(207), float(removetime - now), lan(319))
           + QStringLiteral(".");
}

// Exactly 3 days left is not yet soon, 2.9 is; an expired ad gives a negative difference and
// counts too.
bool EndsSoon(double removetime, double now) { return removetime - now < kRedBelowDays; }

QString KindWord(int kind)
{
    switch (kind) {
    case 0: return lan(337).toUpper();
    case 1: return lan(338).toUpper();
    case 2: return lan(339).toUpper();
    case 3: return lan(854).toUpper();
    default: return QString();
    }
}

int AddStatusLine(QWidget *page, int top, const tItem &item, double scale)
{
    const double now = shellclock::Now();
    QStringList parts;
    const QString kind = KindWord(item.kind);
    if (!kind.isEmpty())
        parts.append(QStringLiteral("<b>") + kind.toHtmlEscaped() + QStringLiteral("</b>"));
    if (item.publiceren < 1)
        parts.append(lan(295).toHtmlEscaped());
    // The block itself shows the time left of a published ad; here it is repeated only as a
    // warning, and given for the ads whose block does not show it.
    const bool blockShowsTime = item.blokkeren == 0 && item.publiceren >= 1;
    const bool soon = EndsSoon(item.removetime, now);
    if (soon || !blockShowsTime)
        parts.append(QStringLiteral("<span style=\"color:%1\">%2</span>")
                         .arg(soon ? QStringLiteral("#C62828") : QStringLiteral("#2F4F4F"),
                              TimeLeftLine(item.removetime, now).toHtmlEscaped()));
    auto *line = new QLabel(page);
    line->setObjectName(QStringLiteral("StatusLine"));
    line->setTextFormat(Qt::RichText);
    line->setText(parts.join(QStringLiteral(" &nbsp;·&nbsp; ")));
    line->setProperty("endsSoon", soon);
    QFont font = line->font();
    font.setPixelSize(std::max(9, int(12 * scale)));
    line->setFont(font);
    line->setStyleSheet(QStringLiteral("color: #2F4F4F;"));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Measured after the text and font are set, since both decide the height.
    const int h = line->sizeHint().height();
    const int left = int(10 * scale);
    line->setGeometry(left, top + int(6 * scale), std::max(1, page->width() - 2 * left), h);
    line->show();
    // With scale 1, top 0 and a label 15 high, the label spans 6 to 21 and 17 is returned: the
    // block moves up 4 pixels under it.
    return top + int(6 * scale) + h - int(4 * scale);
}

} // namespace mycontent
