#pragma once

// The frame every page of the guided creation of a new ad stands on: one question per page under
// the title strip ("Guided new ad, step n of 13"), a progress bar, the explanation, the page's
// own inputs, a hint that says what is still missing, and "Next" ("CornerButton3"), enabled only
// while the page's input may go on. Every page reads its fields from `edititem` when shown and
// writes them back when the user goes on or back, so the tour can be left and resumed.

#include "common/uCommon.h"
#include "screens/account/accountform.h"
#include "ui/pageframe.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class TTapButton;

namespace guided {

// Steps of the tour, the introduction not counted.
inline constexpr int kSteps = 13;

// Field limits of the tour, the same as the piece editor's.
inline constexpr int kTitleMax = 60;
inline constexpr int kSubtitleMax = 100;
inline constexpr int kStreetMax = 100;
inline constexpr int kFreeTextMax = 490;
inline constexpr int kWebsiteMax = 100;
inline constexpr int kEmailMax = 100;
inline constexpr int kPhoneMax = 15;
inline constexpr int kKeywordMax = 48;

// Loose checks of optional contact fields: empty passes, and so does anything that can be one.
bool LooksLikeEmail(const QString &text);
bool LooksLikeWebsite(const QString &text);
bool LooksLikePhone(const QString &text);

} // namespace guided

class TGuidedStep : public TPageFrame {
    Q_OBJECT
public:
    // `step` is the number shown in the title (0: the introduction, no number and no progress).
    TGuidedStep(IShell &shell, QWidget *owner, const QString &frameName, int step);

    void SetLan() override;
    void PreShowData() override;
    void Savedata() override {}

    // The "Next" handler: says why the page cannot go on, or stores it and shows the next page.
    void CornerButton3Click();
    // Enables "Next" and shows the hint for the page's present input.
    void UpdateNext();

    // The UI text that says why the page cannot go on; 0 when it may.
    virtual int Problem() const { return 0; }
    virtual QString NextPage() const = 0;

    QLabel *Label7 = nullptr; // title
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr; // explanation
    QLabel *Hint = nullptr;   // what is still missing
    TTapButton *CornerButton3 = nullptr;

protected:
    // Each page fills its inputs from `edititem` here and names the one that gets the focus.
    virtual void FillFromItem() {}
    virtual QWidget *FirstField() const { return nullptr; }
    // Captions of the page's own controls; Label1 and the title are the frame's.
    virtual void SetStepTexts() {}
    // Goes on without a check (the upload page sends instead).
    virtual void GoOn();

    // Adds a widget to the card, above the hint and "Next".
    void AddRow(QWidget *row);
    QLabel *AddText(const QString &name);
    QLineEdit *AddLineField(const QString &name, int maxLength);
    QPlainTextEdit *AddTextArea(const QString &name, int maxLength, QLabel **counter);
    QWidget *Card() const { return m_form.card; }
    void FrameResized();
    void resizeEvent(QResizeEvent *e) override;

    int m_step;

private:
    QWidget *m_header = nullptr;
    accountform::Form m_form;
    int m_rowsAdded = 0;
};

// A page that asks for one line of `edititem` ("Edit1"): the title, subtitle, website, e-mail
// address or phone number. The text is stored trimmed.
class TLineStep : public TGuidedStep {
    Q_OBJECT
public:
    struct Field {
        QString tItem::*member;
        int maxLength;
        int explanation;                        // UI text under the title
        Qt::InputMethodHints keyboard;          // the keyboard a phone shows
        int (*problem)(const QString &trimmed); // the UI text of a refusal, 0 when it may go on
        const char *next;
    };
    TLineStep(IShell &shell, QWidget *owner, const QString &frameName, int step, const Field &field);

    void Savedata() override;
    int Problem() const override;
    QString NextPage() const override { return QString::fromLatin1(m_field.next); }

    QLineEdit *Edit1 = nullptr;

protected:
    void FillFromItem() override;
    QWidget *FirstField() const override;
    void SetStepTexts() override;

private:
    Field m_field;
};
