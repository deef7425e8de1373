#include "app/selftest.h"
#include "app/UMain.h"
#include "app/pagetable.h"
#include "app/umappanel.h"
#include "listing/detailstate.h"
#include "protocol/pictures.h"
#include "screens/account/uframeW2.h"
#include "ui/pageframe.h"
#include "ui/taskdialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTimer>
#include <functional>

namespace {
// Lets the screen's own timers and paints run for `ms`, and then for up to `maxMs` while
// replies are still awaited. The loop waits for events as the application's own loop does, so
// the idle pass that hands replies to the screens runs too; a short timer keeps it waking.
void settle(int ms, int maxMs = 0)
{
    QTimer tick;
    tick.start(5);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms || (t.elapsed() < maxMs && Form1 && Form1->anicount > 0))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The picture viewer shows a picture that is in the data folder already: the newest that the
// pages before it fetched, else the home page's search-area map. False when there is none (a
// run without server): the viewer then says that its picture is not available.
bool chooseViewerPicture()
{
    if (IsPlainFileName(viewpicture) && QImageReader(datadir + viewpicture).canRead())
        return true;
    const QString searchMap = QFileInfo(TMapPanel::SearchMapFile()).fileName();
    QString fallback;
    const QFileInfoList files =
        QDir(datadir).entryInfoList({"*.png", "*.jpg", "*.jpeg", "*.gif"}, QDir::Files, QDir::Time);
    for (const QFileInfo &file : files) {
        if (!IsPlainFileName(file.fileName()) || !QImageReader(file.filePath()).canRead())
            continue;
        if (file.fileName() != searchMap) {
            viewpicture = file.fileName();
            return true;
        }
        fallback = file.fileName();
    }
    viewpicture = fallback;
    return !fallback.isEmpty();
}

QString pageStatus(TForm1 &form, const QString &code, bool pictureChosen)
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
    if (const auto *viewer = qobject_cast<const TFrameW2 *>(frame); viewer && pictureChosen && !viewer->ShowsPicture())
        return "FAILED: picture \"" + viewpicture + "\" not shown";
    return frame->IsPlaceholder() ? QStringLiteral("placeholder") : QStringLiteral("ok");
}
struct Surface {
    const char *name;
    std::function<void(TForm1 &)> show;
    std::function<bool(TForm1 &)> shown;
    std::function<void(TForm1 &)> hide;
};

// The feedback surfaces drawn over page "A": each is opened, photographed and closed again.
const QList<Surface> &surfaces()
{
    static const QList<Surface> list{
        {"menu", [](TForm1 &f) { f.Showmenu(); }, [](TForm1 &f) { return f.MenuShown(); },
         [](TForm1 &f) { f.HideMenu(); }},
        {"toast", [](TForm1 &f) { f.Toast(QStringLiteral("Ormsvale self-test"), 5); },
         [](TForm1 &f) { return f.ToastRect->isVisible(); }, [](TForm1 &f) { f.ToastRect->hide(); }},
        {"question8", [](TForm1 &f) { f.showQPanel(8); }, [](TForm1 &f) { return f.qnr == 8 && f.qdlg->isVisible(); },
         [](TForm1 &f) { f.qdlgDialogButtonClick(TTaskDialog::kFirstButtonId + 1); }},
        {"help", [](TForm1 &f) { f.ShowHelp(); }, [](TForm1 &f) { return f.HelpShown(); },
         [](TForm1 &f) { f.HideHelp(); }},
    };
    return list;
}

int photographSurfaces(TForm1 &form, const QString &dir, QTextStream &out)
{
    int failed = 0;
    form.ShowPage(QStringLiteral("A"), true, QString());
    form.CompletePageChange();
    for (const Surface &surface : surfaces()) {
        surface.show(form);
        settle(400); // slides and fades run to their end
        const bool shown = surface.shown(form);
        const QString file = QDir(dir).filePath(QString::fromLatin1(surface.name) + ".png");
        const bool saved = form.grab().save(file);
        surface.hide(form);
        settle(400);
        if (!shown || !saved)
            ++failed;
        out << surface.name << (shown ? (saved ? " ok" : " FAILED: screenshot not saved") : " FAILED: not shown")
            << '\n';
        out.flush();
    }
    return failed;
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
        const bool pictureChosen = code == QLatin1String("W2") && chooseViewerPicture();
        form.ShowPage(code, true, QString());
        form.CompletePageChange();
        settle(20, 1500); // a screen that asked the server shows its reply
        const QString status = pageStatus(form, code, pictureChosen);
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
    if (currentpage == QLatin1String("WX2"))
        form.imgbtn5Tap();
    return failed + photographSurfaces(form, dir, out);
}
