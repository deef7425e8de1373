/*
 * Asks for a main category and then for a subcategory or, in the agenda category, for dates.
 * Choices go into `edititem` as they are made, so there is no Savedata here. The lists arrive in
 * stages: CategoryWait sees to the main categories, FillMainCategories shows them,
 * MainCategoryChosen asks for the subcategories, and FillSubCatCombo shows those when the receiver
 * registered in initFrame is called. Problem holds "Next" back until item and choosers agree.
 */
#include "screens/advertiser/creation/uframeQ9.h"

#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "common/uitextref.h"
#include "listing/detailstate.h"
#include "net/dataqueries.h"
#include "net/receivers.h"
#include "screens/discovery/discoverykit.h"
#include "screens/shared/categorywait.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Given to every agenda ad by MainCategoryChosen; the user is not asked for it.
constexpr int kAgendaSubcategory = 1000;

QComboBox *Chooser(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    ui::StyleChooser(box);
    return box;
}

// A day of 0 means no date. Other values count days in the TDateTime way, so 45000 shows as
// 2023-03-15.
QString DayText(double day)
{
    return day == 0 ? QStringLiteral("- not set -") : FromTDateTime(day).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TFrameQ9::TFrameQ9(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ9"), 10)
{
    ComboBox1 = Chooser(Card(), QStringLiteral("ComboBox1"));
    AddRow(ComboBox1);
    CategoryWait = new TCategoryWait(Card());
    AddRow(CategoryWait);
    // Fills only while nothing is chosen, so a late signal does not reset a choice already made.
    connect(CategoryWait, &TCategoryWait::ready, this, [this] {
        if (ComboBox1->currentIndex() < 0)
            FillMainCategories();
    });

    SubPanel = new QWidget(Card());
    SubPanel->setObjectName(QStringLiteral("SubPanel"));
    auto *sub = new QVBoxLayout(SubPanel);
    sub->setContentsMargins(0, 0, 0, 0);
    Label2 = accountform::Explanation(SubPanel, QStringLiteral("Label2"));
    ComboBox2 = Chooser(SubPanel, QStringLiteral("ComboBox2"));
    sub->addWidget(Label2);
    sub->addWidget(ComboBox2);
    AddRow(SubPanel);

    DatePanel = new QWidget(Card());
    DatePanel->setObjectName(QStringLiteral("DatePanel"));
    auto *dates = new QVBoxLayout(DatePanel);
    dates->setContentsMargins(0, 0, 0, 0);
    Label3 = accountform::Explanation(DatePanel, QStringLiteral("Label3"));
    Label4 = accountform::Explanation(DatePanel, QStringLiteral("Label4"));
    Label5 = accountform::Explanation(DatePanel, QStringLiteral("Label5"));
    Button1 = accountform::MainButton(DatePanel, QStringLiteral("Button1"));
    Button1->setFill(QColor(0xFF, 0xFF, 0xFF));
    Button1->setStroke(discovery::kDodgerBlue, 2);
    Button1->setTextColor(discovery::kDodgerBlue);
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label5),
                       static_cast<QWidget *>(Button1)})
        dates->addWidget(w);
    AddRow(DatePanel);
    SubPanel->hide();
    DatePanel->hide();

    // `activated` reports the user's choices only, so the clear and setCurrentIndex calls of the
    // fill methods do not run these handlers or overwrite the item.
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int index) { MainCategoryChosen(ComboBox1->itemData(index).toInt()); });
    connect(ComboBox2, &QComboBox::activated, this, [this](int index) {
        edititem.SubCat_ID = ComboBox2->itemData(index).toInt();
        UpdateNext();
    });
    connect(Button1, &TTapButton::tapped, this, &TFrameQ9::Button1Click);
    SetLan();
}

// The registered function holds `this`, so it must not outlive the page.
TFrameQ9::~TFrameQ9() { receivers::Unregister(Receiver::Q9_FillSubCatCombo); }

void TFrameQ9::initFrame()
{
    receivers::Register(Receiver::Q9_FillSubCatCombo, [this](const QString &) { FillSubCatCombo(); });
}

void TFrameQ9::SetStepTexts()
{
    Label1->setText(lan(272));
    Label2->setText(lan(273));
    Label3->setText(lan(274));
    ComboBox1->setAccessibleName(lan(272));
    ComboBox1->setPlaceholderText(lan(229));
    ComboBox2->setAccessibleName(lan(273));
    ComboBox2->setPlaceholderText(lan(230));
    Button1->setText(lan(580));
    Button1->setAccessibleName(lan(274));
    CategoryWait->SetLan();
    ShowDates();
}

void TFrameQ9::ShowDates()
{
    Label4->setText(lan(232) + QLatin1Char(' ') + DayText(edititem.startdate));
    Label5->setText(lan(233) + QLatin1Char(' ') + DayText(edititem.enddate));
}

void TFrameQ9::FillFromItem()
{
    // Makes the pair consistent before the chooser is filled, so an agenda item opens with its
    // dates.
    if (edititem.SubCat_ID == kAgendaSubcategory)
        edititem.MainCat_ID = discovery::kAgendaCategory;
    ShowDates();
    ComboBox1->clear();
    SubPanel->hide();
    DatePanel->hide();
    // When the categories are not there yet, the `ready` signal fills the chooser later.
    if (CategoryWait->Ensure())
        FillMainCategories();
}

void TFrameQ9::FillMainCategories()
{
    TCategoryWait::FillChooser(ComboBox1, edititem.MainCat_ID);
    // Passes the id the item already has, so MainCategoryChosen opens the right panel and keeps
    // the stored subcategory.
    if (ComboBox1->currentIndex() >= 0)
        MainCategoryChosen(edititem.MainCat_ID);
    UpdateNext();
}

QWidget *TFrameQ9::FirstField() const { return ComboBox1; }

void TFrameQ9::MainCategoryChosen(int id)
{
    // Must be compared before the next line overwrites the old id. With category 5 and subcategory
    // 42 stored, choosing 5 again keeps 42, while choosing 6 sets it to 0.
    const bool sameAsBefore = id == edititem.MainCat_ID;
    edititem.MainCat_ID = id;
    if (id == discovery::kAgendaCategory) {
        SubPanel->hide();
        DatePanel->show();
        edititem.SubCat_ID = kAgendaSubcategory;
    } else {
        DatePanel->hide();
        SubPanel->show();
        ComboBox2->clear();
        // Another category's subcategory cannot stay chosen.
        if (!sameAsBefore || edititem.SubCat_ID == kAgendaSubcategory)
            edititem.SubCat_ID = 0;
        // Comes after SubCat_ID is settled, because FillSubCatCombo selects by it when the list
        // arrives.
        dataqueries::LoadSubCats(id);
    }
    UpdateNext();
}

void TFrameQ9::FillSubCatCombo()
{
    ComboBox2->clear();
    for (const tSubCat &sub : subcats)
        ComboBox2->addItem(CaptionEscape(sub.title), sub.id);
    // findData gives -1 for an id that is not in the list, and index -1 leaves the chooser without
    // a choice.
    const int chosen = edititem.SubCat_ID > 0 ? ComboBox2->findData(edititem.SubCat_ID) : -1;
    ComboBox2->setCurrentIndex(chosen);
    // The list can arrive after the user has moved on to the agenda category; its fixed
    // subcategory must then stay.
    if (chosen < 0 && edititem.MainCat_ID != discovery::kAgendaCategory)
        edititem.SubCat_ID = 0;
    UpdateNext();
}

int TFrameQ9::Problem() const
{
    if (edititem.MainCat_ID <= 0 || ComboBox1->currentIndex() < 0)
        return uitext(309);
    // The item alone is not enough: while the list is loading, SubCat_ID may still be 42 with
    // ComboBox2 empty, and "Next" has to wait.
    if (edititem.MainCat_ID != discovery::kAgendaCategory && (edititem.SubCat_ID <= 0 || ComboBox2->currentIndex() < 0))
        return uitext(310);
    return 0;
}

void TFrameQ9::resizeEvent(QResizeEvent *e)
{
    TGuidedStep::resizeEvent(e);
    CategoryWait->setScale(discovery::Scale());
}

void TFrameQ9::Button1Click()
{
    daterangemode = 1;
    shell().ShowPage(QStringLiteral("C"), true, QStringLiteral("Q9"));
}
