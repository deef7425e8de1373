#pragma once

// The real main window against the local server inside the test program: the window starts
// without a server, its retry then runs the real startup exchange over loopback, and the listing
// and picture modules work as in the program. Every reply is the server's demo data; no
// transport is faked.

#include "listing/blocklist.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/requestglobals.h"
#include "net/udmpictures.h"
#include "screens/discovery/uframeB1B.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/trectangle.h"

#include <QScrollArea>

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

} // namespace shelltest
