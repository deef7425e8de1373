#pragma once

// Shared set-up of the main-window tests: fresh state, a data folder of its own, a startup
// exchange that answers as told, and a recording screen that notes the calls it receives.

#include "app/UMain.h"
#include "app/screentable.h"
#include "app/shellservices.h"
#include "common/shellstate.h"
#include "common/statereset.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "ui/busyindicator.h"
#include "ui/pageframe.h"
#include "ui/tapbutton.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace shelltest {

// Notes every call of the page protocol, with the return page it saw at that moment.
class RecordingFrame : public TPageFrame {
public:
    using TPageFrame::TPageFrame;
    static QStringList &calls()
    {
        static QStringList list;
        return list;
    }
    QString mode;
    void note(const char *what) { calls().append(QString::fromLatin1(what) + '[' + returnpage + ']'); }
    void initFrame() override { note("initFrame"); }
    void SetLan() override { note("SetLan"); }
    void PreShowData() override { note("PreShowData"); }
    void ShowData() override { note("ShowData"); }
    void ShowDataPre() override { note("ShowDataPre"); }
    void Reload() override { note("Reload"); }
    void TriggerUDP() override { note("TriggerUDP"); }
    void SetReloadFlag() override { note("SetReloadFlag"); }
    void Savedata() override { note("Savedata"); }
    void EmptyResultList() override { note("EmptyResultList"); }
    void LeavePage() override { note("LeavePage"); }
    QString HelpMode() const override { return mode; }
};

// Taps the middle of a widget as a user does. False, and nothing tapped, when the widget is
// missing or not shown: check it where it is called (QVERIFY(tap(w))), so the test stops there.
[[nodiscard]] inline bool tap(QWidget *w)
{
    if (!w || !w->isVisible())
        return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    return true;
}

inline void registerRecording(const QString &code)
{
    screentable::ReplaceForTest(
        code, [](IShell &shell, QWidget *owner) -> TPageFrame * { return new RecordingFrame(shell, owner); });
}

struct Shell {
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    bool terminated = false;

    // Starts the main window with a startup exchange that returns `exchange`, shown at `size`.
    explicit Shell(const QString &exchange = QStringLiteral("ok"), QSize size = QSize(360, 640))
    {
        QStandardPaths::setTestModeEnabled(true);
        builtinservicehost = QStringLiteral("127.0.0.1"); // no traffic leaves the machine
        ResetAllState();
        comm.httphost = builtinservicehost;
        datadir = dir.path() + '/';
        logfile = datadir + "Ormsvale.log";
        eerstestart = false;
        shellservices::SetStartupExchangeForTest([exchange] { return exchange; });
        shellservices::SetTerminateForTest([this] { terminated = true; });
        form = std::make_unique<TForm1>();
        form->resize(size);
        form->show();
        // A constructor cannot stop the test that builds it, and no test of the window means
        // anything when the platform never shows it: stop the whole program with the reason.
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the main window was never shown (QT_QPA_PLATFORM=%s)", qgetenv("QT_QPA_PLATFORM").constData());
        // Texts show as their numbers, so tests see which text a caption took.
        uitexts.clear();
        if (startupok)
            form->SetLan();
        settle();
    }
    ~Shell()
    {
        form.reset();
        shellservices::SetStartupExchangeForTest({});
        shellservices::SetTerminateForTest({});
        shellclock::SetNowForTest({});
    }
    // Runs the real event loop for a while, so the idle handler gets its passes.
    void runEventLoop(int ms = 60)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Runs the real event loop until `done` holds or `ms` pass. QTRY_* cannot stand in: its waits
    // never let the loop block, so the idle handler that hands replies on would not run.
    template <typename Done> bool waitUntil(Done done, int ms = 10000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < ms)
            runEventLoop(20);
        return done();
    }
    // Ends slides at once and runs the after-slide calls.
    void settle() { form->CompletePageChange(); }
    void go(const QString &code, const QString &returnpage = QString())
    {
        form->ShowPage(code, true, returnpage);
        settle();
    }
    void back()
    {
        if (form->imgbtn5->isVisible())
            QTest::mouseClick(form->imgbtn5, Qt::LeftButton);
        else
            form->imgbtn5Tap(); // on "A" the button is hidden; Back must still do nothing
        settle();
    }
    template <typename T> T *find(const QString &name) const { return form->findChild<T *>(name); }
};

} // namespace shelltest
