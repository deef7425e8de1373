#pragma once

// Page "P1": the title editor of the piece editor. It edits the title editor's copy of the ad
// (`titleitem`): title and subtitle with their style, size and colours, the title's font and
// background, whether the title is text, a logo beside the text or a banner, and the wheelchair
// mark. The block on top shows the title as it will look and follows every change. A free ad
// keeps the plain style: only its texts and the mark can change. Back hands the copy to the
// piece editor (`pieceitem`).

#include "ui/pageframe.h"

#include <QString>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class TColourBox;
class TFontPicker;
class TSwitch;
class TTapButton;

class TFrameP1 : public TPageFrame {
    Q_OBJECT
public:
    TFrameP1(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void Savedata() override { SaveData(); }

    // Removes the preview.
    void HideData();
    // Back: the piece editor takes this copy.
    void SaveData();
    // The options and fields for the ad's kind and title layout.
    void ApplyLayoutChoice();
    // Builds the preview anew from the copy.
    void ShowPreview();
    // The picture button: the crop editor for the logo or the banner.
    void PictureButtonTap();

    // The layout options, by `title_is_picture`.
    enum Layout { TextOnly = 0, LogoAndText = 1, Banner = 2 };
    int chosenLayout() const;
    // How many times the preview was built since the page was made.
    int previewBuilds() const { return m_previewBuilds; }

    static constexpr int kSizeMin = 5;
    static constexpr int kSizeMax = 40;
    static constexpr int kPreviewPasses = 3;

    // True while the page fills its controls: their change events are ignored.
    bool loading = true;
    // The font chosen in the font picker.
    QString newfontname;

    QWidget *HeaderRect = nullptr;
    QLabel *Label1 = nullptr; // title
    QWidget *PreviewPanel = nullptr;
    QLabel *PreviewCaption = nullptr;
    QWidget *PreviewBox = nullptr; // the title block is built in here

    QWidget *LayoutCard = nullptr;
    QAbstractButton *TextOnlyOption = nullptr;
    QAbstractButton *LogoOption = nullptr;
    QAbstractButton *BannerOption = nullptr;
    QLabel *LayoutNote = nullptr; // why options are dimmed, or what the banner does
    TTapButton *PictureButton = nullptr;

    QLineEdit *TitleEdit = nullptr;
    QWidget *TitleStyleBox = nullptr;
    QToolButton *TitleBold = nullptr;
    QToolButton *TitleUnderline = nullptr;
    QToolButton *TitleItalic = nullptr;
    QSpinBox *TitleSize = nullptr;
    TFontPicker *FontPicker = nullptr;
    TColourBox *TitleColour = nullptr;
    TColourBox *BackgroundColour = nullptr;

    QLineEdit *SubtitleEdit = nullptr;
    QWidget *SubtitleStyleBox = nullptr;
    QToolButton *SubtitleBold = nullptr;
    QToolButton *SubtitleUnderline = nullptr;
    QToolButton *SubtitleItalic = nullptr;
    QSpinBox *SubtitleSize = nullptr;
    TColourBox *SubtitleColour = nullptr;

    TSwitch *AccessSwitch = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct StyleRow {
        QToolButton *bold = nullptr;
        QToolButton *underline = nullptr;
        QToolButton *italic = nullptr;
        QSpinBox *size = nullptr;
        QToolButton *smaller = nullptr;
        QToolButton *larger = nullptr;
    };

    void BuildPreview(QVBoxLayout *page);
    void BuildLayoutCard();
    void BuildTitleCard();
    void BuildSubtitleCard();
    void BuildAccessCard();
    QWidget *NewCard(const QString &name, const QString &headingName);
    QWidget *StyleBox(QWidget *card, const QString &name, const QString &prefix, StyleRow &row);
    QLabel *Caption(QWidget *parent, const QString &name);
    void ConnectChanges();
    void PlaceCards(int contentWidth);
    void FrameResized();
    void SizeCards();
    void SizeStyleBoxes();
    void SetStyleTexts(const StyleRow &row, const QString &owner);
    void ApplyLayoutNote();

    // The handlers of the controls; each is ignored while loading and redraws the preview.
    void TextChanged();
    void LayoutChosen(int layout);
    void StyleChanged();
    void FontChosen(const QString &family);
    void ColourChosen();
    void AccessChanged(bool on);

    QScrollArea *m_scroll = nullptr;
    QWidget *m_previewHolder = nullptr;
    QWidget *m_content = nullptr;
    QButtonGroup *m_layouts = nullptr;
    StyleRow m_titleRow;
    StyleRow m_subtitleRow;
    QWidget *m_titleCard = nullptr;
    QWidget *m_subtitleCard = nullptr;
    QWidget *m_accessCard = nullptr;
    QLabel *m_accessNote = nullptr;
    QList<QLabel *> m_headings;
    QList<QLabel *> m_captions;
    int m_columns = 0;
    int m_previewBuilds = 0;
    int m_previewWidth = 0;
    bool m_building = false;
};
