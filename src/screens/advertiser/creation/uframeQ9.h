#pragma once

#include "screens/advertiser/creation/guidedstep.h"

class QComboBox;
class TCategoryWait;

// Page "Q9", step 10 of the guided creation: the main category and then its subcategory, or, for
// the agenda category (16), the first and last day of the event on the date selection "C".
class TFrameQ9 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ9(IShell &shell, QWidget *owner = nullptr);
    ~TFrameQ9() override;
    void initFrame() override;
    int Problem() const override;
    QString NextPage() const override { return QStringLiteral("Q10"); }

    // A main category chosen (or shown again): the subcategories of it, or the dates.
    void MainCategoryChosen(int id);
    // The subcategories of the chosen main category arrived (`subcats`).
    void FillSubCatCombo();
    // "Set": the date selection in its mode for the dates of the new ad.
    void Button1Click();

    QComboBox *ComboBox1 = nullptr;        // main category
    TCategoryWait *CategoryWait = nullptr; // the categories had not arrived when the page showed
    QWidget *SubPanel = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox2 = nullptr; // subcategory
    QWidget *DatePanel = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr; // "From:" and the first day
    QLabel *Label5 = nullptr; // "To:" and the last day
    TTapButton *Button1 = nullptr;

protected:
    void FillFromItem() override;
    QWidget *FirstField() const override;
    void SetStepTexts() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ShowDates();
    // Fills the main categories and shows the stored one as chosen.
    void FillMainCategories();
};
