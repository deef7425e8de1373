#pragma once

// Page "F": the meta data editor of one of the user's ads. The advertiser changes its language,
// category and subcategory, city, keywords (three for a free ad, ten for a paid one) and whether
// the public may comment; team members also see the ad's promotion code. The red upload bar
// blinks while the copy differs from the stored ad and sends the meta form ("z=item_iu_m").

#include "ui/pageframe.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TCategoryWait;
class TCitySearch;
class TSearchEdit;
class TTapButton;
struct TCityChoice;

class TFrameF : public TPageFrame {
    Q_OBJECT
public:
    TFrameF(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void TriggerUDP() override {}
    void Savedata() override { SaveFields(); }

    // Stores the keyword fields into metaitem and says what is missing: 0 nothing, 2 the main
    // category, 3 the subcategory, 4 the city.
    int SaveFields();
    // Compares the copy with the stored ad and arms the upload bar.
    void Update_upload();
    void FillSubCatCombo();
    void ProcessCitylist(const QString &reply);
    void ToonPromocode();
    void Hidedata() {}
    // The tap on the upload bar.
    void UploadTap();

    static constexpr int kKeywordCount = 10;
    static constexpr int kKeywordLength = 48;

    QWidget *HeaderRect = nullptr;
    QLabel *Label1 = nullptr;       // title
    QComboBox *ComboBox1 = nullptr; // language
    QComboBox *ComboBox2 = nullptr; // main category
    QWidget *SubCatPanel = nullptr;
    QComboBox *ComboBox3 = nullptr; // subcategory
    TSearchEdit *Edit1 = nullptr;   // city
    QLineEdit *KeywordEdit[kKeywordCount] = {};
    QCheckBox *CheckBox1 = nullptr; // allow chat (not changed here)
    QCheckBox *CheckBox2 = nullptr; // allow public comments
    QLabel *PromoLabel = nullptr;
    TTapButton *UploadBar = nullptr;
    QTimer *Timer1 = nullptr;              // blink of the upload bar
    TCategoryWait *CategoryWait = nullptr; // the categories had not arrived when the ad was shown
    TCitySearch *CitySearch = nullptr;

    // Screen state.
    bool loading = true;
    QWidget *ATarget = nullptr;
    int LocalMainCat_ID = 0;
    int LocalSubCat_ID = 0;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void BuildCard();
    QLabel *Caption(const QString &name);
    void FrameResized();
    void FillLanguages();
    void FillMainCategories();
    void SelectLanguage(const QString &code);
    void ChooseMainCategory(int id, bool fresh);
    void ShowKeywordFields();
    void CityChosen(const TCityChoice &place);
    void ScrollToField(QWidget *field);
    void Blink();
    void SetBarInk(bool black);

    QScrollArea *m_scroll = nullptr;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_fields = nullptr;
    QList<QLabel *> m_captions;
    bool m_inkBlack = false;
};
