#include "app/UMain.h"
#include "app/selftest.h"
#include "app/shellservices.h"
#include "common/shellstate.h"
#include "common/uLanguage.h"
#include "listing/udmitems.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "ui/fontwarmup.h"
#include "ui/uistyle.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

namespace {
// "--self-test DIR": the folder for the screenshots, empty when not given.
QString selfTestDir(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--self-test")
            return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

// "--window-size WxH": the window's size for this run (screenshots of other forms).
QSize windowSizeOption(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) != "--window-size")
            continue;
        const QList<QByteArray> parts = QByteArray(argv[i + 1]).split('x');
        if (parts.size() == 2)
            return QSize(parts[0].toInt(), parts[1].toInt());
    }
    return {};
}

bool hasOption(int argc, char *argv[], const char *option)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == option)
            return true;
    return false;
}

// "--quit-after-paint": prints "painted" once the window has painted its first page, then ends
// the program (start-up measurements).
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !currentpage.isEmpty() && !m_done) {
            m_done = true;
            QTextStream(stdout) << "painted" << Qt::endl;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char *argv[])
{
    const QString testDir = selfTestDir(argc, argv);
    if (!testDir.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt allows every screen orientation unless the platform's package restricts it.
    QApplication app(argc, argv);
    // The fonts are read on a thread while the start goes on: the first text waits for them.
    const ui::FontDatabaseWarmUp fontWarmUp;
    QApplication::setApplicationName("ormsvale");
    QApplication::setFont(ui::ScaledFont(14, 1.0));
    shellservices::SetStartedWithArguments(argc > 1);
    // Development options (--server, --http-port) come before the shared state, which takes the
    // service host from them.
    QString optionError;
    if (!ApplyDevelopmentOptions(QApplication::arguments(), &optionError)) {
        QTextStream(stderr) << optionError << '\n';
        return 2;
    }

    // Shared state first: defaults, then the settings file and a fresh log.
    InitCommon();
    ApplyDevelopmentPorts();
    EnsureDefaultLanguageFile();
    appstarttime = shellclock::Now();

    // Modules in their order: listing, main window (it creates the communication module and runs
    // the startup exchange before it first shows), pictures.
    TdmItems items;
    TForm1 form;
    ConnectListingToShell(items, form);
    // The home screen's search-area picture is made by the map unit.
    form.ConnectHomeScreenToMap();
    if (const QSize size = windowSizeOption(argc, argv); size.width() >= 200 && size.height() >= 200)
        form.resize(size);
    Tdmpictures pictures;
    QObject::connect(&pictures, &Tdmpictures::activity, &form, &TForm1::AniAan);
    if (!testDir.isEmpty()) {
        QTextStream out(stdout);
        const int failed = RunSelfTest(form, testDir, out);
        out << (failed == 0 ? "self-test passed\n" : "self-test FAILED\n");
        FinishCommon();
        return failed == 0 ? 0 : 1;
    }
    QuitAfterFirstPaint quitAfterPaint;
    if (hasOption(argc, argv, "--quit-after-paint"))
        form.installEventFilter(&quitAfterPaint);
    form.show();
    if (form.AppEventsListened())
        form.AppEvent(TForm1::AppEventKind::FinishedLaunching);
    const int rc = app.exec();
    FinishCommon();
    return rc;
}
