/*
 * Edits a working copy, metaitem, of the ad held in selecteditem. The page is emptied by
 * PreShowData and filled by ShowData; from then on each field handler writes its value into
 * metaitem and calls Update_upload, which compares the two items and arms or disarms the upload
 * bar. The flag loading mutes those handlers while code fills the fields. Subcategories, cities
 * and promotion codes arrive later through receivers or helper widgets, so their handlers work
 * from metaitem as it is at that moment. UploadTap validates through SaveFields, sends the copy,
 * and makes it the stored ad only when the server answers "1".
 */
#include "screens/advertiser/uframeF.h"

#include "common/logfile.h"
#include "common/shellstate.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/dataqueries.h"
#include "net/itemupload.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "screens/account/accountform.h"
#include "screens/advertiser/uploadbar.h"
#include "screens/advertiser/uploadrefusal.h"
#include "screens/discovery/discoverykit.h"
#include "screens/shared/categorywait.h"
#include "screens/shared/citysearch.h"
#include "ui/kineticscroll.h"
#include "ui/searchedit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace discovery;

namespace {

constexpr int kCityRequester = 2;

// Gives numbered access to the ten separate keyword members, so loops can treat them as an array.
// The index starts at 0 and is not checked: 0 is keyword1, 9 is keyword10. The result refers into
// item itself, so assigning to it changes the ad, and item must outlive the reference.
QString &KeywordOf(tItem &item, int n)
{
    QString *keywords[] = {&item.keyword1, &item.keyword2, &item.keyword3, &item.keyword4, &item.keyword5,
                           &item.keyword6, &item.keyword7, &item.keyword8, &item.keyword9, &item.keyword10};
    return *keywords[n];
}

// Decides whether there is anything to upload, so a new editable field must be compared here or
// changing it will not arm the bar. City name, chat setting and promotion code are left out: the
// city counts by its id, and a promotion code that arrives late does not make the ad look edited.
bool SameMeta(tItem &a, tItem &b)
{
    if (a.kind != b.kind || a.MainCat_ID != b.MainCat_ID || a.SubCat_ID != b.SubCat_ID || a.city_id != b.city_id
        || a.language != b.language || a.allowcomments != b.allowcomments)
        return false;
    for (int n = 0; n < TFrameF::kKeywordCount; ++n)
        if (KeywordOf(a, n) != KeywordOf(b, n))
            return false;
    return true;
}

// A field the focus enters: the page scrolls it near the top and the city list is offered.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject *parent, std::function<void(QWidget *)> entered) : QObject(parent), m_entered(entered) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_entered(static_cast<QWidget *>(watched));
        // Returning false lets the field handle its own focus event as usual; true would swallow
        // it.
        return false;
    }

private:
    std::function<void(QWidget *)> m_entered;
};

} // namespace

TFrameF::TFrameF(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameF"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("Label1"), &HeaderRect, &Label1);
    m_scroll = KineticScrollArea(this, QStringLiteral("VertScrollBox1"));
    QVBoxLayout *rows = nullptr;
    RowColumn(m_scroll, &rows);
    m_card = new QWidget;
    m_card->setObjectName(QStringLiteral("MetaCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#MetaCard { background: white; border-radius: 12px; }"));
    // The card fills a phone's width and stays a readable column, centred, on wide windows.
    auto *centre = new QHBoxLayout;
    centre->addStretch();
    centre->addWidget(m_card, 1);
    centre->addStretch();
    rows->insertLayout(0, centre);
    m_fields = new QVBoxLayout(m_card);
    // BuildCard adds its widgets to m_fields and parents them to m_card, so both must exist by
    // now.
    BuildCard();
    page->addWidget(InsetHolder(this, m_scroll), 1);

    UploadBar = new TTapButton(this);
    UploadBar->setObjectName(QStringLiteral("UploadBar"));
    UploadBar->setFill(uploadbar::Fill(true));
    UploadBar->setCornerRadius(0);
    UploadBar->setTextAlignment(Qt::AlignCenter);
    connect(UploadBar, &TTapButton::clicked, this, &TFrameF::UploadTap);
    page->addWidget(UploadBar);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TFrameF::Blink);
}

QLabel *TFrameF::Caption(const QString &name)
{
    auto *label = new QLabel(m_card);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    m_captions.append(label);
    return label;
}

// Makes the widgets first, then lays them out in the order shown, then connects them.
// FocusWatcher's callback uses CitySearch, so the filter is installed after that object is made.
void TFrameF::BuildCard()
{
    QLabel *languageCaption = Caption(QStringLiteral("Label2"));
    ComboBox1 = new QComboBox(m_card);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    languageCaption->setBuddy(ComboBox1);
    QLabel *mainCaption = Caption(QStringLiteral("Label3"));
    ComboBox2 = new QComboBox(m_card);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    mainCaption->setBuddy(ComboBox2);
    CategoryWait = new TCategoryWait(m_card);
    // The categories may arrive after the ad was shown: its category is chosen then.
    connect(CategoryWait, &TCategoryWait::ready, this, &TFrameF::FillMainCategories);

    SubCatPanel = new QWidget(m_card);
    SubCatPanel->setObjectName(QStringLiteral("SubCatPanel"));
    auto *sub = new QVBoxLayout(SubCatPanel);
    sub->setContentsMargins(0, 0, 0, 0);
    auto *subCaption = new QLabel(SubCatPanel);
    subCaption->setObjectName(QStringLiteral("Label4"));
    subCaption->setTextFormat(Qt::PlainText);
    // This caption lives inside SubCatPanel so that it hides along with the chooser. It is
    // therefore not made by Caption and has to join m_captions by hand to be scaled in
    // FrameResized.
    m_captions.append(subCaption);
    ComboBox3 = new QComboBox(SubCatPanel);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    for (QComboBox *box : {ComboBox1, ComboBox2, ComboBox3})
        ui::StyleChooser(box);
    subCaption->setBuddy(ComboBox3);
    sub->addWidget(subCaption);
    sub->addWidget(ComboBox3);

    QLabel *cityCaption = Caption(QStringLiteral("Label5"));
    Edit1 = new TSearchEdit(m_card);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setButtonNames();
    Edit1->setMaxLength(60);
    cityCaption->setBuddy(Edit1);
    ATarget = Edit1;

    QLabel *keywordCaption = Caption(QStringLiteral("Label6"));
    for (int n = 0; n < kKeywordCount; ++n) {
        // Framed as the fields of the other forms.
        KeywordEdit[n] = accountform::Field(m_card, QStringLiteral("KeywordEdit%1").arg(n + 1), kKeywordLength);
        KeywordEdit[n]->setClearButtonEnabled(true);
    }
    keywordCaption->setBuddy(KeywordEdit[0]);
    CheckBox1 = new QCheckBox(m_card);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(m_card);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    PromoLabel = new QLabel(m_card);
    PromoLabel->setObjectName(QStringLiteral("PromoLabel"));
    PromoLabel->setTextFormat(Qt::PlainText);
    PromoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    for (QWidget *w : std::initializer_list<QWidget *>{languageCaption, ComboBox1, mainCaption, ComboBox2, CategoryWait,
                                                       SubCatPanel, cityCaption, Edit1, keywordCaption})
        m_fields->addWidget(w);
    for (QLineEdit *edit : KeywordEdit)
        m_fields->addWidget(edit);
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox2, CheckBox1, PromoLabel})
        m_fields->addWidget(w);

    // The suggestions lie over the fields under the city field, so they are made after them.
    CitySearch = new TCitySearch(Edit1, kCityRequester, Receiver::F_ProcessCitylist, QStringLiteral("CityList"));
    connect(CitySearch, &TCitySearch::chosen, this, &TFrameF::CityChosen);
    // Typing in the city field drops the chosen id, because the text no longer stands for a known
    // place. Until a suggestion is picked and CityChosen sets a new id, SaveFields answers 4 and
    // nothing is sent.
    connect(CitySearch, &TCitySearch::edited, this, [this] {
        if (loading)
            return;
        metaitem.city_id = 0;
        Update_upload();
    });

    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex. The
    // textChanged and toggled signals below also fire when code sets the value, and there the
    // loading test is what keeps filling the page from writing back into metaitem.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        if (loading || index < 0)
            return;
        metaitem.language = ComboBox1->itemData(index).toString();
        Update_upload();
    });
    connect(ComboBox2, &QComboBox::activated, this, [this](int index) {
        if (loading || index < 0)
            return;
        ChooseMainCategory(ComboBox2->itemData(index).toInt(), true);
        Update_upload();
    });
    connect(ComboBox3, &QComboBox::activated, this, [this](int index) {
        if (loading || index < 0)
            return;
        metaitem.SubCat_ID = ComboBox3->itemData(index).toInt();
        LocalSubCat_ID = metaitem.SubCat_ID;
        Update_upload();
    });
    for (int n = 0; n < kKeywordCount; ++n) {
        connect(KeywordEdit[n], &QLineEdit::textChanged, this, [this, n](const QString &text) {
            if (loading)
                return;
            // Trimmed before it is compared, so a space typed after a keyword does not by itself
            // count as a change.
            KeywordOf(metaitem, n) = text.trimmed();
            Update_upload();
        });
    }
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (loading)
            return;
        metaitem.allowcomments = on ? 1 : 0;
        Update_upload();
    });

    // One watcher serves the city field and all keyword fields. Focus that moves while the page is
    // being filled is ignored, so it cannot scroll the page.
    auto *watcher = new FocusWatcher(this, [this](QWidget *field) {
        if (loading)
            return;
        ScrollToField(field);
        CitySearch->SearchEmpty();
    });
    Edit1->installEventFilter(watcher);
    for (QLineEdit *edit : KeywordEdit)
        edit->installEventFilter(watcher);
}

void TFrameF::initFrame()
{
    loading = true;
    ATarget = Edit1;
    CheckBox1->hide(); // the chat setting is not changed here
    FillLanguages();
    FillMainCategories();
    // Both receivers capture this frame and act on metaitem, whatever ad it holds when the answer
    // comes in.
    receivers::Register(Receiver::F_FillSubCatCombo, [this](const QString &) { FillSubCatCombo(); });
    receivers::Register(Receiver::F_Refresh, [this](const QString &) {
        // The new code comes for the ad on this screen.
        metaitem.promocode = lastpromocode;
        ToonPromocode();
    });
}

void TFrameF::FillLanguages()
{
    ComboBox1->clear();
    // Only available languages are offered. The first two letters of the abbreviation are the
    // item's data, and SelectLanguage searches by that same key, so the two must stay alike.
    for (const TLan &l : languages)
        if (l.available > 0)
            ComboBox1->addItem(l.abbr + QStringLiteral("- ") + l.language, l.abbr.left(2));
}

void TFrameF::FillMainCategories() { TCategoryWait::FillChooser(ComboBox2, LocalMainCat_ID); }

void TFrameF::SetLan()
{
    Label1->setText(lan(471));
    const std::pair<const char *, int> captions[] = {
        {"Label2", 228}, {"Label3", 229}, {"Label4", 230}, {"Label5", 234}, {"Label6", 235}};
    // Captions are looked up by object name, and one that is not found is skipped silently.
    // Renaming a label in BuildCard therefore means changing this table too.
    for (const auto &[name, nr] : captions)
        if (auto *label = findChild<QLabel *>(QLatin1String(name)))
            label->setText(lan(nr));
    ComboBox1->setAccessibleName(lan(228));
    ComboBox2->setAccessibleName(lan(229));
    ComboBox3->setAccessibleName(lan(230));
    ComboBox2->setPlaceholderText(lan(229));
    ComboBox3->setPlaceholderText(lan(230));
    Edit1->setAccessibleName(lan(234));
    Edit1->setPlaceholderText(lan(1241));
    Edit1->setActionTexts(lan(234), lan(1104));
    CitySearch->list()->setAccessibleName(lan(1242));
    for (int n = 0; n < kKeywordCount; ++n) {
        KeywordEdit[n]->setPlaceholderText(lan(276) + QStringLiteral("#%1").arg(n + 1));
        KeywordEdit[n]->setAccessibleName(lan(276) + QStringLiteral("#%1").arg(n + 1));
        ui::SetClearButtonText(KeywordEdit[n], lan(1104));
    }
    CheckBox1->setText(lan(236));
    CheckBox2->setText(lan(237));
    CheckBox1->setAccessibleName(lan(236));
    CheckBox2->setAccessibleName(lan(237));
    UploadBar->setText(lan(474));
    UploadBar->setAccessibleName(lan(474));
    PromoLabel->setAccessibleName(lan(1243).arg(QString()));
    CategoryWait->SetLan();
    // Languages and categories may have arrived since the screen was made.
    if (ComboBox1->count() == 0)
        FillLanguages();
    if (ComboBox2->count() != maincats.size())
        FillMainCategories();
}

// Empties the page so that nothing of the previous ad is seen before ShowData fills it. Setting
// loading first matters: clearing the keyword fields and check boxes emits their signals, which
// would otherwise write blanks into metaitem. The flag stays set until ShowData has finished.
void TFrameF::PreShowData()
{
    loading = true;
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    ComboBox3->clear();
    SubCatPanel->hide();
    CitySearch->ShowCity(QString(), 0);
    for (QLineEdit *edit : KeywordEdit)
        edit->clear();
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    PromoLabel->hide();
    UploadBar->setEnabled(false);
    UploadBar->setFill(uploadbar::Fill(false));
    Timer1->stop();
    SetBarInk(false);
    FrameResized();
}

void TFrameF::ShowData()
{
    loading = true;
    // An ad without a language shows the user's own. This only sets the chooser; metaitem.language
    // stays empty until the user picks one.
    SelectLanguage(metaitem.language.isEmpty() ? profile.language : metaitem.language);
    if (metaitem.SubCat_ID == 1000)
        metaitem.MainCat_ID = kAgendaCategory;
    // Set before the categories are filled, since FillMainCategories selects by LocalMainCat_ID.
    // That also holds when the list comes later and CategoryWait's ready signal does the filling.
    LocalMainCat_ID = metaitem.MainCat_ID;
    LocalSubCat_ID = metaitem.SubCat_ID;
    if (CategoryWait->Ensure())
        FillMainCategories();
    // Passing false keeps the ad's subcategory, so that FillSubCatCombo can select it once the
    // list is there.
    ChooseMainCategory(metaitem.MainCat_ID, false);
    CitySearch->ShowCity(metaitem.city_name, metaitem.city_id);
    for (int n = 0; n < kKeywordCount; ++n)
        KeywordEdit[n]->setText(KeywordOf(metaitem, n));
    ShowKeywordFields();
    CheckBox2->setChecked(metaitem.allowcomments > 0);
    CheckBox1->setChecked(metaitem.allowChat > 0);
    const bool team = profile.db_id > 0 && profile.is_team;
    PromoLabel->setVisible(team);
    if (team) {
        if (metaitem.promocode.trimmed().isEmpty()) {
            PromoLabel->setText(lan(1243).arg(lan(1244)));
            numberedRequests().udpset(8);
        } else {
            ToonPromocode();
        }
    }
    loading = false;
    m_scroll->verticalScrollBar()->setValue(0);
    // The handlers were muted during filling, so the bar's state is worked out once here.
    Update_upload();
}

void TFrameF::SelectLanguage(const QString &code)
{
    // Cuts and raises the code to the form of the item data, so "nl" finds "NL". An unknown code
    // gives index -1, which leaves the chooser without a selection.
    ComboBox1->setCurrentIndex(ComboBox1->findData(code.left(2).toUpper(), Qt::UserRole, Qt::MatchFixedString));
}

// Makes id the main category and starts loading its subcategories; fresh tells a choice by the
// user from the showing of a stored ad. Say the ad has main category 4 and subcategory 37 and the
// user picks 7: the subcategory becomes 0, the list for 7 is requested, and SaveFields answers 3
// until one is chosen. With fresh false, 37 would have stayed.
void TFrameF::ChooseMainCategory(int id, bool fresh)
{
    if (fresh && id != metaitem.MainCat_ID) {
        // The subcategory of another main category does not belong to this one: the user
        // chooses again.
        metaitem.SubCat_ID = 0;
        LocalSubCat_ID = 0;
    }
    metaitem.MainCat_ID = id;
    LocalMainCat_ID = id;
    ComboBox3->clear();
    // The agenda category has one fixed subcategory, 1000, so there is nothing to choose and the
    // panel is hidden.
    if (id == kAgendaCategory) {
        SubCatPanel->hide();
        metaitem.SubCat_ID = 1000;
        LocalSubCat_ID = 1000;
    } else {
        if (fresh && metaitem.SubCat_ID == 1000)
            metaitem.SubCat_ID = 0;
        SubCatPanel->setVisible(id > 0);
        if (id > 0)
            dataqueries::LoadSubCats(id);
    }
}

void TFrameF::FillSubCatCombo()
{
    // A list that comes late for a category left meanwhile is not shown.
    if (subcatparent != metaitem.MainCat_ID)
        return;
    // The earlier value is put back instead of plain false, because the list may come while the
    // page is still being filled and the handlers must then stay muted.
    const bool was = loading;
    loading = true;
    ComboBox3->clear();
    const QFont font = ui::ScaledFont(16, Scale());
    for (const tSubCat &s : subcats) {
        ComboBox3->addItem(s.title, s.id);
        ComboBox3->setItemData(ComboBox3->count() - 1, font, Qt::FontRole);
        ComboBox3->setItemData(ComboBox3->count() - 1, QColor(0x00, 0x00, 0xFF), Qt::ForegroundRole);
    }
    // A subcategory of 0, or one that is not in the list, gives index -1: the placeholder shows
    // and nothing is preselected.
    ComboBox3->setCurrentIndex(metaitem.SubCat_ID > 0 ? ComboBox3->findData(metaitem.SubCat_ID) : -1);
    loading = was;
}

// Hidden fields keep their text, and SaveFields reads them like the visible ones, so keywords four
// to ten of a free ad are preserved.
void TFrameF::ShowKeywordFields()
{
    // Free ads carry three keywords; paid kinds ten.
    for (int n = 3; n < kKeywordCount; ++n)
        KeywordEdit[n]->setVisible(metaitem.kind > 0);
}

void TFrameF::CityChosen(const TCityChoice &place)
{
    metaitem.city_id = place.id;
    metaitem.city_name = place.plaats;
    Update_upload();
}

void TFrameF::ProcessCitylist(const QString &reply) { CitySearch->ProcessCitylist(reply); }

void TFrameF::ToonPromocode()
{
    PromoLabel->setText(lan(1243).arg(metaitem.promocode));
    PromoLabel->setAccessibleName(PromoLabel->text());
}

// Called after every edit. It compares in full each time, so typing a value back to what it was
// disarms the bar again. The bar's enabled state must be set before SetBarInk, which derives the
// ink from it.
void TFrameF::Update_upload()
{
    const bool changed = !SameMeta(metaitem, selecteditem);
    UploadBar->setEnabled(changed);
    UploadBar->setFill(uploadbar::Fill(changed));
    unsavedchanges = changed ? 1 : 0;
    if (changed) {
        // A running timer is left alone; restarting it on each keystroke would hold off the blink
        // for as long as the user types quickly.
        if (!Timer1->isActive())
            Timer1->start();
        SetBarInk(m_inkBlack);
    } else {
        Timer1->stop();
        SetBarInk(false);
    }
}

void TFrameF::Blink()
{
    // The timer may still run while another page is in front; the ink then rests in its plain
    // state.
    if (UploadBar->isEnabled() && currentpage == QLatin1String("F"))
        SetBarInk(!m_inkBlack);
    else
        SetBarInk(false);
}

void TFrameF::SetBarInk(bool black)
{
    m_inkBlack = black;
    UploadBar->setTextColor(uploadbar::Ink(UploadBar->isEnabled(), black));
}

// Stops at the first thing missing, in the order main category, subcategory, city. The keywords
// are already stored in metaitem by then, even when the answer is not 0.
int TFrameF::SaveFields()
{
    for (int n = 0; n < kKeywordCount; ++n)
        KeywordOf(metaitem, n) = KeywordEdit[n]->text().trimmed();
    if (metaitem.MainCat_ID <= 0)
        return 2;
    if (metaitem.MainCat_ID != kAgendaCategory && metaitem.SubCat_ID <= 0)
        return 3;
    if (metaitem.city_id <= 0)
        return 4;
    return 0;
}

void TFrameF::UploadTap()
{
    if (!UploadBar->isEnabled())
        return;
    // Indexed by the code from SaveFields: a missing city gives 4 and so text 311. Entry 0 only
    // fills the place of "nothing missing".
    static const int messages[] = {0, 308, 309, 310, 311};
    const int code = SaveFields();
    if (code > 0) {
        shell().Toast(lan(messages[code]), 2);
        return;
    }
    shell().AniAan(1);
    // Without an HTTP module the reply is empty and takes the same path as a failed upload. The
    // two AniAan calls around this line must stay paired.
    const QString reply = dmhttp ? dmhttp->doHttp(itemupload::MetaLines(metaitem)).trimmed() : QString();
    shell().AniAan(-1);
    if (reply != QLatin1String("1")) {
        Log(QStringLiteral("meta data not stored: ") + reply.left(80));
        // A refusal names the field the server did not take.
        const QString field = uploadrefusal::FieldText(reply);
        // After a refusal metaitem and the armed bar are left as they are, so the user can correct
        // the field and tap again.
        shell().Toast(field.isEmpty() ? QStringLiteral("upload failed. Please try again?") : field, 3);
        return;
    }
    shell().Toast(QStringLiteral("Done! :)"), 2);
    unsavedchanges = 0;
    searchfor.mustrefresh_subcategories = true;
    searchfor.mustrefresh_items = true;
    searchfor.mustrefresh_item = true;
    // Must precede ShowPage: D1 takes its own copy of selecteditem when it is shown, and would
    // otherwise present the old data.
    selecteditem = metaitem;
    Timer1->stop();
    shell().ShowPage(QStringLiteral("D1"), false);
}

void TFrameF::ScrollToField(QWidget *field)
{
    // Maps the field's top to the scrolled content, not to the window, and stops a little above it
    // so that its caption can stay in view. With px(30) equal to 30, a field at 400 scrolls to
    // 370.
    ui::ScrollTo(m_scroll, field->mapTo(m_scroll->widget(), QPoint(0, 0)).y() - px(30), true);
}

void TFrameF::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}

void TFrameF::FrameResized()
{
    const double sc = Scale();
    SizeHeaderBar(HeaderRect, Label1);
    if (auto *holder = m_scroll->parentWidget())
        SetInset(holder, LandscapeInset(this) + px(8));
    m_fields->setContentsMargins(px(16), px(14), px(16), px(16));
    m_fields->setSpacing(px(6));
    for (QLabel *caption : m_captions) {
        ui::SetScaledFont(caption, 13, sc, true);
        caption->setContentsMargins(0, px(6), 0, 0);
    }
    for (QComboBox *box : {ComboBox1, ComboBox2, ComboBox3}) {
        box->setFixedHeight(px(38));
        ui::SetScaledFont(box, 14, sc);
    }
    Edit1->setFieldHeight(px(38));
    ui::SetScaledFont(Edit1, 14, sc);
    for (QLineEdit *edit : KeywordEdit) {
        edit->setFixedHeight(px(38));
        ui::SetScaledFont(edit, 14, sc);
    }
    for (QCheckBox *box : {CheckBox1, CheckBox2})
        ui::SizeCheckBox(box, 14, sc);
    ui::SetScaledFont(PromoLabel, 13, sc);
    UploadBar->setFixedHeight(px(48));
    ui::SetScaledFont(UploadBar, 16, sc, true);
    CitySearch->setScale(sc);
    CategoryWait->setScale(sc);
    // Caps the card's width; the stretches beside it share what is left. With px(560) equal to
    // 560, a row 900 wide leaves 170 on either side.
    m_card->setMaximumWidth(px(560));
    FitColumn(m_scroll);
}
