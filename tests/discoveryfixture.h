#pragma once

// Shared set-up of the search-screen tests: a main window, the listing module, and a data-query
// transport that records what was asked and lets the test answer.

#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/dataqueries.h"
#include "net/requestglobals.h"
#include "screens/discovery/discoverykit.h"
#include "shellfixture.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace discoverytest {

struct SentQuery {
    Tdbkind kind;
    QJsonObject query;
};

struct Search {
    shelltest::Shell shell;
    QList<SentQuery> sent;

    explicit Search(QSize size = QSize(360, 640)) : shell(QStringLiteral("ok"), size)
    {
        itemlist.clear();
        // The module outlives the window of an earlier test: it opens pages in this one.
        ConnectListingToShell(*discovery::Items(*shell.form), *shell.form);
        dataqueries::SetQueryTransport([this](Tdbkind kind, const QString &q) {
            sent.append({kind, QJsonDocument::fromJson(q.toUtf8()).object()});
        });
    }
    ~Search() { dataqueries::SetQueryTransport({}); }

    int count(int z) const
    {
        int n = 0;
        for (const SentQuery &q : sent)
            n += q.query.value("z").toString() == QString::number(z);
        return n;
    }
    // A reply of `kind` as the connection module stores it; the idle pass hands it on.
    void answer(Tdbkind kind, const QString &json)
    {
        dbrecs[kind].json.set(json);
        dbrecs[kind].changed.store(true, std::memory_order_release);
    }
    void deliver() { dataqueries::DispatchDataRecords(); }
};

} // namespace discoverytest
