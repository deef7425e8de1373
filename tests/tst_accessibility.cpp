// Every control a user can operate has an accessible name, so that a screen reader can say what
// it does. Each built page of the page table is shown in the real main window against the local
// server (lists then hold the server's rows), and every shown control that takes input is asked
// for its name through Qt's accessibility interface: buttons, edits, check boxes, combo boxes,
// spin boxes, the rows of lists, and our own tap targets (a tapped() signal on a widget that
// takes touches, or a label that shows the pointing hand). Pages that land later are covered by
// the same walk, as soon as they are in the page table and not a placeholder.

#include "app/pagetable.h"
#include "screens/discovery/uframeB1B.h"
#include "servedfixture.h"
#include "ui/taskdialog.h"
#include "ui/trectangle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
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

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
