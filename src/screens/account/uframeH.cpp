/*
 * Shows the terms as a scrolling column of labels, with a consent bar below it when the page to
 * return to requires agreement. ShowData loads the stored consent into the check box, rebuilds the
 * paragraphs and then sizes the page. Ticking the box moves on to the return page, while the
 * answer itself is written to the profile in LeavePage.
 */
#include "screens/account/uframeH.h"

#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "common/uitextref.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/uistyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace discovery;

namespace {

// The paragraphs of the terms: heading and body, each a UI text; 0 is an empty part.
struct Paragraph {
    // With heading 0 no heading label is made, so the body reads as a further paragraph of the
    // section above.
    int heading;
    int body;
};
// The paragraphs appear in the order of this table.
constexpr Paragraph kTerms[] = {
    {uitext(360), uitext(385)}, {0, uitext(386)}, {uitext(401), uitext(402)},
    {uitext(403), uitext(404)}, {0, uitext(405)}, {uitext(406), uitext(407)},
    {uitext(408), uitext(409)}, {0, uitext(410)}, {uitext(398), uitext(399)},
};

const QColor kHeadingBlue{0x00, 0x00, 0xFF};

QLabel *ParagraphLabel(QWidget *parent, const QString &text, bool heading)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(heading ? kHeadingBlue.name() : kDarkSlateGrey.name()));
    // The bold font does more than style the heading: FrameResized reads it back to tell headings
    // from bodies.
    ui::SetScaledFont(label, 13, Scale(), heading);
    return label;
}

} // namespace

TFrameH::TFrameH(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameH"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);
    VertScrollBox1 = KineticScrollArea(this, QStringLiteral("VertScrollBox1"));
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("RowColumn"));
    m_column->setStyleSheet(QStringLiteral("#RowColumn { background: white; }"));
    m_paragraphs = new QVBoxLayout(m_column);
    m_paragraphs->setSpacing(0);
    VertScrollBox1->setWidget(m_column);
    m_holder = InsetHolder(this, VertScrollBox1);
    page->addWidget(m_holder, 1);

    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setAttribute(Qt::WA_StyledBackground);
    Rectangle1->setStyleSheet(QStringLiteral("#Rectangle1 { background: %1; }").arg(kDodgerBlue.name()));
    auto *bar = new QHBoxLayout(Rectangle1);
    CheckBox1 = new QCheckBox(Rectangle1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    bar->addStretch(1);
    bar->addWidget(CheckBox1);
    bar->addStretch(1);
    page->addWidget(Rectangle1);
    // The bar stays hidden until ShowData knows the return page.
    Rectangle1->hide();
    connect(CheckBox1, &QCheckBox::toggled, this, &TFrameH::CheckBox1Change);
    SetLan();
}

bool TFrameH::AsksConsent(const QString &returnpage)
{
    return returnpage == QLatin1String("F") || returnpage == QLatin1String("Q11");
}

void TFrameH::initFrame()
{
    // Without the blocker, loading a stored consent would emit toggled and CheckBox1Change could
    // leave the page as if the user had just ticked the box.
    const QSignalBlocker quiet(CheckBox1);
    CheckBox1->setChecked(profile.accepted_terms);
}

// Renews the title and the check box only. The paragraphs take their language from PrepareTerms,
// so they change with the next ShowData.
void TFrameH::SetLan()
{
    Label7->setText(CaptionEscape(lan(116)));
    CheckBox1->setText(lan(400));
    CheckBox1->setAccessibleName(lan(400));
    VertScrollBox1->setAccessibleName(CaptionEscape(lan(116)));
}

void TFrameH::ShowData()
{
    {
        // The inner block ends the blocking right after the box is set, so later clicks by the
        // user get through.
        const QSignalBlocker quiet(CheckBox1);
        CheckBox1->setChecked(profile.accepted_terms);
    }
    PrepareTerms();
    Rectangle1->setVisible(AsksConsent(returnpage));
    FrameResized();
}

void TFrameH::PrepareTerms()
{
    // takeAt hands over the item, so both it and its label are deleted here. Spacers and the final
    // stretch have no widget, and deleting the null pointer does nothing. The loop ends when
    // takeAt returns null on the empty layout.
    while (QLayoutItem *item = m_paragraphs->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int m = px(10);
    m_paragraphs->setContentsMargins(m, 0, m, m);
    // The layout's own spacing is 0, so the gap above each label is just the one passed in here.
    const auto add = [this](const QString &text, bool heading, int top) {
        m_paragraphs->addSpacing(top);
        QLabel *label = ParagraphLabel(m_column, text, heading);
        m_paragraphs->addWidget(label);
        // Shown now, not when the layout gets round to it, so the column is measured with it.
        label->show();
    };
    for (const Paragraph &p : kTerms) {
        if (p.heading == 0 && p.body == 0) {
            add(QStringLiteral(" "), true, m);
            continue;
        }
        // For {401, 402} this adds a heading with the scaled gap m above it, then its body 1 pixel
        // below. For {0, 386} it adds just the body, 1 pixel under the previous one.
        if (p.heading != 0)
            add(lan(p.heading), true, m);
        if (p.body != 0)
            add(lan(p.body), false, 1);
    }
    add(QStringLiteral("------------"), true, m);
    add(QStringLiteral(" "), false, 1);
    m_paragraphs->addStretch(1);
    FitColumn(VertScrollBox1);
}

// Acts only on a tick made while this page is current and consent was asked for. With return page
// "F" a tick opens "F"; clearing the box keeps the user here.
void TFrameH::CheckBox1Change(bool ticked)
{
    if (ticked && currentpage == QLatin1String("H") && AsksConsent(returnpage))
        shell().ShowPage(returnpage, false);
}

// When the bar was hidden, the box still holds the value ShowData loaded, so this writes the same
// consent back.
void TFrameH::LeavePage() { profile.accepted_terms = CheckBox1->isChecked(); }

void TFrameH::FrameResized()
{
    SizeHeaderBar(Rectangle2, Label7);
    Rectangle1->setFixedHeight(px(48));
    ui::SizeCheckBox(CheckBox1, 15, Scale(), QStringLiteral("white"));
    SetInset(m_holder, LandscapeInset(this));
    // Passing the present boldness back in keeps headings bold while their size follows the scale.
    for (QLabel *label : m_column->findChildren<QLabel *>())
        ui::SetScaledFont(label, 13, Scale(), label->font().bold());
    FitColumn(VertScrollBox1);
}

void TFrameH::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
