// The list of blocks the list screens stand on: what it builds at once and in which steps, its
// loading, empty and failed states, refilling, keeping its place, and finding the block of an
// entry.

#include "common/uLanguage.h"
#include "listing/blocklist.h"
#include "ui/busyindicator.h"
#include "ui/tapbutton.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int kBlockHeight = 100;
constexpr qint64 kMs = 1'000'000;

// A list in a shown window, with blocks of a fixed height whose builders note what they built
// and make a fake clock advance by the cost of one block.
struct Fixture {
    QWidget window;
    TBlockList *list = nullptr;
    QList<int> builtOrder;
    qint64 clock = 0;
    qint64 blockCost = 0;
    // A caption widget above each card, to show that an entry may put several widgets down.
    bool withCaption = false;
    // Names given to the cards; entries without one are left unnamed.
    QHash<int, QString> names;

    explicit Fixture(QSize size = QSize(360, 640))
    {
        window.resize(size);
        list = new TBlockList(&window);
        list->setGeometry(QRect(QPoint(0, 0), size));
        list->setClock([this] { return clock; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    TBlockList::BuildBlock builder()
    {
        return [this](QWidget *page, int top, int index) {
            builtOrder.append(index);
            clock += blockCost;
            if (withCaption) {
                auto *caption = new QLabel(QStringLiteral("Day %1").arg(index), page);
                caption->setObjectName(QStringLiteral("Caption"));
                caption->setGeometry(0, top, page->width(), 20);
                top += 20;
            }
            auto *card = new QFrame(page);
            card->setObjectName(QStringLiteral("Card"));
            card->setProperty("entry", index);
            card->setGeometry(10, top, page->width() - 20, kBlockHeight);
            if (names.contains(index))
                card->setAccessibleName(names.value(index));
            new QLabel(QStringLiteral("entry %1").arg(index), card);
            return top + kBlockHeight;
        };
    }

    void fill(int count) { list->setEntries(count, builder()); }

    // Lets the steps run until every block stands; returns the entry counts each step left.
    QList<int> buildAll()
    {
        QSignalSpy built(list, &TBlockList::blocksBuilt);
        QList<int> counts;
        if (!QTest::qWaitFor([&] { return list->buildingDone(); }, 5000))
            return counts;
        for (const QList<QVariant> &args : std::as_const(built))
            counts.append(args.at(0).toInt());
        return counts;
    }
};

} // namespace

class TstBlockList : public QObject {
    Q_OBJECT
private slots:
    void firstScreenfulThenStepsWithinBudget_data();
    void firstScreenfulThenStepsWithinBudget();
    void hiddenOrPausedListWaits();
    void emptyState();
    void loadingAndFailedWithRetry();
    void refillReplacesBlocks();
    void blockOfAnEntry();
    void blocksStayStacked();
    void positionKeptAcrossRebuild();
    void widthChangeRebuildsInPlace();
};

// The view is filled at once, in entry order, with one block more than it shows; the rest comes
// in steps that stop as soon as the step has used its budget (a block too costly for the budget
// still gets a step of its own).
void TstBlockList::firstScreenfulThenStepsWithinBudget_data()
{
    QTest::addColumn<qint64>("blockCost");
    QTest::addColumn<int>("perStep");
    // A step goes on while it has used no more than the budget (8 ms here).
    QTest::newRow("3 ms a block") << 3 * kMs << 3;
    QTest::newRow("4 ms a block") << 4 * kMs << 3;
    QTest::newRow("10 ms a block") << 10 * kMs << 1;
    QTest::newRow("free blocks") << qint64(0) << 92;
}

void TstBlockList::firstScreenfulThenStepsWithinBudget()
{
    QFETCH(qint64, blockCost);
    QFETCH(int, perStep);
    Fixture f;
    f.blockCost = blockCost;
    f.list->setStepBudget(8 * kMs);
    QSignalSpy built(f.list, &TBlockList::blocksBuilt);
    f.fill(100);

    // 640 pixels of view: blocks at 5, 105, ... 605 reach past it after seven, and one more.
    QCOMPARE(f.list->count(), 100);
    QCOMPARE(f.list->builtCount(), 8);
    QCOMPARE(built.size(), 1);
    QCOMPARE(built.at(0).at(0).toInt(), 8);
    QCOMPARE(f.list->state(), TBlockList::State::Blocks);
    QVERIFY(!f.list->stateLabel()->isVisible());

    const QList<int> counts = f.buildAll();
    QVERIFY(!counts.isEmpty());
    int before = 8;
    for (int i = 0; i < counts.size(); ++i) {
        const int expected = std::min(100, before + perStep);
        QCOMPARE(counts.at(i), expected);
        before = expected;
    }
    QCOMPARE(before, 100);
    QCOMPARE(f.builtOrder.size(), 100);
    for (int i = 0; i < f.builtOrder.size(); ++i)
        QCOMPARE(f.builtOrder.at(i), i);
    // The page holds them all, with the room below the last.
    QCOMPARE(f.list->page()->height(), 5 + 100 * kBlockHeight + 5);
}

void TstBlockList::hiddenOrPausedListWaits()
{
    Fixture f;
    f.list->setStepBudget(0); // one block a step
    f.list->hide();
    f.fill(50);
    QCOMPARE(f.list->builtCount(), 8);
    QTest::qWait(30);
    QCOMPARE(f.list->builtCount(), 8);

    f.list->setBuildingPaused(true);
    f.list->show();
    QTest::qWait(30);
    QCOMPARE(f.list->builtCount(), 8);
    QVERIFY(f.list->buildingPaused());

    f.list->setBuildingPaused(false);
    QVERIFY(QTest::qWaitFor([&] { return f.list->buildingDone(); }, 5000));
    QCOMPARE(f.builtOrder.size(), 50);
    QCOMPARE(f.builtOrder.last(), 49);
}

void TstBlockList::emptyState()
{
    Fixture f;
    f.list->setEmptyText(QStringLiteral("No events on this day."));
    f.fill(0);
    QCOMPARE(f.list->state(), TBlockList::State::Empty);
    QVERIFY(f.list->stateLabel()->isVisible());
    QCOMPARE(f.list->stateLabel()->text(), QStringLiteral("No events on this day."));
    QCOMPARE(f.list->stateLabel()->accessibleName(), QStringLiteral("No events on this day."));
    QVERIFY(!f.list->retryButton()->isVisible());
    QVERIFY(!f.list->busyIndicator()->isVisible());
    QVERIFY(f.builtOrder.isEmpty());

    // A language change while the text shows changes it at once.
    f.list->setEmptyText(QStringLiteral("Geen activiteiten op deze dag."));
    QCOMPARE(f.list->stateLabel()->text(), QStringLiteral("Geen activiteiten op deze dag."));

    // Entries take the state's place.
    f.fill(3);
    QCOMPARE(f.list->state(), TBlockList::State::Blocks);
    QVERIFY(!f.list->stateLabel()->isVisible());
    QCOMPARE(f.list->builtCount(), 3);
}

void TstBlockList::loadingAndFailedWithRetry()
{
    Fixture f;
    f.fill(20);
    QPointer<QWidget> old = f.list->block(0);
    f.list->showLoading();
    QCOMPARE(f.list->state(), TBlockList::State::Loading);
    QVERIFY(!old); // the blocks went
    QCOMPARE(f.list->count(), 0);
    QCOMPARE(f.list->stateLabel()->text(), lan(154));
    QVERIFY(f.list->busyIndicator()->isVisible());
    QVERIFY(f.list->busyIndicator()->animating());
    QVERIFY(!f.list->retryButton()->isVisible());

    int retries = 0;
    TBlockList::State stateDuringRetry = TBlockList::State::Blocks;
    f.list->showFailed(QStringLiteral("The list could not be loaded."), [&] {
        ++retries;
        stateDuringRetry = f.list->state();
    });
    QCOMPARE(f.list->state(), TBlockList::State::Failed);
    QCOMPARE(f.list->stateLabel()->text(), QStringLiteral("The list could not be loaded."));
    QVERIFY(f.list->retryButton()->isVisible());
    QCOMPARE(f.list->retryButton()->text(), lan(1042));
    QVERIFY(!f.list->busyIndicator()->isVisible());
    QVERIFY(!f.list->busyIndicator()->animating());
    // Every control of the state can be told apart by a screen reader.
    for (QWidget *w : {static_cast<QWidget *>(f.list->stateLabel()), static_cast<QWidget *>(f.list->retryButton()),
                       static_cast<QWidget *>(f.list->busyIndicator())})
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));

    QTest::mouseClick(f.list->retryButton(), Qt::LeftButton);
    QCOMPARE(retries, 1);
    QCOMPARE(stateDuringRetry, TBlockList::State::Loading);
    QCOMPARE(f.list->state(), TBlockList::State::Loading);

    // The retry action is used once: a later failure brings its own, or offers no button.
    f.list->showFailed(QStringLiteral("Still nothing."), {});
    QVERIFY(!f.list->retryButton()->isVisible());
    QVERIFY(f.list->stateLabel()->isVisible());
    QCOMPARE(retries, 1);

    // A retry that fills the list at once leaves the blocks showing.
    f.list->showFailed(QStringLiteral("Again."), [&] { f.fill(4); });
    QTest::mouseClick(f.list->retryButton(), Qt::LeftButton);
    QCOMPARE(f.list->state(), TBlockList::State::Blocks);
    QCOMPARE(f.list->builtCount(), 4);
    QVERIFY(!f.list->retryButton()->isVisible());
}

void TstBlockList::refillReplacesBlocks()
{
    Fixture f;
    f.fill(100);
    f.list->ensureBuilt(60);
    f.list->verticalScrollBar()->setValue(3000);
    QPointer<QWidget> old = f.list->block(30);
    QVERIFY(old);

    f.builtOrder.clear();
    f.fill(5);
    QVERIFY(!old);
    QCOMPARE(f.list->count(), 5);
    QCOMPARE(f.list->builtCount(), 5);
    QCOMPARE(f.builtOrder, QList<int>({0, 1, 2, 3, 4}));
    QCOMPARE(f.list->verticalScrollBar()->value(), 0);
    // At the top, the first entry lies below the top margin.
    QCOMPARE(f.list->position(), (TBlockList::Position{0, -5}));
    // Only the new blocks are on the page.
    QCOMPARE(f.list->page()->findChildren<QFrame *>("Card", Qt::FindDirectChildrenOnly).size(), 5);
    QCOMPARE(f.list->page()->height(), 5 + 5 * kBlockHeight + 5);

    f.list->clear();
    QCOMPARE(f.list->count(), 0);
    QCOMPARE(f.list->state(), TBlockList::State::Blocks);
    QVERIFY(f.list->page()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    QVERIFY(!f.list->stateLabel()->isVisible());
    QVERIFY(!f.list->block(0));
}

void TstBlockList::blockOfAnEntry()
{
    Fixture f;
    f.withCaption = true;
    f.names.insert(1, QStringLiteral("Cafe de Markt"));
    f.fill(200);
    QVERIFY(!f.list->block(150)); // not built yet
    QCOMPARE(f.list->block(-1), nullptr);
    f.list->ensureBuilt(150);
    QVERIFY(f.list->builtCount() >= 151);

    QWidget *card = f.list->block(150);
    QVERIFY(card);
    QCOMPARE(card->objectName(), QStringLiteral("Card"));
    QCOMPARE(card->property("entry").toInt(), 150);
    QCOMPARE(card->y(), 5 + 150 * (20 + kBlockHeight) + 20);
    QVERIFY(card->isVisible());
    // Anything of an entry leads to it: its block, a widget inside it, the caption above it.
    QCOMPARE(f.list->indexOf(card), 150);
    QCOMPARE(f.list->indexOf(card->findChild<QLabel *>()), 150);
    auto *caption = f.list->page()->childAt(15, card->y() - 10);
    QVERIFY(caption);
    QCOMPARE(caption->objectName(), QStringLiteral("Caption"));
    QCOMPARE(f.list->indexOf(caption), 150);
    QWidget stranger;
    QCOMPARE(f.list->indexOf(&stranger), -1);
    QCOMPARE(f.list->indexOf(nullptr), -1);

    // Blocks keep the name their builder gave; others are read out by their place.
    QCOMPARE(f.list->block(1)->accessibleName(), QStringLiteral("Cafe de Markt"));
    QCOMPARE(f.list->block(150)->accessibleName(), lan(1121)
                                                       .replace(QLatin1String("%1"), QLatin1String("151"))
                                                       .replace(QLatin1String("%2"), QLatin1String("200")));
}

// A block that grows later (a photo arriving) pushes the ones below it down, and the page with them.
void TstBlockList::blocksStayStacked()
{
    Fixture f;
    f.fill(4);
    QWidget *second = f.list->block(1);
    QWidget *third = f.list->block(2);
    const int thirdTop = third->y();
    const int pageHeight = f.list->page()->height();
    second->resize(second->width(), kBlockHeight + 60);
    QTRY_COMPARE(third->y(), thirdTop + 60);
    QCOMPARE(f.list->block(3)->y(), thirdTop + kBlockHeight + 60);
    QCOMPARE(f.list->page()->height(), pageHeight + 60);
}

// Coming back to a list (Back from a detail page, a rebuild) shows the same entry at the same place.
void TstBlockList::positionKeptAcrossRebuild()
{
    Fixture f;
    f.fill(300);
    f.list->ensureBuilt(80);
    f.list->verticalScrollBar()->setValue(5 + 40 * kBlockHeight + 30);
    const TBlockList::Position where = f.list->position();
    QCOMPARE(where, (TBlockList::Position{40, 30}));

    QPointer<QWidget> old = f.list->block(40);
    f.list->rebuild();
    QVERIFY(!old);
    QCOMPARE(f.list->position(), where);
    QVERIFY(f.list->block(40));

    // A list filled again from the same entries goes back to where it was.
    f.fill(300);
    QCOMPARE(f.list->verticalScrollBar()->value(), 0);
    f.list->setPosition(where);
    QCOMPARE(f.list->position(), where);
    // The view is filled around it at once.
    QVERIFY(f.list->builtCount() > 40 + 640 / kBlockHeight);

    // A position past the end builds everything and goes as far down as the list goes.
    f.fill(20);
    f.list->setPosition({50, 0});
    QVERIFY(f.list->buildingDone());
    QCOMPARE(f.list->verticalScrollBar()->value(), f.list->verticalScrollBar()->maximum());
}

// Blocks are laid out for their width; a wider list builds them again for the new one, in place.
void TstBlockList::widthChangeRebuildsInPlace()
{
    Fixture f;
    f.fill(100);
    f.list->ensureBuilt(30);
    f.list->verticalScrollBar()->setValue(5 + 20 * kBlockHeight);
    const TBlockList::Position where = f.list->position();
    const int oldWidth = f.list->block(20)->width();
    QPointer<QWidget> old = f.list->block(20);

    f.window.resize(800, 640);
    f.list->resize(800, 640);
    QTRY_VERIFY(!old);
    QCOMPARE(f.list->position(), where);
    QCOMPARE(f.list->block(20)->width(), oldWidth + 440);
}

QTEST_MAIN(TstBlockList)
#include "tst_blocklist.moc"
