// Every control a user can operate has an accessible name, so that a screen reader can say what
// it does. Each built page of the page table is shown in the real main window against the local
// server (lists then hold the server's rows), and every shown control that takes input is asked
// for its name through Qt's accessibility interface: buttons, edits, check boxes, combo boxes,
// spin boxes, the rows of lists, and our own tap targets (a tapped() signal on a widget that
// takes touches, or a label that shows the pointing hand). Pages that land later are covered by
// the same walk, as soon as they are in the page table and not a placeholder. The advertiser's
// editors are checked again in the states a user reaches, where controls show that the first
// showing hides: an ad with its keywords (their clear buttons), city suggestions, subcategories
// and dates, a picture in the editors, a gallery being edited and shown.

#include "app/pagetable.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "net/udmhttp.h"
#include "screens/advertiser/creation/uframeQ5.h"
#include "screens/advertiser/creation/uframeQ9.h"
#include "screens/advertiser/uframeD.h"
#include "screens/advertiser/uframeF.h"
#include "screens/advertiser/uframeM2A1.h"
#include "screens/advertiser/uframeM2A2.h"
#include "screens/advertiser/uframeP12.h"
#include "screens/discovery/uframeB1B.h"
#include "screens/screenstate.h"
#include "screens/shared/citysearch.h"
#include "servedfixture.h"
#include "ui/searchedit.h"
#include "ui/taskdialog.h"
#include "ui/trectangle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

using shelltest::Shell;
using shelltest::tap;

namespace {

// QObject::isSignalConnected is protected; a member pointer taken through a subclass reaches it.
struct ConnectionProbe : QObject {
    static bool connected(const QObject *o, const QMetaMethod &signal)
    {
        const auto member = &ConnectionProbe::isSignalConnected;
        return (o->*member)(signal);
    }
};

// Our own tap targets: a tapped() signal that something listens to, on a widget that takes
// touches (a panel that only keeps touches from what lies below has no listener).
bool hasTapSignal(const QWidget *w)
{
    const int index = w->metaObject()->indexOfSignal("tapped()");
    return index >= 0 && !w->testAttribute(Qt::WA_TransparentForMouseEvents)
           && ConnectionProbe::connected(w, w->metaObject()->method(index));
}

bool takesInput(const QWidget *w)
{
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractItemView *>(w))
        return true;
    if (const auto *edit = qobject_cast<const QTextEdit *>(w))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(w))
        return !edit->isReadOnly();
    if (qobject_cast<const QAbstractSlider *>(w))
        return !qobject_cast<const QScrollBar *>(w); // a scroll bar belongs to its area
    if (hasTapSignal(w))
        return true;
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
}

QString nameOf(QAccessibleInterface *iface) { return iface ? iface->text(QAccessible::Name).trimmed() : QString(); }

QString describe(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(no objectName)") : w->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QLatin1String(w->metaObject()->className()));
}

// The shown controls under `root` that take input and have no accessible name; the rows of a
// list as "<list> row N".
QStringList unnamedControls(QWidget *root)
{
    QStringList unnamed;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (!w->isVisible() || !takesInput(w))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (!iface) {
            unnamed << describe(w) + QStringLiteral(": no accessibility interface");
            continue;
        }
        if (nameOf(iface).isEmpty())
            unnamed << describe(w);
        if (qobject_cast<QAbstractItemView *>(w)) {
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface *item = iface->child(i);
                if (item && !item->state().invisible && nameOf(item).isEmpty())
                    unnamed << QStringLiteral("%1 row %2").arg(describe(w)).arg(i);
            }
        }
    }
    return unnamed;
}

// The test log cuts a long message short, so each control goes on a line of its own.
QByteArray report(const QStringList &failures)
{
    for (const QString &failure : failures)
        qWarning("no accessible name: %s", qPrintable(failure));
    return QByteArray::number(failures.size()) + " controls without an accessible name (listed above)";
}

} // namespace

class TstAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyBuiltPageNamesItsControls();
    void feedbackSurfacesNameTheirControls();
    void listRowsAndBlocksAreNamed();
    void editorsInTheStatesTheyReach();

private:
    // Lets the page's timers, slides and replies run, as the program's self-test does.
    void settlePage();
    // Adds "page: control" for each unnamed control of the whole window to `failures`.
    void collect(const QString &page, QStringList &failures);

    shelltest::ServedShell served;
};

void TstAccessibility::initTestCase() { QVERIFY2(served.start(), qPrintable(served.error)); }

void TstAccessibility::cleanupTestCase() { served.stop(); }

void TstAccessibility::settlePage()
{
    TForm1 &form = *served.shell->form;
    form.CompletePageChange();
    served.shell->runEventLoop(60);
    served.shell->waitUntil([&] { return form.anicount == 0; }, 5000);
    served.shell->runEventLoop(60);
}

void TstAccessibility::collect(const QString &page, QStringList &failures)
{
    for (const QString &control : unnamedControls(served.shell->form.get()))
        failures << page + QStringLiteral(": ") + control;
}

void TstAccessibility::everyBuiltPageNamesItsControls()
{
    TForm1 &form = *served.shell->form;
    QStringList failures;
    int checked = 0;
    for (const QString &code : pagetable::Codes()) {
        if (currentpage == QLatin1String("WX2"))
            form.imgbtn5Tap(); // leaving the map shows no other page
        form.ShowPage(code, true, QString());
        settlePage();
        QCOMPARE(currentpage, code);
        const TPageFrame *frame = form.FrameOf(code);
        const bool built = frame ? !frame->IsPlaceholder() : !form.MapPanel->children().isEmpty();
        if (!built)
            continue;
        ++checked;
        collect(code, failures);
    }
    if (currentpage == QLatin1String("WX2"))
        form.imgbtn5Tap();
    QVERIFY2(checked >= 7, "fewer built pages than the search path has");
    QVERIFY2(failures.isEmpty(), report(failures));
}

// The menu, a question and the help panel, each over the home page.
void TstAccessibility::feedbackSurfacesNameTheirControls()
{
    TForm1 &form = *served.shell->form;
    served.shell->go(QStringLiteral("A"));
    QStringList failures;
    form.Showmenu();
    settlePage();
    QVERIFY(form.MenuShown());
    collect(QStringLiteral("menu"), failures);
    form.HideMenu();

    form.showQPanel(8);
    settlePage();
    QVERIFY(form.qdlg->isVisible());
    collect(QStringLiteral("question 8"), failures);
    QVERIFY(tap(served.shell->find<QWidget>(QStringLiteral("qdlgButton101"))));
    settlePage();

    form.ShowHelp();
    settlePage();
    QVERIFY(form.HelpShown());
    collect(QStringLiteral("help"), failures);
    form.HideHelp();
    settlePage();
    QVERIFY2(failures.isEmpty(), report(failures));
}

// The lists of the search path with the server's rows in them: categories, subcategories, the
// result blocks and an ad's detail page.
void TstAccessibility::listRowsAndBlocksAreNamed()
{
    Shell &shell = *served.shell;
    shell.go(QStringLiteral("A"));
    auto rows = [](const char *code) {
        return shelltest::rowsOf(Form1->FrameOf(QString::fromLatin1(code)), QStringLiteral("CategoryRow"));
    };
    QStringList failures;
    QVERIFY(tap(shell.find<QWidget>(QStringLiteral("imgbtn2"))));
    QVERIFY(shell.waitUntil([&] { return rows("B").size() >= 2; }));
    settlePage();
    collect(QStringLiteral("B"), failures);

    QVERIFY(tap(rows("B").first()));
    QVERIFY(shell.waitUntil([&] { return currentpage == QLatin1String("B1") && !rows("B1").isEmpty(); }));
    settlePage();
    collect(QStringLiteral("B1"), failures);

    QVERIFY(tap(rows("B1").first()));
    auto results = [] { return qobject_cast<TFrameB1B *>(Form1->FrameOf(QStringLiteral("B1B"))); };
    QVERIFY(shell.waitUntil([&] { return currentpage == QLatin1String("B1B") && results()->BuildingDone(); }));
    settlePage();
    collect(QStringLiteral("B1B"), failures);

    const QList<TRectangle *> blocks = shelltest::resultBlocks(results());
    QVERIFY(!blocks.isEmpty());
    QVERIFY(tap(blocks.first()));
    QVERIFY(shell.waitUntil([] { return currentpage == QLatin1String("B1B1"); }));
    shell.runEventLoop(500); // the ad and its pictures arrive
    settlePage();
    collect(QStringLiteral("B1B1"), failures);
    QVERIFY2(failures.isEmpty(), report(failures));
}

// The demo advertiser's ad with a gallery: the hub, the meta data editor with its keywords and
// city suggestions, the guided creation's city and category steps, both picture editors with a
// picture, the terms with their consent bar, and the gallery in its two modes.
void TstAccessibility::editorsInTheStatesTheyReach()
{
    Shell &shell = *served.shell;
    QVERIFY(shelltest::logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    QStringList failures;
    const auto look = [&](const QString &state) {
        settlePage();
        collect(state, failures);
    };
    constexpr int kBakery = 5001; // paid, with a gallery
    bool readable = false;
    const QList<tItem> ads = TFrameD::ParseList(
        dmhttp->doHttp(QStringList{"z=getmyitems", QStringLiteral("my_id=%1").arg(profile.db_id)}), &readable);
    const auto bakery = std::find_if(ads.begin(), ads.end(), [](const tItem &ad) { return ad.id == kBakery; });
    QVERIFY(bakery != ads.end());
    selecteditem = *bakery;

    mycontent_refresh = true;
    shell.go(QStringLiteral("D"));
    QVERIFY(shell.waitUntil([&] { return shell.find<TFrameD>("TFrameD")->VertScrollBox1->count() > 0; }));
    look(QStringLiteral("D with ads"));
    shell.go(QStringLiteral("D1"), QStringLiteral("D"));
    look(QStringLiteral("D1 with an ad"));

    metaitem = selecteditem;
    shell.go(QStringLiteral("F"), QStringLiteral("D1"));
    auto *meta = shell.find<TFrameF>("TFrameF");
    QVERIFY(shell.waitUntil([meta] { return meta->ComboBox3->count() > 0; }));
    shelltest::type(meta->Edit1, QStringLiteral("oost"));
    QVERIFY(shell.waitUntil([meta] { return meta->CitySearch->list()->isVisible(); }));
    look(QStringLiteral("F with keywords and city suggestions"));
    meta->CitySearch->ShowCity(metaitem.city_name, metaitem.city_id);
    unsavedchanges = 0;

    edititem = tItem{};
    shell.go(QStringLiteral("Q5"));
    auto *place = shell.find<TFrameQ5>("TFrameQ5");
    shelltest::type(place->Edit2, QStringLiteral("vlis"));
    QVERIFY(shell.waitUntil([place] { return place->CitySearch->list()->isVisible(); }));
    look(QStringLiteral("Q5 with city suggestions"));
    edititem.MainCat_ID = selecteditem.MainCat_ID;
    shell.go(QStringLiteral("Q9"));
    auto *category = shell.find<TFrameQ9>("TFrameQ9");
    QVERIFY(shell.waitUntil([category] { return category->ComboBox2->count() > 0; }));
    look(QStringLiteral("Q9 with subcategories"));
    edititem.MainCat_ID = 16;
    shell.go(QStringLiteral("Q11"));
    shell.go(QStringLiteral("Q9"));
    QVERIFY(category->DatePanel->isVisible());
    look(QStringLiteral("Q9 with dates"));
    shell.go(QStringLiteral("H"), QStringLiteral("Q11"));
    look(QStringLiteral("H with its consent bar"));

    const QString source = shell.dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(testsupport::savePicture(source, QSize(900, 600)));
    picturetarget = 100;
    shell.go(QStringLiteral("M2A1"), QStringLiteral("P12"));
    QVERIFY(shell.find<TFrameM2A1>("TFrameM2A1")->OpenFile(source));
    look(QStringLiteral("M2A1 with a gallery picture"));
    phototarget = 1;
    shell.go(QStringLiteral("M2A2"), QStringLiteral("D1"));
    QVERIFY(shell.find<TFrameM2A2>("TFrameM2A2")->OpenFile(source));
    look(QStringLiteral("M2A2 with a photo"));

    for (const bool edit : {true, false}) {
        gallery_item_id = kBakery;
        gallery_editmode = edit;
        gallery_reload = true;
        unsavedchanges = 0;
        shell.go(QStringLiteral("D1"), QStringLiteral("D")); // the gallery shows anew
        shell.go(QStringLiteral("P12"), edit ? QStringLiteral("D1") : QStringLiteral("B1B1"));
        QVERIFY(shell.waitUntil([] { return !gallery_reload; }));
        shell.runEventLoop(300); // the photos arrive
        look(edit ? QStringLiteral("P12 editing") : QStringLiteral("P12 showing"));
    }
    auto *gallery = shell.find<TFrameP12>("TFrameP12");
    gallery_editmode = true;
    gallery_reload = true;
    shell.go(QStringLiteral("D1"), QStringLiteral("D"));
    shell.go(QStringLiteral("P12"), QStringLiteral("D1"));
    QVERIFY(shell.waitUntil([] { return !gallery_reload; }));
    auto *caption = gallery->findChild<TRectangle *>(QStringLiteral("CaptionBox1"));
    QVERIFY(caption);
    gallery->VertScrollBox1->ensureWidgetVisible(caption);
    shell.runEventLoop(30);
    QVERIFY(tap(caption) && gallery->Memo1Panel->isVisible());
    look(QStringLiteral("P12 with a caption open"));
    unsavedchanges = 0;
    QVERIFY2(failures.isEmpty(), report(failures));
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
