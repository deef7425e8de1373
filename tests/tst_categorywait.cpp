// The main categories of the meta data editor "F" and of the category step "Q9" when the start-up
// query lost them: the screen asks again and says "Loading...", says that they could not be
// loaded when the query fails, and fills its chooser with the ad's category after "Try again"
// reaches a server that answers.

#include "screens/advertiser/creation/uframeQ9.h"
#include "screens/advertiser/uframeF.h"
#include "screens/shared/categorywait.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/busyindicator.h"
#include "ui/tapbutton.h"

#include <QComboBox>
#include <QLabel>

using shelltest::Shell;
using shelltest::tap;

namespace {
// A main category of the demo data and one of its subcategories.
constexpr int kCategory = 10;
constexpr int kSubcategory = 121;
} // namespace

class TstCategoryWait : public QObject {
    Q_OBJECT
private slots:
    void askedAgainUntilTheyCome_data();
    void askedAgainUntilTheyCome();
};

void TstCategoryWait::askedAgainUntilTheyCome_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("chooser");
    QTest::newRow("meta data editor") << "F"
                                      << "ComboBox2";
    QTest::newRow("guided creation") << "Q9"
                                     << "ComboBox1";
}

void TstCategoryWait::askedAgainUntilTheyCome()
{
    QFETCH(QString, page);
    QFETCH(QString, chooser);
    Shell shell;
    // A server that cuts every data-query answer short: the categories never arrive.
    testsupport::LocalServer cutting({QStringLiteral("--cut-tcp")});
    QVERIFY2(cutting.start(), qPrintable(cutting.errorString()));
    testsupport::pointClientAt(cutting.ports());
    maincats.clear();
    tItem ad;
    ad.id = 5001;
    ad.MainCat_ID = kCategory;
    ad.SubCat_ID = kSubcategory;
    metaitem = selecteditem = edititem = ad;

    shell.go(page, QStringLiteral("D1"));
    QWidget *frame = shell.form->FrameOf(page);
    auto *wait = frame->findChild<TCategoryWait *>(QStringLiteral("CategoryWait"));
    auto *box = frame->findChild<QComboBox *>(chooser);
    QVERIFY(wait && box);
    QCOMPARE(wait->state(), TCategoryWait::State::Loading);
    QVERIFY(wait->isVisible() && wait->busyIndicator()->isVisible());
    QCOMPARE(wait->label()->text(), lan(154));
    QVERIFY(!wait->retryButton()->isVisible());

    QVERIFY(shell.waitUntil([wait] { return wait->state() == TCategoryWait::State::Failed; }));
    QCOMPARE(wait->label()->text(), lan(1400));
    QVERIFY(wait->retryButton()->isVisible() && !wait->busyIndicator()->isVisible());
    QCOMPARE(box->count(), 0);
    // Coming back to the page after a failure asks again.
    shell.go(QStringLiteral("A"));
    shell.go(page, QStringLiteral("D1"));
    QCOMPARE(wait->state(), TCategoryWait::State::Loading);
    QVERIFY(shell.waitUntil([wait] { return wait->state() == TCategoryWait::State::Failed; }));

    // "Try again" once the server answers in full: the categories come and the ad's is chosen.
    testsupport::LocalServer answering;
    QVERIFY2(answering.start(), qPrintable(answering.errorString()));
    testsupport::pointClientAt(answering.ports());
    QVERIFY(tap(wait->retryButton()));
    QCOMPARE(wait->state(), TCategoryWait::State::Loading);
    QVERIFY(shell.waitUntil([wait] { return wait->state() == TCategoryWait::State::Ready; }));
    QVERIFY(!wait->isVisible());
    QCOMPARE(box->count(), maincats.size());
    QCOMPARE(box->currentData().toInt(), kCategory);
}

QTEST_MAIN(TstCategoryWait)
#include "tst_categorywait.moc"
