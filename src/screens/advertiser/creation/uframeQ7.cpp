/*
 * Rebuilds the list of languages each time the page fills and stores the current row as a
 * two-letter code. The row text carries the code: FillFromItem matches on its first two characters
 * and Savedata cuts them off again.
 */
#include "screens/advertiser/creation/uframeQ7.h"

#include "common/uLanguage.h"
#include "screens/discovery/discoverykit.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QListWidget>

TFrameQ7::TFrameQ7(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ7"), 8)
{
    Label2 = AddText(QStringLiteral("Label2"));
    ListBox1 = new QListWidget(Card());
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #B0C4DE; border-radius: 8px;"
                                           " background: white; outline: none; }"
                                           "QListWidget::item { padding-left: 10px; color: #0000FF;"
                                           " border-bottom: 1px solid #E3EAF3; }"
                                           "QListWidget::item:selected { background: #1E90FF; color: white; }"));
    AddRow(ListBox1);
    SetLan();
}

void TFrameQ7::SetStepTexts()
{
    Label1->setText(lan(269));
    Label2->setText(lan(270));
    ListBox1->setAccessibleName(lan(269));
}

void TFrameQ7::FillFromItem()
{
    ListBox1->clear();
    // An item without a language preselects the one of the profile. Both sides are cut and put in
    // capitals, so "nl" finds the row "NL- Nederlands".
    const QString wanted = (edititem.language.isEmpty() ? profile.language : edititem.language).left(2).toUpper();
    for (const TLan &language : languages) {
        if (language.available <= 0)
            continue;
        // The abbreviation must come first and be two characters long, or the match below and
        // Savedata read the wrong code.
        auto *item = new QListWidgetItem(language.abbr + QStringLiteral("- ") + language.language, ListBox1);
        item->setSizeHint(QSize(0, discovery::px(44))); // a row a finger can hit
        if (item->text().left(2).toUpper() == wanted)
            ListBox1->setCurrentItem(item);
    }
    ui::SetScaledFont(ListBox1, 14, discovery::Scale());
    // Every language in sight without scrolling, up to six.
    const int row = ListBox1->count() > 0 ? ListBox1->sizeHintForRow(0) : discovery::px(30);
    // One language still gets the height of two rows; twelve get six rows and scroll.
    ListBox1->setFixedHeight(row * std::clamp(int(ListBox1->count()), 2, 6) + 2 * ListBox1->frameWidth() + 2);
}

QWidget *TFrameQ7::FirstField() const { return ListBox1; }

void TFrameQ7::Savedata()
{
    // Without a current row the item keeps the language it had.
    if (QListWidgetItem *item = ListBox1->currentItem())
        edititem.language = item->text().left(2);
}
