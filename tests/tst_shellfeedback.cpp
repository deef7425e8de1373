// Toast, error banner, questions, busy indicator and help panel of the main window.
#include "app/helptexts.h"
#include "common/logfile.h"
#include "shellfixture.h"
#include "ui/floatanimation.h"
#include "ui/pageframe.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"
#include "ui/taskdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

using namespace shelltest;

// Drives the main window through Qt Test: the tests that need a window build their own Shell, call
// methods of its form or send mouse clicks, and then read the state of the form's widgets and
// timers. Functions ending in _data fill a table, and Qt Test runs the function of the same name
// once per row, where QFETCH picks up the columns by name. Some state lives outside the form, in
// globals such as currentpage, unsavedchanges and lanitems, so tests set or read those next to the
// widgets. Changes that animate or run on a timer are awaited with qWait, settle or the QTRY
// macros; plain QCOMPARE and QVERIFY mark what must hold at once.
class TstShellFeedback : public QObject {
    Q_OBJECT
private slots:
    void toastSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taller");
        // Six copies make the text long enough to wrap past the minimum height of 80 on a 360 wide
        // window, which is what the "taller" column expects.
        const QString longText = QString("A long message that wraps over several lines of the toast. ").repeated(6);
        QTest::newRow("short portrait") << QSize(360, 640) << "Saved" << false;
        QTest::newRow("long portrait") << QSize(360, 640) << longText << true;
        QTest::newRow("short landscape") << QSize(1280, 800) << "Saved" << false;
    }
    void toastSize()
    {
        QFETCH(QSize, window);
        QFETCH(QString, text);
        QFETCH(bool, taller);
        Shell shell("ok", window);
        shell.form->Toast(text, 0);
        const QRect area = shell.form->mainArea()->rect();
        const QRect toast = shell.form->ToastRect->geometry();
        // Landscape takes 60% of the area's width, cut down to a whole number; portrait leaves 20
        // pixels in all, so an area 360 wide gives a toast of 340.
        QCOMPARE(toast.width(), landscape ? int(0.6 * area.width()) : area.width() - 20);
        // A short text stays at exactly 80, the minimum: this line rules out more for it and the
        // next line rules out less. Only the long text may grow the toast.
        QCOMPARE(toast.height() > 80, taller);
        QVERIFY(toast.height() >= 80);
        QCOMPARE(toast.center().x(), area.center().x());
        // The toast's middle sits at one third of the area's height. With an area 600 high and a
        // toast 80 high, y is 200 - 40 = 160. One pixel of slack covers the rounding of the
        // integer divisions.
        QVERIFY(qAbs(toast.y() - (area.height() / 3 - toast.height() / 2)) <= 1);
        QCOMPARE(shell.form->ToastLabel->font().pixelSize(), qRound(14 * uiscale));
        QVERIFY(shell.form->DimRect->isVisible());
    }

    void toastWithoutTimeStaysUntilTapped()
    {
        Shell shell;
        shell.form->Toast("Hello", 0);
        QVERIFY(!shell.form->ToastTimer->isActive());
        // No timer is running, so the wait shows that nothing else takes the toast away either.
        QTest::qWait(300);
        QVERIFY(shell.form->ToastRect->isVisible());
        QTest::mouseClick(shell.form->ToastRect, Qt::LeftButton);
        // Checked straight after the click with no waiting: a tap hides the toast and the dimming
        // at once, whereas a timed toast fades first.
        QVERIFY(!shell.form->ToastRect->isVisible());
        QVERIFY(!shell.form->DimRect->isVisible());
    }

    // Taps as the window gets them, at a point of the main area: a tap on the toast takes it
    // away and stops there; a tap beside it reaches the control under the dimmed page and leaves
    // the toast to its time.
    void tapsBesideTheToastReachThePage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("seconds");
        QTest::newRow("phone, timed") << QSize(360, 640) << 2;
        QTest::newRow("phone, until tapped") << QSize(360, 640) << 0;
        QTest::newRow("landscape") << QSize(1280, 800) << 2;
    }
    void tapsBesideTheToastReachThePage()
    {
        QFETCH(QSize, size);
        QFETCH(int, seconds);
        Shell shell(QStringLiteral("ok"), size);
        QWidget *area = shell.form->MainRect;
        // The button fills the whole main area, so a tap that gets past the toast is counted
        // wherever it lands.
        auto *under = new QPushButton(QStringLiteral("Under"), area);
        under->setGeometry(0, 0, area->width(), area->height());
        under->show();
        int clicks = 0;
        connect(under, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        // The click goes to the window handle and not to a widget, so Qt itself works out which
        // widget lies under the point. A click sent straight to the button would skip that step
        // and pass even with the dimming in the way. The point is therefore converted from area to
        // window coordinates first.
        const auto tapAt = [&](QPoint inArea) {
            const QPoint inWindow = area->mapTo(shell.form.get(), inArea);
            QTest::mouseClick(shell.form->windowHandle(), Qt::LeftButton, {}, inWindow);
            QCoreApplication::processEvents();
        };

        shell.form->Toast(QStringLiteral("Saved"), seconds);
        QWidget *toast = shell.form->ToastRect;
        QVERIFY(toast->isVisible());
        // A point 60 pixels below the toast's lower edge, on the dimmed part of the page.
        tapAt(QPoint(area->width() / 2, toast->geometry().bottom() + 60));
        QCOMPARE(clicks, 1);
        QVERIFY(toast->isVisible());
        // The tap beside the toast must leave the clock as it was: still running for 2 seconds,
        // still off for 0.
        QCOMPARE(shell.form->ToastTimer->isActive(), seconds > 0);

        tapAt(toast->geometry().center());
        // Still 1, because the tap on the toast must not also press the button that lies beneath
        // it.
        QCOMPARE(clicks, 1);
        QVERIFY(!toast->isVisible());
        QVERIFY(!shell.form->DimRect->isVisible());
        delete under;
    }

    // While the pages slide, neither the page leaving nor the one arriving takes a tap beside a
    // toast: a page that just showed "Done" and is on its way out would run its action again. Once
    // the slide has ended, taps beside the toast reach the page again.
    void tapsBesideTheToastWaitForTheSlide_data()
    {
        QTest::addColumn<bool>("toastFirst"); // the toast shows before the slide starts
        QTest::newRow("toast, then the slide") << true;
        QTest::newRow("slide, then the toast") << false;
    }
    void tapsBesideTheToastWaitForTheSlide()
    {
        QFETCH(bool, toastFirst);
        Shell shell;
        QWidget *area = shell.form->MainRect;
        int clicks = 0;
        // Covers a page with a button. Buttons on different pages share one counter, so clicks
        // tells whether a tap reached a page, not which one.
        const auto buttonOn = [&](QWidget *page) {
            auto *button = new QPushButton(QStringLiteral("Again"), page);
            button->setGeometry(page->rect());
            button->show();
            connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        };
        // The point is worked out at each tap from where the toast is then, so the toast has to be
        // showing before this is called.
        const auto tapBesideToast = [&] {
            const QPoint inArea(area->width() / 2, shell.form->ToastRect->geometry().bottom() + 60);
            QTest::mouseClick(shell.form->windowHandle(), Qt::LeftButton, {}, area->mapTo(shell.form.get(), inArea));
            QCoreApplication::processEvents();
        };
        // Fetched before ShowPage, while currentpage still names the page that is about to leave;
        // after the slide the same lookup gives the page that arrived.
        TPageFrame *leaving = shell.form->FrameOf(currentpage);
        QVERIFY(leaving);
        buttonOn(leaving);
        if (toastFirst)
            shell.form->Toast(QStringLiteral("Done"), 0); // stays: no clock in the test
        shell.form->ShowPage(QStringLiteral("W2"), true, currentpage);
        if (!toastFirst)
            shell.form->Toast(QStringLiteral("Done"), 0); // stays: no clock in the test
        // Guards the check that follows: if the slide were already over, the tap would be allowed
        // through and a count of zero would mean nothing.
        QVERIFY(shell.form->FloatAnimation1->running());
        tapBesideToast();
        QCOMPARE(clicks, 0);
        QVERIFY(shell.form->ToastRect->isVisible());

        shell.settle();
        // The arriving page gets its button only after the slide has settled, so the single click
        // counted below is the tap made after the slide.
        buttonOn(shell.form->FrameOf(currentpage));
        tapBesideToast();
        QCOMPARE(clicks, 1);
        QVERIFY(shell.form->ToastRect->isVisible());
    }

    void timedToastFadesOut()
    {
        Shell shell;
        shell.form->Toast("Saved", 1);
        // Toast takes seconds and the timer milliseconds, so 1 becomes 1000.
        QCOMPARE(shell.form->ToastTimer->interval(), 1000);
        // At 900 ms the toast must still be fully opaque, as the fade may not begin before the
        // second is up. After that it has 500 ms to start fading and a further 1500 ms to be gone.
        QTest::qWait(900);
        QCOMPARE(shell.form->ToastRect->opacity(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(shell.form->ToastRect->opacity() < 1.0, 500);
        QTRY_VERIFY_WITH_TIMEOUT(!shell.form->ToastRect->isVisible(), 1500);
        QVERIFY(!shell.form->DimRect->isVisible());
    }

    void newToastReplacesTheShownOne()
    {
        Shell shell;
        shell.form->Toast("First", 0);
        shell.form->HideToast();
        // Gives the hiding of the first toast time to get under way, so the second one arrives in
        // the middle of it. Anything left over from that would show below as an opacity under 1.0
        // or a ToastDimTimer still active, which could take the new toast away early.
        QTest::qWait(120);
        shell.form->Toast("Second", 3);
        QCOMPARE(shell.form->ToastLabel->text(), QStringLiteral("Second"));
        QCOMPARE(shell.form->ToastRect->opacity(), 1.0);
        QVERIFY(!shell.form->ToastDimTimer->isActive());
        QCOMPARE(shell.form->ToastTimer->interval(), 3000);
    }

    // Error kinds add up in one label: each kind puts in its text with a trailing space, and the
    // extra text follows after a comma, giving "Network error " + "Waiting for GPS " + ", x". The
    // banner is expected to be gone once both kinds have been switched off.
    void errorBanner()
    {
        Shell shell;
        shell.form->ShowError(ekNetwork, true, QString());
        QCOMPARE(shell.form->ErrorLabel->text(), QStringLiteral("Network error "));
        shell.form->ShowError(ekWaitGPS, true, "x");
        QCOMPARE(shell.form->ErrorLabel->text(), QStringLiteral("Network error Waiting for GPS , x"));
        QVERIFY(shell.form->ErrorRect->isVisible());
        QCOMPARE(shell.form->ErrorRect->height(), 31);
        shell.form->ShowError(ekNetwork, false, QString());
        shell.form->ShowError(ekWaitGPS, false, QString());
        QVERIFY(!shell.form->ErrorRect->isVisible());
    }

    // Each row is named after its question number. Rows 2, 3 and 15 build on the data that the
    // test puts in the globals, and the "&" and "<" in the title must come out as plain
    // characters, not escaped. The <b> tags in row 1 are part of the expected string.
    void questionTexts_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("first");
        QTest::newRow("1") << 1 << ""
                           << "873"
                           << "<b>165</b>"
                           << "166";
        QTest::newRow("2") << 2 << "164"
                           << "Tom & <Jerry>"
                           << "165"
                           << "166";
        QTest::newRow("3") << 3 << "691"
                           << "Tom & <Jerry>:  NL"
                           << "165"
                           << "166";
        QTest::newRow("6") << 6 << "441"
                           << "440"
                           << ""
                           << "166";
        QTest::newRow("7") << 7 << "441"
                           << "440"
                           << ""
                           << "166";
        QTest::newRow("8") << 8 << "Cannot connect to Ormsvale Service"
                           << "Internet/WiFi/dataconnection available?"
                           << "Tap Retry to try again..."
                           << "Retry";
        QTest::newRow("10") << 10 << "689"
                            << "165"
                            << ""
                            << "166";
        QTest::newRow("11") << 11 << "736"
                            << "165"
                            << ""
                            << "166";
        QTest::newRow("12") << 12 << "215"
                            << "864"
                            << ""
                            << "166";
        QTest::newRow("14") << 14 << "885"
                            << "886"
                            << ""
                            << "166";
        QTest::newRow("15") << 15 << "691"
                            << "Story:  FR"
                            << "165"
                            << "166";
    }
    void questionTexts()
    {
        QFETCH(int, nr);
        QFETCH(QString, title);
        QFETCH(QString, instruction);
        QFETCH(QString, content);
        QFETCH(QString, first);
        Shell shell;
        // Question 3 joins workitem.title with the language of lanitems, and question 15 joins
        // currentcl.title with that of lanitemscl, both at lanindex 0. The values differ between
        // the two pairs, so reading from the wrong pair shows: "Tom & <Jerry>:  NL" against
        // "Story:  FR".
        workitem.title = "Tom & <Jerry>";
        currentcl.title = "Story";
        TLanItem item;
        item.language = "NL";
        lanitems = {item};
        TLanItemCL story;
        story.language = "FR";
        lanitemscl = {story};
        lanindex = 0;
        // Question 8 fills all the texts, so leftovers are noticed. In row 6, for example, the
        // expected content is empty, and "Tap Retry to try again..." would remain if the new
        // question did not clear it.
        shell.form->showQPanel(8); // a question on screen is replaced, texts and all
        shell.form->showQPanel(nr);
        QCOMPARE(shell.form->qnr, nr);
        QCOMPARE(shell.form->qdlg->title(), title);
        QCOMPARE(shell.form->qdlg->instruction(), instruction);
        QCOMPARE(shell.form->qdlg->content(), content);
        QCOMPARE(shell.find<TTapButton>("qdlgButton100")->text(), first);
        QCOMPARE(shell.find<TTapButton>("qdlgButton101")->text(), QStringLiteral("167"));
        QVERIFY(shell.form->Rectangle5->isVisible());
        QVERIFY(shell.form->qdlg->geometry().intersects(shell.form->rect()));
        // The whole dialog has to fit inside the window, not merely overlap it.
        QVERIFY(shell.form->rect().contains(shell.form->qdlg->geometry()));
    }

    // The second button puts qnr back to 0, the value for no open question, and hides Rectangle5.
    // The unsaved flag and the page are set beforehand and must come through unchanged, which
    // shows that the question's own action did not run.
    void secondButtonOnlyCloses()
    {
        Shell shell;
        shell.go("F");
        unsavedchanges = 1;
        shell.form->showQPanel(6);
        QTest::mouseClick(shell.find<TTapButton>("qdlgButton101"), Qt::LeftButton);
        QCOMPARE(shell.form->qnr, 0);
        QVERIFY(!shell.form->Rectangle5->isVisible());
        QCOMPARE(unsavedchanges, 1);
        QCOMPARE(currentpage, QStringLiteral("F"));
    }

    void registeredQuestionAction()
    {
        Shell shell;
        int cloned = 0;
        // Ties a function to question 12; a tap on the first button then has to run it exactly
        // once and close the question.
        shellservices::RegisterQuestionAction(12, [&cloned] { ++cloned; });
        shell.form->showQPanel(12);
        QTest::mouseClick(shell.find<TTapButton>("qdlgButton100"), Qt::LeftButton);
        QCOMPARE(cloned, 1);
        QCOMPARE(shell.form->qnr, 0);
        // The registered function refers to the local variable cloned, so it is replaced by an
        // empty one before that variable goes away. Left registered, a later tap on this question
        // would write to a dead variable.
        shellservices::RegisterQuestionAction(12, {});
    }

    // A step of 1 counts up, -1 counts down and 0 resets. The count stops at zero rather than
    // keeping a debt: for -1 then 1 the result is 0 and then 1, where plain addition would end at
    // 0.
    void busyCount_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("count");
        QTest::newRow("two up, one down") << QList<int>{1, 1, -1} << 1;
        QTest::newRow("back to zero") << QList<int>{1, 1, -1, -1} << 0;
        QTest::newRow("never negative") << QList<int>{-1} << 0;
        QTest::newRow("negative then up") << QList<int>{-1, 1} << 1;
        QTest::newRow("reset") << QList<int>{1, 1, 0} << 0;
    }
    void busyCount()
    {
        QFETCH(QList<int>, steps);
        QFETCH(int, count);
        Shell shell;
        shell.form->AniAan(0); // start from nothing, whatever the start-up left running
        for (int step : steps)
            shell.form->AniAan(step);
        QCOMPARE(shell.form->anicount, count);
        // The indicator is shown and animated exactly while the count is above zero, so with two
        // tasks begun and one ended it keeps turning.
        QCOMPARE(shell.form->AniIndicator1->isVisible(), count > 0);
        QCOMPARE(shell.form->AniIndicator1->animating(), count > 0);
    }

    void helpPanelGeometry_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("portrait") << QSize(360, 640);
        QTest::newRow("landscape") << QSize(1280, 800);
    }
    void helpPanelGeometry()
    {
        QFETCH(QSize, window);
        Shell shell("ok", window);
        const QRect area = shell.form->mainArea()->rect();
        QTest::mouseClick(shell.form->imgHelp, Qt::LeftButton);
        // Read before the event loop has had time to move the panel, so it still stands at its
        // starting place; the next line waits until it has arrived at 0.
        QVERIFY(shell.form->HelpPanel->y() < 0); // slides down from above the area
        QTRY_COMPARE(shell.form->HelpPanel->y(), 0);
        const QRect panel = shell.form->HelpPanel->geometry();
        QCOMPARE(panel.height(), area.height() - 2);
        if (window.width() > window.height()) {
            // Landscape centres the panel with 20% free on either side: an area 1280 wide gives x
            // 256 and width 768. Portrait uses the full width.
            QCOMPARE(panel.x(), int(0.2 * area.width()));
            QCOMPARE(panel.width(), int(0.6 * area.width()));
        } else {
            QCOMPARE(panel.x(), 0);
            QCOMPARE(panel.width(), area.width());
        }
        QCOMPARE(shell.form->HelpTitle->text(), QStringLiteral("359"));
        // Home has eleven paragraphs; one of them has no body.
        const auto labels = shell.form->HelpContent->findChildren<QLabel *>();
        // A paragraph gives one label for its heading and one for its body, so eleven paragraphs
        // with one body absent make 2 * 11 - 1 = 21. A change to the help text of Home changes
        // this number.
        QCOMPARE(labels.size(), 21);
        QCOMPARE(labels.first()->text(), QStringLiteral("360"));
        QCOMPARE(labels.last()->text(), "816\n" + helptexts::ServiceWebAddress());
        QTest::mouseClick(shell.form->imgHelp, Qt::LeftButton); // the icon toggles
        QTRY_VERIFY(!shell.form->HelpPanel->isVisible());
    }

    // The log panel is built the first time it opens; from then on it behaves as one built with
    // the window: it shows the log, follows the window's size and stays above a new page.
    void logPanelBuiltWhenFirstOpened()
    {
        Shell shell;
        QVERIFY(!shell.form->LogPanel);
        shell.go("Z"); // a page change and a resize with no panel yet
        shell.form->resize(400, 700);
        // Written before the panel exists, so the panel has to fill itself from the log already
        // kept when it is built.
        Log("marker line of the log");
        shell.form->ToggleLogPanel();
        QVERIFY(shell.form->LogPanel && shell.form->LogPanel->isVisible());
        QVERIFY(shell.form->LogMemo->toPlainText().contains("marker line of the log"));
        QVERIFY(!shell.form->LogSecondCheck->isChecked());
        shell.form->resize(1280, 800);
        // The width is polled because the new layout may need a few turns of the event loop.
        QTRY_COMPARE(shell.form->LogPanel->width(), shell.form->mainArea()->width());
        shell.go("A");
        // Qt draws sibling widgets in the order of their parent's child list, so being last means
        // lying on top, also of the page that has just come in.
        QCOMPARE(shell.form->LogPanel->parentWidget()->children().last(), shell.form->LogPanel);
        // Kept so that the next two toggles can be told apart from a rebuild: closing must only
        // hide the panel, and opening again must bring back the same object.
        TRoundRect *const built = shell.form->LogPanel;
        shell.form->ToggleLogPanel();
        QVERIFY(!built->isVisible());
        shell.form->ToggleLogPanel();
        QCOMPARE(shell.form->LogPanel, built); // built once
        QVERIFY(built->isVisible());
    }

    // The mode picks a variant within a page's help. For B1B only "2" gives the shorter list,
    // while an empty mode counts as "1"; for P2 the mode "12" has a paragraph and "3" has none. A
    // page without help yields an empty list.
    void helpVariants_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("results, ordinary") << "B1B"
                                           << "1" << 2;
        QTest::newRow("results, look around") << "B1B"
                                              << "2" << 1;
        QTest::newRow("results, no mode") << "B1B"
                                          << "" << 2;
        QTest::newRow("tips") << "J"
                              << "TX" << 5;
        QTest::newRow("piece 12") << "P2"
                                  << "12" << 1;
        QTest::newRow("piece 3") << "P2"
                                 << "3" << 0;
        QTest::newRow("photo editor viewing") << "P12"
                                              << "" << 0;
        QTest::newRow("settings") << "Z"
                                  << "" << 17;
        QTest::newRow("no help") << "B"
                                 << "" << 0;
    }
    void helpVariants()
    {
        QFETCH(QString, code);
        QFETCH(QString, mode);
        QFETCH(int, paragraphs);
        // Paragraphs is called directly, without a Shell, so only the number of paragraphs is
        // checked here and not how they are shown.
        QCOMPARE(helptexts::Paragraphs(code, mode).size(), paragraphs);
    }
};

// Supplies main() with an application object and runs the test class. The moc include after it is
// needed because a class with Q_OBJECT is declared in a .cpp file; without it the class's
// meta-object code would be missing at link time.
QTEST_MAIN(TstShellFeedback)
#include "tst_shellfeedback.moc"
