#pragma once

// The real main window against the local server inside the test program: the window starts
// without a server, its retry then runs the real startup exchange over loopback, and the listing
// and picture modules work as in the program. Every reply is the server's demo data; no
// transport is faked.

#include "common/sessiontoken.h"
#include "common/shellstate.h"
#include "listing/blocklist.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/requestglobals.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "net/udprequests.h"
#include "screens/account/uframeX.h"
#include "screens/advertiser/uframeD.h"
#include "screens/advertiser/uframeD1.h"
#include "screens/discovery/uframeB1B.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/roundrect.h"
#include "ui/trectangle.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include <algorithm>
#include <functional>
#include <memory>

namespace shelltest {

// The shown rows of a list page whose objectName starts with `prefix` ("CategoryRow").
inline QList<TRectangle *> rowsOf(QWidget *page, const QString &prefix)
{
    QList<TRectangle *> rows;
    if (page)
        for (TRectangle *r : page->findChildren<TRectangle *>())
            if (r->objectName().startsWith(prefix) && r->isVisible())
                rows.append(r);
    return rows;
}

// The ad blocks of the results list, top to bottom.
inline QList<TRectangle *> resultBlocks(TFrameB1B *page)
{
    return page->VertScrollBox1->widget()->findChildren<TRectangle *>(QStringLiteral("Rectangle1"),
                                                                      Qt::FindDirectChildrenOnly);
}

// Before each test: no request waits, nobody is logged in, the shell starts afresh.
inline void freshSession()
{
    numberedRequests().reset();
    SetSessionToken(QString());
    shellState = {};
    profile.db_id = 0;
    profile.is_team = false;
}

struct ServedShell {
    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<TdmItems> items;
    std::unique_ptr<Tdmpictures> pictures;
    QString error;

    // Starts the server and the window and waits for the home page. False, with the reason in
    // `error`, when either did not come up: check it where it is called.
    [[nodiscard]] bool start()
    {
        QStandardPaths::setTestModeEnabled(true);
        server = std::make_unique<testsupport::LocalServer>();
        if (!server->start()) {
            error = server->errorString();
            return false;
        }
        shell = std::make_unique<Shell>(QString());
        testsupport::pointClientAt(server->ports());
        shellservices::SetStartupExchangeForTest({});
        items = std::make_unique<TdmItems>();
        ConnectListingToShell(*items, *shell->form);
        pictures = std::make_unique<Tdmpictures>();
        if (!tap(shell->find<TTapButton>(QStringLiteral("qdlgButton100")))) {
            error = QStringLiteral("the window offered no retry of the startup exchange");
            return false;
        }
        if (!shell->waitUntil([] { return startupok; })) {
            error = QStringLiteral("the startup exchange with the local server failed");
            return false;
        }
        if (!shell->waitUntil([] { return currentpage == QLatin1String("A"); })) {
            error = QStringLiteral("the home page did not show; page \"%1\" did").arg(currentpage);
            return false;
        }
        return true;
    }

    // The same, then the window at `size` (a phone, a desktop).
    [[nodiscard]] bool start(QSize size)
    {
        if (!start())
            return false;
        shell->form->resize(size);
        return true;
    }

    // Ends everything in the reverse order of start().
    void stop()
    {
        pictures.reset();
        items.reset();
        shell.reset();
        server.reset();
    }
    ~ServedShell() { stop(); }
};

// The text of the toast shown now; empty when none is shown.
inline QString toastShown(Shell &shell)
{
    return shell.form->ToastRect->isVisible() ? shell.form->ToastLabel->text() : QString();
}

// Taps a shown toast away, as a user does before tapping what lies under it.
inline void dismissToast(Shell &shell)
{
    if (shell.form->ToastRect->isVisible())
        QTest::mouseClick(shell.form->ToastRect, Qt::LeftButton);
}

// Replaces the text of a field as typed by a user.
inline void type(QLineEdit *field, const QString &text)
{
    field->clear();
    field->setFocus();
    // Key events carry Latin-1 letters only; the rest is typed as an input method would.
    const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    if (latin)
        QTest::keyClicks(field, text);
    else
        field->insert(text);
}

// Logs a demo account in through the log-in screen; false when the server did not accept it.
[[nodiscard]] inline bool logIn(Shell &shell, const QString &email, const QString &password)
{
    shell.go("X");
    auto *page = shell.find<TFrameX>("TFrameX");
    if (!page)
        return false;
    type(page->Edit2, email);
    type(page->edit3, password);
    if (!tap(page->CornerButton6))
        return false;
    const bool in = shell.waitUntil([] { return profile.db_id > 0 && currentpage == QLatin1String("A"); });
    shell.settle();
    dismissToast(shell);
    return in;
}

// Loads the shipped UI texts of `language` ("EN", "NL"), as the server hands them to the client;
// false when the file cannot be read.
[[nodiscard]] inline bool loadLanguageFile(const QString &language)
{
    QFile file(testsupport::sourcePath(QStringLiteral("data/lan_%1.txt").arg(language)));
    return file.open(QIODevice::ReadOnly) && ParseLanguage(QString::fromUtf8(file.readAll()), false);
}

// Where a screenshot of `name` goes: "<dir>/<name>-<w>x<h>-<language>.png".
inline QString shotPath(const QString &dir, const QString &name, QSize size, const QString &language)
{
    return QStringLiteral("%1/%2-%3x%4-%5.png").arg(dir, name).arg(size.width()).arg(size.height()).arg(language);
}

// Chooses a side-menu entry as the user does ("btnMenu8": My Content).
inline void chooseFromMenu(Shell &shell, const char *entry)
{
    shell.form->Showmenu();
    QTest::mouseClick(shell.form->menuButtons.value(QLatin1String(entry)), Qt::LeftButton);
    shell.settle();
    // The menu slides away before the page under it takes taps.
    shell.waitUntil([&shell] { return !shell.form->MenuShown(); });
    shell.runEventLoop(400);
}

inline TFrameD *myContentPage(Shell &shell) { return shell.find<TFrameD>("TFrameD"); }

// Waits until My Content shows its entries (or a state), then builds every block.
[[nodiscard]] inline bool listShown(Shell &shell)
{
    TFrameD *page = myContentPage(shell);
    const bool shown = shell.waitUntil([page] {
        return page && currentpage == QLatin1String("D") && page->VertScrollBox1->state() != TBlockList::State::Loading;
    });
    if (shown && page->VertScrollBox1->count() > 0)
        page->VertScrollBox1->ensureBuilt(page->VertScrollBox1->count() - 1);
    return shown;
}

// Opens the hub of entry `index` of My Content by tapping its block.
[[nodiscard]] inline bool openHubOfEntry(Shell &shell, int index)
{
    TFrameD *page = myContentPage(shell);
    page->VertScrollBox1->ensureBuilt(index);
    QWidget *block = page->VertScrollBox1->block(index);
    if (!block)
        return false;
    page->VertScrollBox1->setPosition({index, 0});
    dismissToast(shell);
    shell.runEventLoop(30);
    if (!block->isVisible())
        return false;
    // Near the top left corner: the title's own area, whatever the block shows below it.
    QTest::mouseClick(block, Qt::LeftButton, {}, QPoint(10, 10));
    const bool open = shell.waitUntil([] { return currentpage == QLatin1String("D1"); });
    if (!open)
        qWarning("entry %d: page %s after the tap; block %s at %d,%d", index, qPrintable(currentpage),
                 qPrintable(block->objectName()), block->mapTo(shell.form.get(), QPoint()).x(),
                 block->mapTo(shell.form.get(), QPoint()).y());
    shell.settle();
    return open;
}

// The hub "D1" of one of the user's ads as My Content hands it over (read through the list reply
// of `owner`): the first ad `pick` takes. Nullptr when it takes none.
[[nodiscard]] inline TFrameD1 *openHub(Shell &shell, int owner, const std::function<bool(const tItem &)> &pick)
{
    const QString reply = dmhttp->doHttp(QStringList{"z=getmyitems", QStringLiteral("my_id=%1").arg(owner)});
    bool readable = false;
    for (const tItem &ad : TFrameD::ParseList(reply, &readable)) {
        if (!pick(ad))
            continue;
        selecteditem = ad;
        shell.go("D1", "D");
        return shell.find<TFrameD1>("TFrameD1");
    }
    return nullptr;
}

// Taps a tile of the hub as a user does, after scrolling it into view (and tapping a toast away).
[[nodiscard]] inline bool tapTile(Shell &shell, TFrameD1 *hub, THubTile *tile)
{
    dismissToast(shell);
    hub->VertScrollBox1->ensureWidgetVisible(tile);
    shell.runEventLoop(30);
    if (!tap(tile))
        return false;
    shell.settle();
    return true;
}

} // namespace shelltest
