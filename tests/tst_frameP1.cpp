// The title editor "P1", opened as the piece editor's title block opens it: the title editor's
// copy takes the piece editor's ad and the page is shown. The layout options follow the ad's
// kind, every control writes its own field of the copy and redraws the preview, filling the
// controls changes nothing, and Back hands the copy to the piece editor. Against the local
// server: the ad's own logo shows in the preview, and a logo or banner cut in the crop editor
// replaces it there.

#include "common/sessiontoken.h"
#include "common/uLanguage.h"
#include "listing/blockparts.h"
#include "listing/listingstate.h"
#include "net/udmhttp.h"
#include "picturefixture.h"
#include "screens/advertiser/uframeD.h"
#include "screens/advertiser/uframeM2A1.h"
#include "screens/advertiser/uframeP1.h"
#include "screens/screenstate.h"
#include "servedfixture.h"
#include "ui/colourbox.h"
#include "ui/fontpicker.h"
#include "ui/switchbutton.h"
#include "ui/tapbutton.h"
#include "ui/timage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

using shelltest::logIn;
using shelltest::Shell;
using shelltest::tap;
using namespace picturefixture;

namespace {

constexpr int kAdvertiser = 102;
const QString kMissingFont = QStringLiteral("Nowhere Grotesk");

// A styled ad with a font this machine lacks.
tItem StyledAd()
{
    tItem ad = FreshItem();
    ad.id = 5012;
    ad.kind = 2;
    ad.title = QStringLiteral("Bakkerij Zon");
    ad.subtitle = QStringLiteral("Vers brood");
    ad.title_is_picture = 0;
    ad.title_font_name = kMissingFont;
    ad.title_font_size = 24;
    ad.title_font_color = 0xFF00008B;
    ad.title_bg_color = 0xFFFFF8E1;
    ad.title_style = blockparts::kStyleItalic;
    ad.subtitle_font_size = 13;
    ad.subtitle_font_style = 0;
    ad.subtitle_font_color = 0xFF5D4037;
    ad.accessability = 0;
    return ad;
}

// The fields the title editor may change, in one line: two ads are the same to it when their
// lines are.
QString TitleFields(const tItem &a)
{
    return QStringList{a.title,
                       a.subtitle,
                       QString::number(a.title_is_picture),
                       a.title_picture_fn,
                       a.fn_logo,
                       a.title_font_name,
                       QString::number(a.title_font_size),
                       QString::number(a.title_font_color, 16),
                       QString::number(a.title_bg_color, 16),
                       QString::number(a.title_style),
                       QString::number(a.subtitle_font_size),
                       QString::number(a.subtitle_font_style),
                       QString::number(a.subtitle_font_color, 16),
                       a.subtitle_font_name,
                       QString::number(a.accessability),
                       QString::number(a.kind)}
        .join(QLatin1Char('|'));
}

// What the title block's tap does on the piece editor, then the page is shown.
TFrameP1 *OpenTitleEditor(Shell &shell, const tItem &ad)
{
    pieceitem = ad;
    shell.go(QStringLiteral("P"));
    titleitem = pieceitem;
    shell.go(QStringLiteral("P1"), QStringLiteral("P"));
    return shell.find<TFrameP1>(QStringLiteral("TFrameP1"));
}

// Scrolls a control of the page into view and taps it, as a user does.
[[nodiscard]] bool tapOnPage(TFrameP1 *page, QWidget *w)
{
    if (!w)
        return false;
    page->findChild<QScrollArea *>(QStringLiteral("VertScrollBox1"))->ensureWidgetVisible(w);
    return tap(w);
}

double OpacityOf(QWidget *w)
{
    const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// The picture of the preview's logo or banner once it has arrived; null when it never did.
QImage PreviewPicture(Shell &shell, TFrameP1 *page, const QString &name)
{
    TImage *image = nullptr;
    shell.waitUntil([&] {
        image = page->PreviewBox->findChild<TImage *>(name);
        return image && !image->isEmpty();
    });
    return image ? image->bitmap() : QImage();
}

// One of the advertiser's paid ads as My Content lists it, with the title layout asked for.
[[nodiscard]] bool PaidAdOfAdvertiser(int layout, tItem *found)
{
    bool readable = false;
    const QList<tItem> ads = TFrameD::ParseList(
        dmhttp->doHttp(QStringList{"z=getmyitems", QStringLiteral("my_id=%1").arg(kAdvertiser)}), &readable);
    for (const tItem &ad : ads) {
        if (ad.kind >= 1 && ad.title_is_picture == layout && !ad.fn_logo.isEmpty()) {
            *found = ad;
            return true;
        }
    }
    return false;
}

} // namespace

class TstFrameP1 : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheKind_data();
    void layoutFollowsTheKind();
    void eachControlSetsItsField_data();
    void eachControlSetsItsField();
    void fillingChangesNothing();
    void paletteLeavesTheKeyboardDown();
    void backHandsTheCopyToThePieceEditor();
    void pictureFromTheCropEditorShowsInThePreview_data();
    void pictureFromTheCropEditorShowsInThePreview();
    void screenshots();
};

// A free ad offers only "Text only", with the logo and banner options and both style boxes
// dimmed; paid kinds offer all three and show the stored one. The picture button names what it
// edits, and a banner dims both texts, which it replaces.
void TstFrameP1::layoutFollowsTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("button"); // the picture button's text, empty when hidden

    QTest::newRow("free, stored text") << 0 << 0 << "TextOnlyOption"
                                       << "";
    QTest::newRow("free, stored logo") << 0 << 1 << "TextOnlyOption"
                                       << "";
    QTest::newRow("free, stored banner") << 0 << 2 << "TextOnlyOption"
                                         << "";
    QTest::newRow("paid, text") << 1 << 0 << "TextOnlyOption"
                                << "";
    QTest::newRow("paid, logo") << 1 << 1 << "LogoOption"
                                << "184";
    QTest::newRow("photo ad, logo") << 2 << 1 << "LogoOption"
                                    << "184";
    QTest::newRow("highest kind, banner") << 3 << 2 << "BannerOption"
                                          << "185";
    QTest::newRow("paid, unknown layout") << 1 << 7 << "TextOnlyOption"
                                          << "";
}

void TstFrameP1::layoutFollowsTheKind()
{
    QFETCH(int, kind);
    QFETCH(int, stored);
    QFETCH(QString, checked);
    QFETCH(QString, button);
    Shell shell;
    tItem ad = StyledAd();
    ad.kind = kind;
    ad.title_is_picture = stored;
    TFrameP1 *page = OpenTitleEditor(shell, ad);
    QVERIFY(page);

    QCOMPARE(shell.find<QAbstractButton>(checked)->isChecked(), true);
    const bool free = kind == 0;
    QVERIFY(page->TextOnlyOption->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(page->LogoOption), static_cast<QWidget *>(page->BannerOption),
                       page->TitleStyleBox, page->SubtitleStyleBox}) {
        QCOMPARE(w->isEnabled(), !free);
        QCOMPARE(OpacityOf(w), free ? 0.5 : 1.0);
    }
    QCOMPARE(page->LayoutNote->isVisible(), free || checked == QLatin1String("BannerOption"));
    QCOMPARE(page->PictureButton->isVisible(), !button.isEmpty());
    if (!button.isEmpty())
        QCOMPARE(page->PictureButton->text(), button);
    const bool banner = checked == QLatin1String("BannerOption");
    for (QLineEdit *field : {page->TitleEdit, page->SubtitleEdit}) {
        QCOMPARE(field->isEnabled(), !banner);
        QCOMPARE(OpacityOf(field), banner ? 0.5 : 1.0);
    }
    // Showing the choice is no change of the ad.
    QCOMPARE(TitleFields(titleitem), TitleFields(ad));
}

// Each kind of control writes its field of the copy, and only that field, and the preview is
// drawn again. The ad's font is not installed here: a change of style keeps its name.
void TstFrameP1::eachControlSetsItsField_data()
{
    QTest::addColumn<QString>("control");
    // What the user types or chooses, where it matters: a text, steps of a spinner ("+7"), a
    // family, a swatch or a colour code.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value"); // the field afterwards, as TitleFields writes it

    QTest::newRow("title") << "TitleEdit"
                           << "  Bakkerij Maan  "
                           << "title"
                           << "Bakkerij Maan";
    QTest::newRow("subtitle") << "SubtitleEdit"
                              << " Elke dag open "
                              << "subtitle"
                              << "Elke dag open";
    QTest::newRow("title bold") << "TitleBold"
                                << ""
                                << "title_style"
                                << "5";
    QTest::newRow("title underline") << "TitleUnderline"
                                     << ""
                                     << "title_style"
                                     << "6";
    QTest::newRow("title italics off") << "TitleItalic"
                                       << ""
                                       << "title_style"
                                       << "0";
    QTest::newRow("subtitle bold") << "SubtitleBold"
                                   << ""
                                   << "subtitle_font_style"
                                   << "1";
    QTest::newRow("subtitle italics") << "SubtitleItalic"
                                      << ""
                                      << "subtitle_font_style"
                                      << "4";
    QTest::newRow("title size") << "TitleSize"
                                << "+7"
                                << "title_font_size"
                                << "31";
    QTest::newRow("title size, highest") << "TitleSize"
                                         << "+30"
                                         << "title_font_size"
                                         << "40";
    QTest::newRow("subtitle size, lowest") << "SubtitleSize"
                                           << "-20"
                                           << "subtitle_font_size"
                                           << "5";
    QTest::newRow("font") << "FontPicker"
                          << "DejaVu Serif"
                          << "title_font_name"
                          << "DejaVu Serif";
    QTest::newRow("standard font") << "FontPicker"
                                   << ""
                                   << "title_font_name"
                                   << "";
    QTest::newRow("text colour, swatch") << "TitleColour"
                                         << "Swatch10"
                                         << "title_font_color"
                                         << "ffc62828";
    QTest::newRow("background, code") << "BackgroundColour"
                                      << "#12ab9C"
                                      << "title_bg_color"
                                      << "ff12ab9c";
    QTest::newRow("subtitle colour") << "SubtitleColour"
                                     << "Swatch0"
                                     << "subtitle_font_color"
                                     << "ff000000";
    QTest::newRow("logo") << "LogoOption"
                          << ""
                          << "title_is_picture"
                          << "1";
    QTest::newRow("banner") << "BannerOption"
                            << ""
                            << "title_is_picture"
                            << "2";
    QTest::newRow("wheelchair mark") << "AccessSwitch"
                                     << ""
                                     << "accessability"
                                     << "1";
}

void TstFrameP1::eachControlSetsItsField()
{
    QFETCH(QString, control);
    QFETCH(QString, input);
    QFETCH(QString, field);
    QFETCH(QString, value);
    Shell shell;
    const tItem ad = StyledAd();
    TFrameP1 *page = OpenTitleEditor(shell, ad);
    QVERIFY(page);
    QVERIFY(page->FontPicker->showsMissing());
    QWidget *w = shell.find<QWidget>(control);
    QVERIFY(w && w->isVisible());
    const int builds = page->previewBuilds();

    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        shelltest::type(edit, input);
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        spin->setFocus();
        for (int step = 0; step < qAbs(input.toInt()); ++step)
            QTest::keyClick(spin, input.toInt() > 0 ? Qt::Key_Up : Qt::Key_Down);
    } else if (auto *picker = qobject_cast<TFontPicker *>(w)) {
        const int index = input.isEmpty() ? 0 : picker->findText(input);
        if (index < 0)
            QSKIP("the font is not installed here");
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    } else if (auto *box = qobject_cast<TColourBox *>(w)) {
        QVERIFY(tapOnPage(page, box));
        QVERIFY(box->palette() && box->palette()->isVisible());
        if (input.startsWith(QLatin1Char('#'))) {
            shelltest::type(box->palette()->findChild<QLineEdit *>(QStringLiteral("ColourCode")), input);
            QTest::keyClick(box->palette()->findChild<QLineEdit *>(QStringLiteral("ColourCode")), Qt::Key_Return);
        } else {
            QVERIFY(tap(box->palette()->findChild<QToolButton *>(input)));
        }
        QVERIFY(!box->palette()->isVisible());
    } else {
        QVERIFY(tapOnPage(page, w));
    }

    tItem expected = ad;
    const QHash<QString, std::function<void()>> set = {
        {"title", [&] { expected.title = value; }},
        {"subtitle", [&] { expected.subtitle = value; }},
        {"title_style", [&] { expected.title_style = value.toInt(); }},
        {"subtitle_font_style", [&] { expected.subtitle_font_style = value.toInt(); }},
        {"title_font_size", [&] { expected.title_font_size = value.toInt(); }},
        {"subtitle_font_size", [&] { expected.subtitle_font_size = value.toInt(); }},
        {"title_font_name", [&] { expected.title_font_name = value; }},
        {"title_font_color", [&] { expected.title_font_color = value.toLongLong(nullptr, 16); }},
        {"title_bg_color", [&] { expected.title_bg_color = value.toLongLong(nullptr, 16); }},
        {"subtitle_font_color", [&] { expected.subtitle_font_color = value.toLongLong(nullptr, 16); }},
        {"title_is_picture", [&] { expected.title_is_picture = value.toInt(); }},
        {"accessability", [&] { expected.accessability = value.toInt(); }},
    };
    QVERIFY(set.contains(field));
    set[field]();
    QCOMPARE(TitleFields(titleitem), TitleFields(expected));
    QVERIFY(page->previewBuilds() > builds);
    // The preview shows the copy: its title, or the banner in its place.
    auto *title = page->PreviewBox->findChild<QLabel *>(QStringLiteral("TitleLabel"));
    if (expected.title_is_picture == 2) {
        QVERIFY(!title);
        QVERIFY(page->PreviewBox->findChild<TImage *>(QStringLiteral("Banner")));
    } else {
        QVERIFY(title);
        QCOMPARE(title->text(), expected.title);
        QCOMPARE(title->font().bold(), bool(expected.title_style & blockparts::kStyleBold));
    }
    QCOMPARE(page->PreviewBox->findChild<QWidget *>(QStringLiteral("AccessMark")) != nullptr,
             expected.accessability == 1);
}

// Opening a colour box puts no field in edit: on a phone that would bring the keyboard up over
// the palette. The code field takes the focus when tapped, and is reached with Tab.
void TstFrameP1::paletteLeavesTheKeyboardDown()
{
    Shell shell;
    TFrameP1 *page = OpenTitleEditor(shell, StyledAd());
    QVERIFY(page);
    for (TColourBox *box : {page->TitleColour, page->BackgroundColour}) {
        QVERIFY(tapOnPage(page, box));
        QFrame *palette = box->palette();
        QVERIFY(palette && palette->isVisible());
        auto *code = palette->findChild<QLineEdit *>(QStringLiteral("ColourCode"));
        QVERIFY(code);
        QTRY_VERIFY(palette->isActiveWindow() || QApplication::activePopupWidget() == palette);
        QVERIFY(!code->hasFocus());
        QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QVERIFY(palette->isAncestorOf(QApplication::focusWidget()));

        bool reached = false;
        for (int press = 0; press < 20 && !reached; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached = code->hasFocus();
        }
        QVERIFY(reached);
        palette->hide();
    }
}

// Filling the controls from the copy changes nothing in it: not the spaces around the texts, not
// colours without alpha (shown opaque), sizes outside the spinners' range, style bits the boxes do
// not show, a layout a free ad cannot have, or a font that is not installed.
void TstFrameP1::fillingChangesNothing()
{
    Shell shell;
    tItem ad = StyledAd();
    ad.kind = 0;
    ad.title = QStringLiteral("  Zon  ");
    ad.title_is_picture = 1;
    ad.title_font_color = 0x00FF0000;
    ad.title_bg_color = 0x0000FF00;
    ad.title_font_size = 3;
    ad.subtitle_font_size = 45;
    ad.title_style = 8 | blockparts::kStyleBold;
    ad.accessability = 2;
    TFrameP1 *page = OpenTitleEditor(shell, ad);
    QVERIFY(page);
    QVERIFY(!page->loading);
    QCOMPARE(page->TitleEdit->text(), ad.title);
    QCOMPARE(page->TitleColour->colour(), QColor(0xFF, 0, 0));
    QCOMPARE(page->BackgroundColour->colour(), QColor(0, 0xFF, 0));
    QCOMPARE(page->TitleSize->value(), TFrameP1::kSizeMin);
    QCOMPARE(page->SubtitleSize->value(), TFrameP1::kSizeMax);
    QVERIFY(page->TitleBold->isChecked());
    QVERIFY(!page->AccessSwitch->isChecked());
    QVERIFY(page->TextOnlyOption->isChecked());
    QCOMPARE(page->FontPicker->family(), kMissingFont);
    QCOMPARE(TitleFields(titleitem), TitleFields(ad));
    // Nor does coming back to the page.
    shell.go(QStringLiteral("A"));
    shell.go(QStringLiteral("P1"), QStringLiteral("P"));
    QCOMPARE(TitleFields(titleitem), TitleFields(ad));
    shell.back();
    QCOMPARE(TitleFields(pieceitem), TitleFields(ad));
}

// The copy reaches the piece editor on Back, whole, and not before.
void TstFrameP1::backHandsTheCopyToThePieceEditor()
{
    Shell shell;
    const tItem ad = StyledAd();
    TFrameP1 *page = OpenTitleEditor(shell, ad);
    QVERIFY(page);
    shelltest::type(page->TitleEdit, QStringLiteral("Bakkerij Maan"));
    QVERIFY(tapOnPage(page, page->AccessSwitch));
    QVERIFY(tapOnPage(page, page->LogoOption));
    QCOMPARE(TitleFields(pieceitem), TitleFields(ad));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P"));
    tItem expected = ad;
    expected.title = QStringLiteral("Bakkerij Maan");
    expected.accessability = 1;
    expected.title_is_picture = 1;
    QCOMPARE(TitleFields(pieceitem), TitleFields(expected));
    QCOMPARE(pieceitem.id, ad.id);
}

// The road of a logo and of a banner: the ad's own picture from the server in the preview, the
// picture button opens the crop editor for that picture, a file is cut there, and back on the
// page the copy names the local file and the preview shows the cut.
void TstFrameP1::pictureFromTheCropEditorShowsInThePreview_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("image");
    QTest::newRow("logo") << "LogoOption" << 1 << "alogo.png"
                          << "Logo";
    QTest::newRow("banner") << "BannerOption" << 2 << "abanner.png"
                            << "Banner";
}

void TstFrameP1::pictureFromTheCropEditorShowsInThePreview()
{
    QFETCH(QString, option);
    QFETCH(int, target);
    QFETCH(QString, file);
    QFETCH(QString, image);
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    tItem ad;
    QVERIFY(PaidAdOfAdvertiser(1, &ad));
    TFrameP1 *page = OpenTitleEditor(shell, ad);
    QVERIFY(page);
    const QImage fromServer = PreviewPicture(shell, page, QStringLiteral("Logo"));
    QVERIFY2(!fromServer.isNull(), "the ad's logo did not come from the server");

    QVERIFY(tapOnPage(page, shell.find<QAbstractButton>(option)));
    QVERIFY(tapOnPage(page, page->PictureButton));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("M2A1"));
    QCOMPARE(picturetarget, target);
    auto *editor = shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"));
    QCOMPARE(editor->Label7->text(), lan(183 + target));
    const QString source = shell.dir.filePath(QStringLiteral("source.png"));
    QVERIFY(Quarters(QSize(720, 480)).save(source));
    QVERIFY(editor->OpenFile(source));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P1"));

    QCOMPARE(target == 1 ? titleitem.fn_logo : titleitem.title_picture_fn, file);
    QCOMPARE(titleitem.title_is_picture, target);
    const QImage shown = PreviewPicture(shell, page, image);
    QVERIFY(!shown.isNull());
    // The cut covers the frame with the picture's middle: its corners keep their colours.
    const QList<QRgb> corners = Corners(shown);
    QVERIFY(Near(corners[0], kTopLeft));
    QVERIFY(Near(corners[3], kBottomRight));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P"));
    QCOMPARE(target == 1 ? pieceitem.fn_logo : pieceitem.title_picture_fn, file);
}

// Pictures of the page in each layout, for a free ad and with the palette open, in English and
// Dutch at both sizes, when ORMSVALE_SHOT_DIR names a folder.
void TstFrameP1::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        for (const QString &language : {QStringLiteral("EN"), QStringLiteral("NL")}) {
            shelltest::ServedShell served;
            QVERIFY2(served.start(size), qPrintable(served.error));
            Shell &shell = *served.shell;
            QVERIFY(shelltest::loadLanguageFile(language));
            QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
            shell.form->SetLan();
            const auto shot = [&](const QString &name) {
                shell.runEventLoop(700);
                shell.form->grab().save(shelltest::shotPath(dir, name, size, language));
            };
            for (const int layout : {0, 1, 2}) {
                tItem ad;
                QVERIFY(PaidAdOfAdvertiser(1, &ad));
                ad.title_is_picture = layout;
                TFrameP1 *page = OpenTitleEditor(shell, ad);
                QVERIFY(page);
                shot(QStringLiteral("P1-layout%1").arg(layout));
                if (layout == 1) {
                    auto *area = page->findChild<QScrollArea *>(QStringLiteral("VertScrollBox1"));
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                    shot(QStringLiteral("P1-layout1-end"));
                }
            }
            tItem free = StyledAd();
            free.kind = 0;
            free.accessability = 1;
            OpenTitleEditor(shell, free);
            shot(QStringLiteral("P1-free"));
            TFrameP1 *page = OpenTitleEditor(shell, StyledAd());
            page->TitleColour->openPalette();
            shell.runEventLoop(500);
            // The palette is a window of its own: drawn over the page where it opened.
            QPixmap picture = shell.form->grab();
            QPainter painter(&picture);
            QFrame *palette = page->TitleColour->palette();
            painter.drawPixmap(palette->pos() - shell.form->mapToGlobal(QPoint(0, 0)), palette->grab());
            painter.end();
            picture.save(shelltest::shotPath(dir, QStringLiteral("P1-palette"), size, language));
            page->TitleColour->palette()->hide();
        }
    }
}

QTEST_MAIN(TstFrameP1)
#include "tst_frameP1.moc"
