/*
 * Installs two callbacks that forward numbered requests and data queries to the connection module.
 */
#include "net/requestwiring.h"

#include "net/dataqueries.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"

#include <QPointer>

void ConnectRequestTransports(Tdmhttp *http)
{
    // The guarded pointer turns null when the module is destroyed, so callbacks that outlive it do
    // not reach a dead object.
    QPointer<Tdmhttp> module(http);
    numberedRequests().setTransport([module](const QString &scrambled, std::function<void()> taskDone) {
        if (module) {
            module->startRequestTask(scrambled, std::move(taskDone));
            return;
        }
        Log(QStringLiteral("request not sent: no connection module"));
        // Called here as well, so the sender learns that the task is over.
        taskDone();
    });
    dataqueries::SetQueryTransport([module](Tdbkind kind, const QString &query) {
        if (module)
            module->GetdataTCPTask(kind, query);
        else
            Log(QStringLiteral("query not sent: no connection module"));
    });
}
