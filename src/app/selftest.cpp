#include "app/selftest.h"
#include "app/UMain.h"
#include "app/pageframe.h"
#include "app/pagetable.h"
#include "ui/taskdialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

namespace {
// Lets the screen's own timers and paints run for a moment.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QString pageStatus(TForm1 &form, const QString &code)
{
    if (currentpage != code)
        return "FAILED: page shown is \"" + currentpage + "\"";
    if (code == QLatin1String("WX2")) {
        if (!form.MapPanel->isVisible())
            return QStringLiteral("FAILED: map panel not shown");
        return form.MapPanel->children().isEmpty() ? QStringLiteral("placeholder") : QStringLiteral("ok");
    }
    TPageFrame *frame = form.FrameOf(code);
    if (!frame)
        return QStringLiteral("FAILED: no screen created");
    if (!frame->isVisible())
        return QStringLiteral("FAILED: screen not visible");
    if (frame->geometry() != form.mainArea()->rect())
        return QStringLiteral("FAILED: screen does not fill the main area");
    return frame->IsPlaceholder() ? QStringLiteral("placeholder") : QStringLiteral("ok");
}
} // namespace

int RunSelfTest(TForm1 &form, const QString &dir, QTextStream &out)
{
    QDir().mkpath(dir);
    if (!form.isVisible())
        form.show();
    form.CompletePageChange();
    if (form.qnr == 8) {
        out << "startup exchange failed; continuing without server\n";
        form.qdlgDialogButtonClick(TTaskDialog::kFirstButtonId + 1);
    }
    int failed = 0;
    for (const QString &code : pagetable::Codes()) {
        if (currentpage == QLatin1String("WX2"))
            form.imgbtn5Tap(); // leaving the map shows no other page
        form.ShowPage(code, true, QString());
        form.CompletePageChange();
        settle(20);
        const QString status = pageStatus(form, code);
        const QString file = QDir(dir).filePath(code + ".png");
        if (!form.grab().save(file) && !status.startsWith("FAILED")) {
            out << code << " FAILED: screenshot not saved\n";
            ++failed;
            continue;
        }
        if (status.startsWith("FAILED"))
            ++failed;
        out << code << ' ' << status << '\n';
        out.flush();
    }
    return failed;
}
