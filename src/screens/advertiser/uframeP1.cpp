/*
 * Edits the title block of an ad (texts, layout, styles, colours and the access mark) with a live
 * preview above the scrolling cards. PreShowData copies `titleitem` into the controls while
 * `loading` keeps their signals from writing back; ShowData then draws the preview and clears the
 * flag. From there on a change handler stores the new value in `titleitem` and calls ShowPreview,
 * which has the block built from that record. SaveData hands the record to `pieceitem`.
 * FrameResized scales the widgets and moves the cards between one column and two.
 */
#include "screens/advertiser/uframeP1.h"

#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "common/uitextref.h"
#include "listing/blockparts.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "screens/account/accountform.h"
#include "screens/advertiser/creation/guidedstep.h"
#include "screens/advertiser/mycontentkit.h"
#include "screens/discovery/discoverykit.h"
#include "screens/screenstate.h"
#include "ui/colourbox.h"
#include "ui/fontpicker.h"
#include "ui/shell.h"
#include "ui/switchbutton.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace discovery;

namespace {

// The preview box's height before the block says how high it is.
constexpr double kPreviewDesignHeight = 65;
// The cards stand side by side once the page is this wide (design units), up to this width.
constexpr double kTwoColumnsFrom = 600;
// On a wider page the side margins grow instead of the cards; FrameResized works out how much.
constexpr double kContentMaxWidth = 780;
constexpr int kStyleBits = blockparts::kStyleBold | blockparts::kStyleUnderline | blockparts::kStyleItalic;

const QColor kFieldBorder{0xC9, 0xD3, 0xE0};
const QColor kPreviewBackground{0xE4, 0xEA, 0xF2};

// Colours a title looks good in, each with the UI text of its name.
struct NamedColour {
    // Alpha, red, green and blue, one byte each; the palette entries carry full alpha.
    QRgb rgb;
    // A text number instead of a string, so that SetLan can look the name up again after a change
    // of language.
    int name;
};
constexpr NamedColour kPalette[] = {
    {0xFF000000, uitext(1360)}, {0xFFFFFFFF, uitext(1361)}, {0xFF00008B, uitext(1362)}, {0xFF1F5FBF, uitext(1363)},
    {0xFF1E90FF, uitext(1364)}, {0xFF00897B, uitext(1365)}, {0xFF2E7D32, uitext(1366)}, {0xFF827717, uitext(1367)},
    {0xFFF9A825, uitext(1368)}, {0xFFEF6C00, uitext(1369)}, {0xFFC62828, uitext(1370)}, {0xFFD81B60, uitext(1371)},
    {0xFF6A1B9A, uitext(1372)}, {0xFF5D4037, uitext(1373)}, {0xFF757575, uitext(1374)}, {0xFFFFF8E1, uitext(1375)},
};

// The options' captions are the design's own.
const char *const kLayoutCaptions[] = {"Text only", "Logo + Text", "Banner"};

// Colours of ad records are ARGB in 64 bits; the boxes show and give them opaque.
QColor ColourOf(qint64 value) { return TColourBox::opaque(QColor::fromRgba(quint32(value & 0xFFFFFFFF))); }
// The 32-bit value is unsigned, so widening keeps it positive: opaque black, 0xFF000000, is stored
// as 4278190080 and not as a negative number. ColourOf masks the low 32 bits to get back to the
// same colour.
qint64 RecordOf(const QColor &c) { return qint64(TColourBox::opaque(c).rgba()); }

// Dimmed controls are disabled and drawn at half opacity, as the design shows them.
void Dim(QWidget *w, bool dimmed)
{
    w->setEnabled(!dimmed);
    // Removing the effect also deletes it, because the widget owns the effect set on it. A later
    // dimming therefore starts with a new one.
    if (!dimmed) {
        w->setGraphicsEffect(nullptr);
        return;
    }
    // ApplyLayoutChoice runs at each showing and layout change and may dim a widget that is dimmed
    // already; the effect in place is then used again.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(0.5);
}

// A small drawing of each layout for its option: lines of text, a logo beside them, a banner.
QPixmap LayoutPicture(int layout, QSize size, double dpr)
{
    // The pixmap is sized in device pixels, while the drawing below uses logical ones. A size of
    // 56 x 22 at ratio 2 gives 112 x 44 real pixels, and the coordinates still run to 56 and 22.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free on each side, so that the outline, 1.2 wide and centred on the edge,
    // is not cut off.
    const QRectF card(1, 1, size.width() - 2, size.height() - 2);
    p.setPen(QPen(QColor(0x9A, 0xA8, 0xBA), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 4, 4);
    p.setPen(Qt::NoPen);
    const double h = card.height();
    if (layout == TFrameP1::Banner) {
        QLinearGradient g(card.topLeft(), card.topRight());
        g.setColorAt(0, QColor(0xF9, 0xA8, 0x25));
        g.setColorAt(1, QColor(0xD8, 0x1B, 0x60));
        p.setBrush(g);
        p.drawRoundedRect(card.adjusted(3, 3, -3, -3), 3, 3);
        return pm;
    }
    // For a 56 x 22 picture the card is 54 x 20, so h is 20. Plain text starts at 1 + 4 = 5. With
    // a logo, a 12 x 12 square stands at 5 and the text lines start at 1 + 20 + 2 = 23.
    double left = card.left() + h * 0.2;
    if (layout == TFrameP1::LogoAndText) {
        p.setBrush(QColor(0x2E, 0x7D, 0x32));
        p.drawRoundedRect(QRectF(card.left() + 4, card.top() + 4, h - 8, h - 8), 3, 3);
        left = card.left() + h + 2;
    }
    p.setBrush(QColor(0x00, 0x00, 0x8B));
    p.drawRoundedRect(QRectF(left, card.top() + h * 0.25, (card.right() - left) * 0.8, h * 0.22), 2, 2);
    p.setBrush(QColor(0x9A, 0xA8, 0xBA));
    p.drawRoundedRect(QRectF(left, card.top() + h * 0.6, (card.right() - left) * 0.55, h * 0.14), 2, 2);
    return pm;
}

QToolButton *StyleToggle(QWidget *parent, const QString &name, const QString &glyph)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setText(glyph);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; background: white;"
                                    " color: #20202A; }"
                                    "QToolButton:checked { background: %2; border-color: %2; color: white; }")
                         .arg(kFieldBorder.name(), kDodgerBlue.name()));
    return b;
}

QSpinBox *SizeSpinner(QWidget *parent, const QString &name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The spinner clamps what it is given to this range. A stored size outside it is shown as the
    // nearest bound, and that bound reaches the record at the next style change.
    spin->setRange(TFrameP1::kSizeMin, TFrameP1::kSizeMax);
    spin->setAlignment(Qt::AlignCenter);
    // Steps come from the large buttons beside it (and the keys and the wheel).
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setStyleSheet(QStringLiteral("QSpinBox { border: 1px solid %1; border-radius: 8px; background: white; }")
                            .arg(kFieldBorder.name()));
    return spin;
}

// The "-" or "+" beside a size spinner.
QToolButton *StepButton(QWidget *parent, QSpinBox *spin, int step)
{
    // The button takes its name from the spinner, which must have its own name by now: "TitleSize"
    // gives "TitleSizeDown" and "TitleSizeUp".
    auto *b = new QToolButton(parent);
    b->setObjectName(spin->objectName() + (step < 0 ? QStringLiteral("Down") : QStringLiteral("Up")));
    b->setText(step < 0 ? QStringLiteral("\u2212") : QStringLiteral("+"));
    // Holding the button down repeats its click, so the size runs on until it is released; stepBy
    // stops at the ends of the spinner's range.
    b->setAutoRepeat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; background: white;"
                                    " color: #20202A; }"
                                    "QToolButton:pressed { background: #EAF4FF; }")
                         .arg(kFieldBorder.name()));
    // With the spinner as the context object the connection ends when the spinner is destroyed, so
    // the captured pointer is not used after that.
    QObject::connect(b, &QToolButton::clicked, spin, [spin, step] { spin->stepBy(step); });
    return b;
}

int StyleBitsOf(QToolButton *bold, QToolButton *underline, QToolButton *italic)
{
    return (bold->isChecked() ? blockparts::kStyleBold : 0) | (underline->isChecked() ? blockparts::kStyleUnderline : 0)
           | (italic->isChecked() ? blockparts::kStyleItalic : 0);
}

void SetSwatchTexts(TColourBox *box)
{
    // The list is built anew at each call, because the names in it belong to the current language.
    QList<TColourBox::Swatch> swatches;
    for (const NamedColour &c : kPalette)
        swatches.append({QColor::fromRgba(c.rgb), lan(c.name)});
    box->setSwatches(swatches);
    box->setCustomTexts(lan(1355), lan(1356));
}

} // namespace

TFrameP1::TFrameP1(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameP1"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("Label1"), &HeaderRect, &Label1);
    // The preview goes into the page itself and not into the scroll area, so it stays in view
    // while the user scrolls through the cards.
    BuildPreview(page);

    m_scroll = KineticScrollArea(this, QStringLiteral("VertScrollBox1"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(ThinScrollBars());
    // The cards hold wrapped notes, whose height follows their width: the area sizes its column.
    m_scroll->setWidgetResizable(true);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("CardColumn"));
    auto *rows = new QVBoxLayout(column);
    // The stretch takes up spare height below the cards, which keeps them at the top of a tall
    // page. The content is inserted at index 0 further down to come before it.
    rows->addStretch(1);
    m_scroll->setWidget(column);
    m_content = new QWidget(column);
    m_content->setObjectName(QStringLiteral("TitleCards"));
    auto *columns = new QHBoxLayout(m_content);
    columns->setContentsMargins(0, 0, 0, 0);
    // Both columns exist from the start, each with just a closing stretch. PlaceCards reaches them
    // by index 0 and 1 and inserts the cards before that stretch, so neither the order nor the
    // stretch may change here alone.
    for (int c = 0; c < 2; ++c) {
        auto *cards = new QVBoxLayout;
        cards->setContentsMargins(0, 0, 0, 0);
        cards->addStretch(1);
        columns->addLayout(cards, 1);
    }
    rows->insertWidget(0, m_content);
    page->addWidget(m_scroll, 1);

    // The build methods create the cards without putting them into a column; PlaceCards does that
    // later. ConnectChanges and SetLan come last because they use widgets from all four cards.
    BuildLayoutCard();
    BuildTitleCard();
    BuildSubtitleCard();
    BuildAccessCard();
    ConnectChanges();
    SetLan();
}

// --- building -------------------------------------------------------------------------------

void TFrameP1::BuildPreview(QVBoxLayout *page)
{
    m_previewHolder = new QWidget(this);
    m_previewHolder->setObjectName(QStringLiteral("PreviewHolder"));
    m_previewHolder->setAttribute(Qt::WA_StyledBackground);
    m_previewHolder->setStyleSheet(QStringLiteral("#PreviewHolder { background: %1; border-bottom: 1px solid %2; }")
                                       .arg(kPreviewBackground.name(), kFieldBorder.name()));
    auto *centre = new QHBoxLayout(m_previewHolder);
    PreviewPanel = new QWidget(m_previewHolder);
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    auto *column = new QVBoxLayout(PreviewPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    PreviewCaption = new QLabel(PreviewPanel);
    PreviewCaption->setObjectName(QStringLiteral("PreviewCaption"));
    PreviewCaption->setTextFormat(Qt::PlainText);
    PreviewCaption->setStyleSheet(QStringLiteral("color: %1;").arg(ui::kMutedInk.name()));
    PreviewBox = new QWidget(PreviewPanel);
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    // Lets eventFilter notice a new width of the box and have the block built again for it.
    PreviewBox->installEventFilter(this);
    column->addWidget(PreviewCaption);
    column->addWidget(PreviewBox);
    centre->addWidget(PreviewPanel, 1);
    page->addWidget(m_previewHolder);
}

QLabel *TFrameP1::Caption(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kDarkSlateGrey.name()));
    // Collected so that SizeCards can scale the font of the captions with the page; the headings
    // are gathered in the same way in NewCard.
    m_captions.append(label);
    return label;
}

QWidget *TFrameP1::NewCard(const QString &name, const QString &headingName)
{
    auto *card = new QWidget(m_content);
    card->setObjectName(name);
    // A plain QWidget needs this attribute to paint the background of its style sheet. The sheet
    // selects by object name, so the white, rounded look does not spread to the widgets inside the
    // card.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 12px; }").arg(name));
    // The builders cast the card's layout back to QVBoxLayout to add their widgets below the
    // heading, so this type has to stay the same.
    auto *column = new QVBoxLayout(card);
    auto *heading = new QLabel(card);
    heading->setObjectName(headingName);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(kDarkSlateGrey.name()));
    column->addWidget(heading);
    m_headings.append(heading);
    return card;
}

void TFrameP1::BuildLayoutCard()
{
    LayoutCard = NewCard(QStringLiteral("LayoutCard"), QStringLiteral("LayoutHeading"));
    auto *column = static_cast<QVBoxLayout *>(LayoutCard->layout());
    auto *options = new QHBoxLayout;
    m_layouts = new QButtonGroup(this);
    m_layouts->setExclusive(true);
    const QString names[] = {QStringLiteral("TextOnlyOption"), QStringLiteral("LogoOption"),
                             QStringLiteral("BannerOption")};
    // The arrays here and the captions are indexed by the layout value, which also becomes the
    // button's id and is what `titleitem.title_is_picture` holds. A new layout needs an entry in
    // each array, and reordering the values would change the meaning of stored ads.
    QAbstractButton **buttons[] = {&TextOnlyOption, &LogoOption, &BannerOption};
    for (int layout = TextOnly; layout <= Banner; ++layout) {
        auto *option = new QToolButton(LayoutCard);
        option->setObjectName(names[layout]);
        option->setCheckable(true);
        option->setText(QString::fromLatin1(kLayoutCaptions[layout]));
        option->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        option->setCursor(Qt::PointingHandCursor);
        option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        option->setStyleSheet(
            QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; background: white; color: #20202A;"
                           " padding: 6px 2px; }"
                           "QToolButton:checked { border: 2px solid %2; background: #EAF4FF; color: %3; }")
                .arg(kFieldBorder.name(), kDodgerBlue.name(), ui::kButtonBlue.name()));
        // With the layout as id, checkedId and idToggled deliver the layout directly, without a
        // table from button to value.
        m_layouts->addButton(option, layout);
        options->addWidget(option, 1);
        *buttons[layout] = option;
    }
    column->addLayout(options);
    LayoutNote = new QLabel(LayoutCard);
    LayoutNote->setObjectName(QStringLiteral("LayoutNote"));
    LayoutNote->setTextFormat(Qt::PlainText);
    LayoutNote->setWordWrap(true);
    LayoutNote->setStyleSheet(QStringLiteral("color: %1;").arg(ui::kMutedInk.name()));
    column->addWidget(LayoutNote);
    PictureButton = new TTapButton(LayoutCard);
    PictureButton->setObjectName(QStringLiteral("PictureButton"));
    PictureButton->setFill(QColor(0x1F, 0x5F, 0xBF));
    PictureButton->setTextColor(Qt::white);
    PictureButton->setCornerRadius(10);
    PictureButton->setFocusPolicy(Qt::StrongFocus);
    mycontent::EnsureIcons();
    PictureButton->setIconResource(QStringLiteral(":/advertiser/icons/picture.svg"));
    PictureButton->setIconFraction(0.7);
    connect(PictureButton, &TTapButton::tapped, this, &TFrameP1::PictureButtonTap);
    column->addWidget(PictureButton);
}

QWidget *TFrameP1::StyleBox(QWidget *card, const QString &name, const QString &prefix, StyleRow &row)
{
    auto *box = new QWidget(card);
    box->setObjectName(name);
    // Row 0 holds the toggles and the size over both grid columns. The callers add their own rows
    // from 1 on, and SizeStyleBoxes looks the first row up at position 0, 0.
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // One row: the three style toggles at the left, the size with its steps at the right.
    auto *toggles = new QHBoxLayout;
    auto *styles = new QHBoxLayout;
    // The widgets are handed back through `row`, so that language, size and signal code can treat
    // the title and the subtitle alike.
    row.bold = StyleToggle(box, prefix + QStringLiteral("Bold"), QStringLiteral("B"));
    row.underline = StyleToggle(box, prefix + QStringLiteral("Underline"), QStringLiteral("U"));
    row.italic = StyleToggle(box, prefix + QStringLiteral("Italic"), QStringLiteral("I"));
    for (QToolButton *b : {row.bold, row.underline, row.italic})
        styles->addWidget(b);
    toggles->addLayout(styles);
    toggles->addStretch(1);
    auto *size = new QHBoxLayout;
    // The name has to be the spinner's name plus "Caption", as in "TitleSize" and
    // "TitleSizeCaption": SetStyleTexts finds the label that way.
    QLabel *sizeCaption = Caption(box, prefix + QStringLiteral("SizeCaption"));
    sizeCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.size = SizeSpinner(box, prefix + QStringLiteral("Size"));
    sizeCaption->setBuddy(row.size);
    row.smaller = StepButton(box, row.size, -1);
    row.larger = StepButton(box, row.size, 1);
    for (QWidget *w : {static_cast<QWidget *>(sizeCaption), static_cast<QWidget *>(row.smaller),
                       static_cast<QWidget *>(row.size), static_cast<QWidget *>(row.larger)})
        size->addWidget(w);
    toggles->addLayout(size);
    grid->addLayout(toggles, 0, 0, 1, 2);
    return box;
}

void TFrameP1::BuildTitleCard()
{
    m_titleCard = NewCard(QStringLiteral("TitleCard"), QStringLiteral("TitleHeading"));
    auto *column = static_cast<QVBoxLayout *>(m_titleCard->layout());
    TitleEdit = accountform::Field(m_titleCard, QStringLiteral("TitleEdit"), guided::kTitleMax);
    column->addWidget(TitleEdit);
    TitleStyleBox = StyleBox(m_titleCard, QStringLiteral("TitleStyleBox"), QStringLiteral("Title"), m_titleRow);
    // These members point to the same widgets as the row does; the row is there for code that
    // handles both texts in a loop.
    TitleBold = m_titleRow.bold;
    TitleUnderline = m_titleRow.underline;
    TitleItalic = m_titleRow.italic;
    TitleSize = m_titleRow.size;
    auto *grid = static_cast<QGridLayout *>(TitleStyleBox->layout());
    QLabel *fontCaption = Caption(TitleStyleBox, QStringLiteral("FontCaption"));
    FontPicker = new TFontPicker(TitleStyleBox);
    FontPicker->setObjectName(QStringLiteral("FontPicker"));
    FontPicker->setFallback(&blockparts::closeFamily);
    fontCaption->setBuddy(FontPicker);
    // The caption and the font picker take a full row each; the two colour boxes share row 3 side
    // by side.
    grid->addWidget(fontCaption, 1, 0, 1, 2);
    grid->addWidget(FontPicker, 2, 0, 1, 2);
    TitleColour = new TColourBox(TitleStyleBox);
    TitleColour->setObjectName(QStringLiteral("TitleColour"));
    BackgroundColour = new TColourBox(TitleStyleBox);
    BackgroundColour->setObjectName(QStringLiteral("BackgroundColour"));
    grid->addWidget(TitleColour, 3, 0);
    grid->addWidget(BackgroundColour, 3, 1);
    column->addWidget(TitleStyleBox);
}

void TFrameP1::BuildSubtitleCard()
{
    m_subtitleCard = NewCard(QStringLiteral("SubtitleCard"), QStringLiteral("SubtitleHeading"));
    auto *column = static_cast<QVBoxLayout *>(m_subtitleCard->layout());
    SubtitleEdit = accountform::Field(m_subtitleCard, QStringLiteral("SubtitleEdit"), guided::kSubtitleMax);
    column->addWidget(SubtitleEdit);
    SubtitleStyleBox =
        StyleBox(m_subtitleCard, QStringLiteral("SubtitleStyleBox"), QStringLiteral("Subtitle"), m_subtitleRow);
    SubtitleBold = m_subtitleRow.bold;
    SubtitleUnderline = m_subtitleRow.underline;
    SubtitleItalic = m_subtitleRow.italic;
    SubtitleSize = m_subtitleRow.size;
    SubtitleColour = new TColourBox(SubtitleStyleBox);
    SubtitleColour->setObjectName(QStringLiteral("SubtitleColour"));
    static_cast<QGridLayout *>(SubtitleStyleBox->layout())->addWidget(SubtitleColour, 1, 0);
    column->addWidget(SubtitleStyleBox);
}

void TFrameP1::BuildAccessCard()
{
    // Built by hand instead of with NewCard, because this card has no heading: the switch carries
    // its own text.
    m_accessCard = new QWidget(m_content);
    m_accessCard->setObjectName(QStringLiteral("AccessCard"));
    m_accessCard->setAttribute(Qt::WA_StyledBackground);
    m_accessCard->setStyleSheet(QStringLiteral("#AccessCard { background: white; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(m_accessCard);
    AccessSwitch = new TSwitch(m_accessCard);
    AccessSwitch->setObjectName(QStringLiteral("AccessSwitch"));
    m_accessNote = new QLabel(m_accessCard);
    m_accessNote->setObjectName(QStringLiteral("AccessNote"));
    m_accessNote->setTextFormat(Qt::PlainText);
    m_accessNote->setWordWrap(true);
    m_accessNote->setStyleSheet(QStringLiteral("color: %1;").arg(ui::kMutedInk.name()));
    column->addWidget(AccessSwitch);
    column->addWidget(m_accessNote);
}

void TFrameP1::ConnectChanges()
{
    // These signals also fire when PreShowData fills the controls. The handlers return at once
    // while `loading` is set, which keeps a half-filled page from overwriting `titleitem`.
    connect(TitleEdit, &QLineEdit::textChanged, this, &TFrameP1::TextChanged);
    connect(SubtitleEdit, &QLineEdit::textChanged, this, &TFrameP1::TextChanged);
    // A change of option toggles two buttons, the old one off and the new one on. Reacting to the
    // checked one alone makes a choice count once.
    connect(m_layouts, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            LayoutChosen(id);
    });
    for (QToolButton *b : {TitleBold, TitleUnderline, TitleItalic, SubtitleBold, SubtitleUnderline, SubtitleItalic})
        connect(b, &QToolButton::toggled, this, &TFrameP1::StyleChanged);
    for (QSpinBox *spin : {TitleSize, SubtitleSize})
        connect(spin, &QSpinBox::valueChanged, this, &TFrameP1::StyleChanged);
    connect(FontPicker, &TFontPicker::familyChosen, this, &TFrameP1::FontChosen);
    for (TColourBox *box : {TitleColour, BackgroundColour, SubtitleColour})
        connect(box, &TColourBox::colourChosen, this, &TFrameP1::ColourChosen);
    connect(AccessSwitch, &TSwitch::toggled, this, &TFrameP1::AccessChanged);
}

// --- page protocol --------------------------------------------------------------------------

void TFrameP1::SetLan()
{
    Label1->setText(lan(715));
    PreviewCaption->setText(lan(1349));
    const std::pair<const char *, int> headings[] = {
        {"LayoutHeading", uitext(1348)}, {"TitleHeading", uitext(221)}, {"SubtitleHeading", uitext(222)}};
    // The headings are kept without members of their own and are found by the object names given
    // to NewCard; a name that is not found is skipped.
    for (const auto &[name, nr] : headings)
        if (auto *label = findChild<QLabel *>(QLatin1String(name)))
            label->setText(lan(nr));
    // The option's caption is fixed text, so only the part before the colon follows the language.
    for (QAbstractButton *option : m_layouts->buttons())
        option->setAccessibleName(lan(1348) + QStringLiteral(": ") + option->text());
    // The button names the picture it leads to, so its text depends on the layout as well as on
    // the language. ApplyLayoutChoice sets it again when the layout changes.
    PictureButton->setText(lan(chosenLayout() == Banner ? 185 : 184));
    PictureButton->setAccessibleName(PictureButton->text());
    PictureButton->setAccessibleDescription(lan(1354));
    PictureButton->setToolTip(lan(1354));
    TitleEdit->setAccessibleName(lan(221));
    TitleEdit->setPlaceholderText(lan(221));
    SubtitleEdit->setAccessibleName(lan(222));
    SubtitleEdit->setPlaceholderText(lan(222));
    TitleStyleBox->setAccessibleName(lan(1358));
    SubtitleStyleBox->setAccessibleName(lan(1359));
    SetStyleTexts(m_titleRow, lan(221));
    SetStyleTexts(m_subtitleRow, lan(222));
    if (auto *caption = findChild<QLabel *>(QStringLiteral("FontCaption")))
        caption->setText(lan(1344));
    FontPicker->setTexts(lan(1350), lan(1351));
    FontPicker->setAccessibleName(lan(221) + QStringLiteral(": ") + lan(1344));
    const std::pair<TColourBox *, int> colours[] = {
        {TitleColour, uitext(1345)}, {BackgroundColour, uitext(1346)}, {SubtitleColour, uitext(1347)}};
    for (const auto &[box, nr] : colours) {
        box->setText(lan(nr));
        box->setAccessibleName(lan(nr));
        SetSwatchTexts(box);
    }
    AccessSwitch->setText(lan(723));
    AccessSwitch->setAccessibleName(lan(723));
    m_accessNote->setText(lan(1357));
    // The note under the options is translated text too, so it is chosen again here.
    ApplyLayoutNote();
}

void TFrameP1::SetStyleTexts(const StyleRow &row, const QString &owner)
{
    const std::pair<QAbstractButton *, int> toggles[] = {
        {row.bold, uitext(1340)}, {row.underline, uitext(1341)}, {row.italic, uitext(1342)}};
    for (const auto &[b, nr] : toggles) {
        // The title and the subtitle have the same toggles. The owner in front tells a screen
        // reader which text a toggle belongs to; the tooltip does without it.
        b->setAccessibleName(owner + QStringLiteral(": ") + lan(nr));
        b->setToolTip(lan(nr));
    }
    row.size->setAccessibleName(owner + QStringLiteral(": ") + lan(1343));
    row.smaller->setAccessibleName(owner + QStringLiteral(": ") + lan(1376));
    row.larger->setAccessibleName(owner + QStringLiteral(": ") + lan(1377));
    // The spinner's own field is read out on its own too.
    if (auto *field = row.size->findChild<QLineEdit *>())
        field->setAccessibleName(row.size->accessibleName());
    if (auto *caption =
            row.size->parentWidget()->findChild<QLabel *>(row.size->objectName() + QStringLiteral("Caption")))
        caption->setText(lan(1343));
}

void TFrameP1::PreShowData()
{
    HideData();
    // Stays set beyond the end of this method: ShowData clears it after the first preview. Until
    // then changes in the controls are not stored, so ShowData has to follow.
    loading = true;
    const tItem &t = titleitem;
    TitleEdit->setText(t.title);
    SubtitleEdit->setText(t.subtitle);
    TitleBold->setChecked(t.title_style & blockparts::kStyleBold);
    TitleUnderline->setChecked(t.title_style & blockparts::kStyleUnderline);
    TitleItalic->setChecked(t.title_style & blockparts::kStyleItalic);
    SubtitleBold->setChecked(t.subtitle_font_style & blockparts::kStyleBold);
    SubtitleUnderline->setChecked(t.subtitle_font_style & blockparts::kStyleUnderline);
    SubtitleItalic->setChecked(t.subtitle_font_style & blockparts::kStyleItalic);
    TitleSize->setValue(t.title_font_size);
    SubtitleSize->setValue(t.subtitle_font_size);
    // The family is kept beside the picker, because StyleChanged stores `newfontname` and not what
    // the picker shows. Without this line the first change of style would put the previous ad's
    // font into this one.
    newfontname = t.title_font_name;
    FontPicker->setFamily(newfontname);
    TitleColour->setColour(ColourOf(t.title_font_color));
    BackgroundColour->setColour(ColourOf(t.title_bg_color));
    SubtitleColour->setColour(ColourOf(t.subtitle_font_color));
    // A stored value other than 1 shows as off and stays in the record until the user moves the
    // switch.
    AccessSwitch->setChecked(t.accessability == 1);
    // Comes after the fields are filled, since it dims or enables them to suit the ad's kind and
    // its layout.
    ApplyLayoutChoice();
    m_scroll->verticalScrollBar()->setValue(0);
    FrameResized();
}

void TFrameP1::ShowData()
{
    // The preview is drawn while `loading` is still set; clearing the flag afterwards opens the
    // page for changes by the user.
    ShowPreview();
    loading = false;
}

void TFrameP1::HideData()
{
    // The list is a copy, so deleting while looping over it is sound. Direct children are enough,
    // as each takes its own children along. They go at once, not later, because ShowPreview builds
    // the next block in the same box right after this.
    for (QWidget *child : PreviewBox->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

// The whole record is copied, not just the fields edited here, so `titleitem` must hold the
// complete ad. Whatever `pieceitem` held before is replaced.
void TFrameP1::SaveData() { pieceitem = titleitem; }

// --- the layout choice ----------------------------------------------------------------------

int TFrameP1::chosenLayout() const { return m_layouts->checkedId() < 0 ? TextOnly : m_layouts->checkedId(); }

void TFrameP1::ApplyLayoutChoice()
{
    // Checking a button below would call LayoutChosen, which would store the shown layout and come
    // back here. The old value is restored at the end because PreShowData calls this with the flag
    // set and LayoutChosen with it clear.
    const bool was = loading;
    loading = true;
    // A free ad is drawn in the plain style: no logo, no banner, no style of its own.
    const bool plain = titleitem.kind < 1;
    for (QWidget *w :
         {static_cast<QWidget *>(LogoOption), static_cast<QWidget *>(BannerOption), TitleStyleBox, SubtitleStyleBox})
        Dim(w, plain);
    const int stored = titleitem.title_is_picture;
    // A free ad whose record says Banner is shown as TextOnly, and so is a value outside the known
    // layouts. The record is left as it is, so its stored layout is still there should the ad be
    // of another kind later.
    const int layout = plain || stored < TextOnly || stored > Banner ? TextOnly : stored;
    m_layouts->button(layout)->setChecked(true);
    // Text alone has no picture to edit; for the other two layouts the button leads to the logo or
    // the banner.
    PictureButton->setVisible(layout != TextOnly);
    PictureButton->setText(lan(layout == Banner ? 185 : 184));
    PictureButton->setAccessibleName(PictureButton->text());
    // The banner takes the place of both texts.
    Dim(TitleEdit, layout == Banner);
    Dim(SubtitleEdit, layout == Banner);
    ApplyLayoutNote();
    loading = was;
}

void TFrameP1::ApplyLayoutNote()
{
    // A free ad gets its own note before the banner is considered; a paid ad gets a note just for
    // the banner. Otherwise the label is hidden, so that it leaves no gap in the card.
    const bool plain = titleitem.kind < 1;
    const QString note = plain ? lan(1352) : chosenLayout() == Banner ? lan(1353) : QString();
    LayoutNote->setText(note);
    LayoutNote->setVisible(!note.isEmpty());
}

void TFrameP1::PictureButtonTap()
{
    const int layout = chosenLayout();
    // The button is hidden for this layout; the check keeps `picturetarget` from being set to the
    // logo if a tap gets here all the same.
    if (layout == TextOnly)
        return;
    // 1 is the logo and 2 the banner, the same numbers the piece editor uses for these pictures.
    // It is set before the page changes, since the crop editor takes its frame from it.
    picturetarget = layout == Banner ? 2 : 1;
    shell().ShowPage(QStringLiteral("M2A1"), true, QStringLiteral("P1"));
}

// --- changes --------------------------------------------------------------------------------

void TFrameP1::TextChanged()
{
    if (loading)
        return;
    // The record gets the trimmed text while the field keeps what was typed. Writing the trimmed
    // text back into the field would remove the space in "My " before the next word could follow.
    titleitem.title = TitleEdit->text().trimmed();
    titleitem.subtitle = SubtitleEdit->text().trimmed();
    ShowPreview();
}

void TFrameP1::LayoutChosen(int layout)
{
    if (loading)
        return;
    // Stored first, because ApplyLayoutChoice reads the layout from the record and not from the
    // buttons. The other way round it would check the old option again.
    titleitem.title_is_picture = layout;
    ApplyLayoutChoice();
    ShowPreview();
}

void TFrameP1::StyleChanged()
{
    if (loading)
        return;
    // Bits the boxes do not show are kept as they were.
    titleitem.title_style = (titleitem.title_style & ~kStyleBits) | StyleBitsOf(TitleBold, TitleUnderline, TitleItalic);
    // One handler serves both texts, so a change to either writes the styles and sizes of both,
    // and the title's font along with them.
    titleitem.title_font_name = newfontname;
    titleitem.title_font_size = TitleSize->value();
    titleitem.subtitle_font_style =
        (titleitem.subtitle_font_style & ~kStyleBits) | StyleBitsOf(SubtitleBold, SubtitleUnderline, SubtitleItalic);
    titleitem.subtitle_font_size = SubtitleSize->value();
    ShowPreview();
}

void TFrameP1::FontChosen(const QString &family)
{
    if (loading)
        return;
    // Has to be set before the call, which copies it into the record and redraws the preview.
    newfontname = family;
    StyleChanged();
}

void TFrameP1::ColourChosen()
{
    if (loading)
        return;
    // The signal does not tell which box changed, so the three colours are stored together.
    // Choosing one therefore also stores the other two as shown, that is, opaque.
    titleitem.title_font_color = RecordOf(TitleColour->colour());
    titleitem.title_bg_color = RecordOf(BackgroundColour->colour());
    titleitem.subtitle_font_color = RecordOf(SubtitleColour->colour());
    ShowPreview();
}

void TFrameP1::AccessChanged(bool on)
{
    if (loading)
        return;
    titleitem.accessability = on ? 1 : 0;
    ShowPreview();
}

// --- the preview ----------------------------------------------------------------------------

void TFrameP1::ShowPreview()
{
    const double sc = Scale();
    // The block is laid out for the box's width. A new height can change that width (a scroll
    // bar comes or goes); the block is then built again, at most three times in all. Pictures
    // need no new pass: they fill the block in place when they arrive.
    m_building = true;
    for (int pass = 0; pass < kPreviewPasses; ++pass) {
        // The block of the pass before has to go first, otherwise the new one would be built on
        // top of it.
        HideData();
        // Layout changes normally wait for the event loop. Activating the layout now makes the
        // width read below the current one.
        if (layout())
            layout()->activate();
        const int width = PreviewBox->width();
        // The block is given the height of the box, so each pass starts from the design height and
        // not from the result of the last one. At scale 1.5 this is 97.5, rounded to the even 98.
        PreviewBox->setFixedHeight(int(RoundHalfEven(kPreviewDesignHeight * sc)));
        const int bottom =
            Items(shell())->showtitle(PreviewBox, 5, PreviewBox->height(), titleitem, false, false, false);
        // Widgets added to a parent that is already visible stay hidden until they are shown.
        for (QWidget *child : PreviewBox->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->show();
        // The box takes the height the block turned out to need, and at least one pixel.
        PreviewBox->setFixedHeight(std::max(1, bottom));
        ++m_previewBuilds;
        // The width the block was really built for; eventFilter compares with it to tell a new
        // width from a mere change of height.
        m_previewWidth = width;
        if (layout())
            layout()->activate();
        // The width survived the new height, so the block fits and the loop ends. If it still
        // differs after the last pass, that block stays until the box is resized again.
        if (PreviewBox->width() == width)
            break;
    }
    // While the flag was set, eventFilter ignored the resizes caused by the loop itself, which
    // would otherwise have started this method again from within. From here on a resize counts
    // again.
    m_building = false;
}

bool TFrameP1::eventFilter(QObject *watched, QEvent *event)
{
    // A wider or narrower window: the block is laid out again for its new width.
    if (watched == PreviewBox && event->type() == QEvent::Resize && !loading && !m_building
        && PreviewBox->width() != m_previewWidth)
        ShowPreview();
    // The filter just looks on: the event goes to the base class and its answer is returned, so
    // the box still gets its resize.
    return TPageFrame::eventFilter(watched, event);
}

// --- sizes ----------------------------------------------------------------------------------

void TFrameP1::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}

void TFrameP1::PlaceCards(int contentWidth)
{
    auto *columns = static_cast<QHBoxLayout *>(m_content->layout());
    auto *left = static_cast<QVBoxLayout *>(columns->itemAt(0)->layout());
    auto *right = static_cast<QVBoxLayout *>(columns->itemAt(1)->layout());
    // The content width decides, not that of the window. At scale 1, 600 gives two columns and 599
    // gives one.
    const int wanted = contentWidth >= px(kTwoColumnsFrom) ? 2 : 1;
    // An empty second column takes no room.
    columns->setSpacing(wanted == 2 ? px(8) : 0);
    columns->setStretch(1, wanted == 2 ? 1 : 0);
    // The cards are moved when the number of columns changes and not at each resize. The spacing
    // above is set before this check because it also depends on the scale.
    if (wanted == m_columns)
        return;
    m_columns = wanted;
    // A card may be in either column, or in none the first time, so it is taken out of both.
    for (QWidget *card : {LayoutCard, m_titleCard, m_subtitleCard, m_accessCard}) {
        left->removeWidget(card);
        right->removeWidget(card);
    }
    const auto put = [](QVBoxLayout *column, std::initializer_list<QWidget *> cards) {
        // A column with nothing but its stretch has count 1, so the first card goes to index 0 and
        // the next to index 1. The cards thus keep the order of the list.
        for (QWidget *card : cards)
            column->insertWidget(column->count() - 1, card); // above the closing stretch
    };
    if (wanted == 1) {
        put(left, {LayoutCard, m_titleCard, m_subtitleCard, m_accessCard});
    } else {
        // The title and the mark at the left, the layout and the subtitle at the right: both
        // columns end at about the same height.
        put(left, {m_titleCard, m_accessCard});
        put(right, {LayoutCard, m_subtitleCard});
    }
}

void TFrameP1::FrameResized()
{
    SizeHeaderBar(HeaderRect, Label1);
    // The preview and the cards share one centred column, up to a readable width.
    const int margin = px(8);
    // At scale 1 a page 1000 wide gives min(780, 984) = 780 and sides of 110. A page 400 wide
    // gives 384 and sides of 8, the margin. The inner max keeps the width from going below zero on
    // a very narrow page.
    const int contentWidth = std::min(px(kContentMaxWidth), std::max(0, width() - 2 * margin));
    const int side = std::max(margin, (width() - contentWidth) / 2);
    m_previewHolder->layout()->setContentsMargins(side, px(4), side, px(6));
    ui::SetScaledFont(PreviewCaption, 11, Scale(), true);
    // The same sides as for the preview, so that the edges of both line up.
    m_scroll->widget()->layout()->setContentsMargins(side, margin, side, margin);
    SizeCards();
    SizeStyleBoxes();
    // Uses the width worked out above, not the current width of the cards, which may still be that
    // of the old layout.
    PlaceCards(contentWidth);
}

void TFrameP1::SizeCards()
{
    const double sc = Scale();
    auto *columns = static_cast<QHBoxLayout *>(m_content->layout());
    // The two items are the columns made in the constructor; this spacing is the gap between cards
    // in the same column.
    for (int c = 0; c < 2; ++c)
        columns->itemAt(c)->layout()->setSpacing(px(8));
    for (QWidget *card : {LayoutCard, m_titleCard, m_subtitleCard, m_accessCard}) {
        card->layout()->setContentsMargins(px(14), px(12), px(14), px(14));
        card->layout()->setSpacing(px(8));
    }
    for (QLabel *heading : m_headings)
        ui::SetScaledFont(heading, 15, sc, true);
    for (QLabel *caption : m_captions)
        ui::SetScaledFont(caption, 13, sc);
    for (QLabel *note : {LayoutNote, m_accessNote})
        ui::SetScaledFont(note, 12, sc);
    for (QAbstractButton *option : m_layouts->buttons()) {
        ui::SetScaledFont(option, 12, sc);
        const QSize picture(px(56), px(22));
        // The cast holds because BuildLayoutCard puts nothing but tool buttons into the group.
        static_cast<QToolButton *>(option)->setIconSize(picture);
        // The drawing is made for one size and one pixel ratio, so it is painted anew at each
        // sizing instead of being stretched.
        option->setIcon(LayoutPicture(m_layouts->id(option), picture, devicePixelRatioF()));
        option->setMinimumHeight(px(64));
    }
    PictureButton->setFixedHeight(px(42));
    ui::SetScaledFont(PictureButton, 14, sc, true);
    for (QLineEdit *field : {TitleEdit, SubtitleEdit}) {
        field->setFixedHeight(px(40));
        ui::SetScaledFont(field, 15, sc);
    }
    AccessSwitch->setMinimumHeight(px(40));
    ui::SetScaledFont(AccessSwitch, 14, sc);
}

void TFrameP1::SizeStyleBoxes()
{
    const double sc = Scale();
    for (const StyleRow *row : {&m_titleRow, &m_subtitleRow}) {
        for (QToolButton *b : {row->smaller, row->larger}) {
            b->setFixedSize(px(34), px(38));
            ui::SetScaledFont(b, 17, sc, true);
        }
        // Each toggle shows its own style.
        for (QToolButton *b : {row->bold, row->underline, row->italic}) {
            b->setFixedSize(px(34), px(38));
            // The comparison gives the bold toggle a bold "B"; the two lines below do the same for
            // the underlined "U" and the slanted "I".
            QFont f = ui::ScaledFont(15, sc, b == row->bold);
            f.setUnderline(b == row->underline);
            f.setItalic(b == row->italic);
            b->setFont(f);
        }
        row->size->setFixedHeight(px(38));
        row->size->setFixedWidth(px(46));
        ui::SetScaledFont(row->size, 14, sc);
    }
    for (QWidget *box : {TitleStyleBox, SubtitleStyleBox}) {
        auto *grid = static_cast<QGridLayout *>(box->layout());
        grid->setHorizontalSpacing(px(8));
        grid->setVerticalSpacing(px(8));
        // This is the row StyleBox put at 0, 0: the toggles, a stretch and the size controls. The
        // stretch has no layout of its own, so the loop passes over it and sets the closer spacing
        // inside the two groups.
        QLayout *toggles = grid->itemAtPosition(0, 0)->layout();
        toggles->setSpacing(px(8));
        for (int i = 0; i < toggles->count(); ++i)
            if (QLayout *group = toggles->itemAt(i)->layout())
                group->setSpacing(px(4));
    }
    FontPicker->setFixedHeight(px(38));
    ui::SetScaledFont(FontPicker, 14, sc);
    for (TColourBox *box : {TitleColour, BackgroundColour, SubtitleColour}) {
        // A minimum and not a fixed height, unlike the font picker above, so that a colour box can
        // grow if it needs more room.
        box->setMinimumHeight(px(42));
        ui::SetScaledFont(box, 13, sc);
    }
}
