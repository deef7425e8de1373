/*
 * Edits one `QString` member of `contactitem`, picked by `contactpiece` through the table in
 * `PieceOf`. `PreShowData` sets up the input field for that member and loads its text; `ShowData`
 * then draws the preview and sets the cursor. From there each change of the text goes straight
 * into `contactitem` and redraws the preview, with no button to confirm it. `m_loading` keeps the
 * setup itself from being taken for typing. `Savedata` copies the whole item to `pieceitem`.
 */
#include "screens/advertiser/uframeP3.h"

#include "common/shellstate.h"
#include "common/uLanguage.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "screens/account/accountform.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace discovery;

namespace {

constexpr int kStreet = 1;
constexpr int kMapForThePieceEditor = 2;

} // namespace

// The field is a pointer to a member, so the same code reads and writes whichever text is chosen:
// piece 2 gives `phone`, caption 594, 15 characters and a dialling keyboard. An unknown number
// gives a null `field`, which callers must test before using it.
TFrameP3::Piece TFrameP3::PieceOf(int contactpiece)
{
    switch (contactpiece) {
    case 1: return {&tItem::street, 593, 100, Qt::ImhNone};
    case 2: return {&tItem::phone, 594, 15, Qt::ImhDialableCharactersOnly};
    case 3: return {&tItem::website, 595, 100, Qt::ImhUrlCharactersOnly};
    case 4: return {&tItem::email, 596, 100, Qt::ImhEmailCharactersOnly};
    case 5: return {&tItem::extrawebsitecaption, 597, 300, Qt::ImhNone};
    case 6: return {&tItem::extrawebsite, 598, 100, Qt::ImhUrlCharactersOnly};
    case 7: return {&tItem::sm_url, 825, 200, Qt::ImhUrlCharactersOnly};
    default: return {};
    }
}

TFrameP3::TFrameP3(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameP3"));
    m_layout = pieceeditor::Build(this);
    Label1 = m_layout.title;
    Rectangle1 = m_layout.preview;

    // The field of the other forms: framed, with room between its border and the text.
    Editdata = accountform::Field(m_layout.column, QStringLiteral("Editdata"));
    Editdata->setClearButtonEnabled(true);
    // `textChanged` also fires when code sets the text, hence the `m_loading` test in
    // `EditdataTyping`.
    connect(Editdata, &QLineEdit::textChanged, this, &TFrameP3::EditdataTyping);
    m_layout.rows->addWidget(Editdata);
    pieceeditor::AddHint(m_layout);
    Label5 = m_layout.hint;

    CornerButton3 = new TTapButton(m_layout.column);
    CornerButton3->setObjectName(QStringLiteral("CornerButton3"));
    CornerButton3->setFill(ui::kButtonBlue);
    CornerButton3->setTextColor(Qt::white);
    CornerButton3->setIconResource(QStringLiteral(":/listing/icons/location.svg"));
    connect(CornerButton3, &TTapButton::tapped, this, &TFrameP3::CornerButton3Click);
    // Aligned left, the button keeps its own width and does not fill the row.
    m_layout.rows->addWidget(CornerButton3, 0, Qt::AlignLeft);
    m_layout.rows->addStretch(1);
}

void TFrameP3::SetLan()
{
    pieceeditor::SetTexts(m_layout);
    CornerButton3->setText(lan(576));
    CornerButton3->setAccessibleName(lan(576));
    Rectangle1->setAccessibleName(lan(1349));
}

void TFrameP3::PreShowData()
{
    HideData();
    const Piece piece = PieceOf(contactpiece);
    // `contactpiece` already names the new piece while the field still holds the old one's text.
    // Going from a long street to the phone, `setMaxLength(15)` cuts the old text and emits
    // `textChanged`; without this flag that remnant would be stored as the phone number.
    m_loading = true;
    pieceeditor::ShowPieceChosen(m_layout, piece.field != nullptr, lan(1407));
    Label1->setText(piece.field ? lan(piece.header) : lan(1405));
    Editdata->setAccessibleName(Label1->text());
    Editdata->setEnabled(piece.field != nullptr);
    Editdata->setVisible(piece.field != nullptr);
    // The limit is set before the text, so the new text is held to its own limit. A piece without
    // a field has length 0 and gets 100.
    Editdata->setMaxLength(piece.maxLength > 0 ? piece.maxLength : 100);
    Editdata->setInputMethodHints(piece.keyboard);
    Editdata->setText(piece.field ? contactitem.*piece.field : QString());
    Label5->setText(pieceeditor::LengthHint(Editdata->maxLength()));
    CornerButton3->setVisible(contactpiece == kStreet);
    m_loading = false;
    SizeParts();
}

QString TFrameP3::HelpMode() const { return QString::number(contactpiece); }

// Direct children only, since each one takes its inner widgets with it when deleted.
void TFrameP3::HideData() { qDeleteAll(Rectangle1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)); }

void TFrameP3::ShowData()
{
    DrawPreview();
    CornerButton3->setVisible(contactpiece == kStreet);
    // `PreShowData` disabled the field because no piece is chosen, so it gets no focus.
    if (!Editdata->isEnabled())
        return;
    Editdata->setFocus();
    // Moves the cursor to the end without selecting, so typing adds to the text and does not
    // replace it.
    Editdata->end(false);
}

void TFrameP3::DrawPreview()
{
    if (!PieceOf(contactpiece).field)
        return;
    TdmItems *items = Items(shell());
    const int piece = contactpiece;
    pieceeditor::ShowPreview(
        m_layout,
        [items, piece](QWidget *box, int top) {
            switch (piece) {
            case 1: return items->showStreet(box, top, 40, contactitem);
            case 2: return items->showPhone(box, top, 40, contactitem);
            case 3: return items->showWebsite1(box, top, 40, contactitem);
            case 4: return items->showemail(box, top, 40, contactitem);
            case 5: return items->showExtraWebsiteCaptionOnly(box, top, 40, contactitem);
            case 6: return items->showExtraWebsiteURLOnly(box, top, 40, contactitem);
            case 7: return items->showsm_url(box, top, 40, contactitem);
            default: return top;
            }
        },
        0);
}

// Runs on every change of the field, whether typed, pasted or cleared with its button.
void TFrameP3::EditdataTyping()
{
    if (m_loading)
        return;
    const Piece piece = PieceOf(contactpiece);
    if (!piece.field)
        return;
    // Only the stored copy is trimmed. Writing the trimmed text back to the field would remove the
    // blank after "Main" before "Street" could be typed.
    contactitem.*piece.field = Editdata->text().trimmed();
    DrawPreview();
}

void TFrameP3::CornerButton3Click()
{
    // Both globals are set before the page change, so they are in place when the next page opens.
    mapdata.map_usage = kMapForThePieceEditor;
    // The map's address search starts from the street as typed.
    pieceitem.street = Editdata->text();
    shell().ShowPage(QStringLiteral("WX2"), true, QStringLiteral("P3"));
}

// Opened without a piece, the editor holds no copy of the working ad: nothing to hand back.
void TFrameP3::Savedata()
{
    if (m_layout.chosen)
        pieceitem = contactitem;
}

void TFrameP3::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    SizeParts();
    // A resize can arrive while another page is current; the preview is then left alone.
    if (currentpage == QLatin1String("P3"))
        DrawPreview();
}

void TFrameP3::SizeParts()
{
    pieceeditor::Size(m_layout, this);
    const double sc = Scale();
    ui::SetScaledFont(Editdata, 15, sc);
    Editdata->setFixedHeight(px(40));
    ui::SetScaledFont(CornerButton3, 15, sc, true);
    CornerButton3->setFixedHeight(px(40));
    // At scale 1 a frame 320 wide gives a minimum of 240, and one 200 wide gives 180, so the
    // button does not force a narrow page wider.
    CornerButton3->setMinimumWidth(std::min(px(240), std::max(1, width() - px(20))));
}
