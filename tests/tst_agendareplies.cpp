// The agenda "K" with the data queries answered by the test: a reply that arrives after the day
// changed is not shown as the new day's events, and a reply that is no list offers to try again.

#include "common/texthelpers.h"
#include "discoveryfixture.h"
#include "listing/blocklist.h"
#include "screens/discovery/uframeK.h"
#include "ui/tapbutton.h"

#include <QtTest>

using discoverytest::Search;

namespace {

const char *kTwoEvents = R"([{"id":"5012","title":"Bakkerij De Bruijn","headline":"Proeverij"},)"
                         R"({"id":"5020","title":"Vishandel Zeezicht","headline":"Workshop"}])";
const char *kOneEvent = R"([{"id":"5031","title":"Het Anker","headline":"Live muziek"}])";

} // namespace

class TstAgendaReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void replyForAnEarlierDayIsNotShown();
    void unreadableReplyOffersToTryAgain();
};

void TstAgendaReplies::replyForAnEarlierDayIsNotShown()
{
    Search s;
    s.shell.go(QStringLiteral("K"), QStringLiteral("A"));
    auto *k = qobject_cast<TFrameK *>(s.shell.form->FrameOf(QStringLiteral("K")));
    QVERIFY(k);
    QCOMPARE(s.count(7), 1);
    const QString firstDay = s.sent.last().query.value("adate").toString();

    // The next day is asked for while the first day's answer is still on its way.
    QVERIFY(shelltest::tap(k->SpeedButton2));
    QVERIFY(s.shell.waitUntil([] { return !agenda_mustrefresh; }));
    QCOMPARE(s.count(7), 1); // one at a time

    // The first day's answer comes in: not shown, the new day is asked for.
    s.answer(dbAgenda, QString::fromUtf8(kTwoEvents));
    QVERIFY(s.shell.waitUntil([&] { return s.count(7) == 2; }));
    QVERIFY(k->Events().isEmpty());
    QCOMPARE(k->VertScrollBox1->state(), TBlockList::State::Loading);
    const QString secondDay = s.sent.last().query.value("adate").toString();
    QCOMPARE(QDate::fromString(secondDay, QStringLiteral("dd.MM.yyyy")),
             QDate::fromString(firstDay, QStringLiteral("dd.MM.yyyy")).addDays(1));

    // Its own answer is shown.
    s.answer(dbAgenda, QString::fromUtf8(kOneEvent));
    QVERIFY(s.shell.waitUntil([&] { return k->Events().size() == 1; }));
    QCOMPARE(k->Events().first().id, 5031);
    QCOMPARE(k->VertScrollBox1->state(), TBlockList::State::Blocks);
}

void TstAgendaReplies::unreadableReplyOffersToTryAgain()
{
    Search s;
    s.shell.go(QStringLiteral("K"), QStringLiteral("A"));
    auto *k = qobject_cast<TFrameK *>(s.shell.form->FrameOf(QStringLiteral("K")));
    QVERIFY(k);
    s.answer(dbAgenda, QStringLiteral("<html>Service unavailable</html>"));
    QVERIFY(s.shell.waitUntil([&] { return k->VertScrollBox1->state() == TBlockList::State::Failed; }));
    QVERIFY(k->VertScrollBox1->retryButton()->isVisible());

    QVERIFY(shelltest::tap(k->VertScrollBox1->retryButton()));
    QCOMPARE(s.count(7), 2);
    QCOMPARE(k->VertScrollBox1->state(), TBlockList::State::Loading);
    s.answer(dbAgenda, QStringLiteral("[]"));
    QVERIFY(s.shell.waitUntil([&] { return k->VertScrollBox1->state() == TBlockList::State::Empty; }));
}

QTEST_MAIN(TstAgendaReplies)
#include "tst_agendareplies.moc"
