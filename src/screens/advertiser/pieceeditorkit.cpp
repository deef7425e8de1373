/*
 * Builds and lays out the shared upper part of the small piece editors around one Layout struct,
 * which the calling editor keeps and passes back in. Build fills the struct first; AddHint adds
 * its label below whatever the editor has put in the rows by then. Size sets the margins and
 * fonts, and ShowPreview derives the preview's width from those margins, so Size has to run before
 * it. The chosen flag, set by ShowPieceChosen, decides whether SetTexts may touch the caption.
 */
#include "screens/advertiser/pieceeditorkit.h"

#include "common/uLanguage.h"
#include "listing/blockparts.h"
#include "screens/discovery/discoverykit.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace discovery;

namespace pieceeditor {

Layout Build(QWidget *frame)
{
    Layout l;
    QVBoxLayout *page = PageColumn(frame, QStringLiteral("HeaderRect"), QStringLiteral("Label1"), &l.header, &l.title);
    l.area = new QScrollArea(frame);
    l.area->setObjectName(QStringLiteral("VertScrollBox1"));
    l.area->setFrameShape(QFrame::NoFrame);
    l.area->setWidgetResizable(true);
    l.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l.area->viewport()->setAutoFillBackground(false);
    // Created without a parent: setWidget below hands it to the scroll area, which then owns and
    // deletes it.
    l.column = new QWidget;
    l.column->setObjectName(QStringLiteral("EditColumn"));
    l.column->setAutoFillBackground(false);
    l.rows = new QVBoxLayout(l.column);
    l.area->setWidget(l.column);
    page->addWidget(l.area, 1);

    l.preview = new QWidget(l.column);
    l.preview->setObjectName(QStringLiteral("Rectangle1"));
    l.rows->addWidget(l.preview);
    l.caption = new QLabel(l.column);
    l.caption->setObjectName(QStringLiteral("Label2"));
    l.caption->setTextFormat(Qt::PlainText);
    l.caption->setWordWrap(true);
    blockparts::setLabelColor(l.caption, kDarkSlateGrey);
    l.rows->addWidget(l.caption);
    return l;
}

void AddHint(Layout &layout)
{
    layout.hint = new QLabel(layout.column);
    layout.hint->setObjectName(QStringLiteral("Label5"));
    layout.hint->setTextFormat(Qt::PlainText);
    layout.hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    blockparts::setLabelColor(layout.hint, ui::kMutedInk);
    layout.rows->addWidget(layout.hint);
}

void SetTexts(const Layout &layout)
{
    // Without a chosen piece the caption holds the note given to ShowPieceChosen. The layout keeps
    // no copy of that note, so a change of language must not overwrite it here.
    if (layout.chosen)
        layout.caption->setText(lan(525));
}

void ShowPieceChosen(Layout &layout, bool chosen, const QString &note)
{
    layout.chosen = chosen;
    layout.caption->setText(chosen ? lan(525) : note);
    layout.preview->setVisible(chosen);
    // The hint stays null until AddHint has run, so this may be called before it.
    if (layout.hint)
        layout.hint->setVisible(chosen);
}

void Size(const Layout &layout, QWidget *frame)
{
    const double sc = Scale();
    SizeHeaderBar(layout.header, layout.title);
    const int inset = LandscapeInset(frame);
    layout.rows->setContentsMargins(px(10) + inset, px(6), px(10) + inset, px(16));
    layout.rows->setSpacing(px(6));
    ui::SetScaledFont(layout.caption, 14, sc, true);
    if (layout.hint)
        ui::SetScaledFont(layout.hint, 12, sc);
}

QString LengthHint(int max) { return lan(717).replace(QLatin1String("(*)"), QString::number(max)); }

void ShowPreview(const Layout &layout, const std::function<int(QWidget *, int)> &draw, int extra)
{
    QWidget *preview = layout.preview;
    // The old blocks are deleted at once, not later, so this must not run from a signal handler of
    // a block inside the preview.
    qDeleteAll(preview->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // Blocks are as wide as their parent when they are built: the preview takes its width first.
    const QMargins margins = layout.rows->contentsMargins();
    // A viewport of 400 with margins of 10 on both sides gives 380; the lower bound of 1 covers a
    // page that has no real width yet.
    preview->resize(std::max(1, layout.area->viewport()->width() - margins.left() - margins.right()),
                    preview->height());
    const int bottom = draw(preview, 5);
    // Widgets added to a parent that is already visible stay hidden until they are shown.
    for (QWidget *block : preview->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        block->show();
    preview->setFixedHeight(std::max(1, bottom + extra));
}

} // namespace pieceeditor
