#pragma once

#include "httpparser.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace ormsvale::server {

struct ServerContext;

inline constexpr const char *kRelayPath = "/inc/aj_upload_data.php";

// One handler per relay command ("z=..."). lines are the form's fields "name=value", decoded,
// in order; the handler returns the reply body ("" means nothing).
using RelayHandler = QByteArray (*)(ServerContext &context, const QStringList &lines);
const QHash<QString, RelayHandler> &relayHandlers();

// POST /inc/aj_upload_data.php: the form's "z" picks the command.
HttpResponse answerRelayPost(ServerContext &context, const HttpRequest &request);

// Groups of relay commands, one file each.
void registerTransportCommands(QHash<QString, RelayHandler> &table);
void registerItemCommands(QHash<QString, RelayHandler> &table);      // relay_items.cpp
void registerAccountCommands(QHash<QString, RelayHandler> &table);   // relay_account.cpp
void registerMyContentCommands(QHash<QString, RelayHandler> &table); // relay_mycontent.cpp
void registerGalleryCommands(QHash<QString, RelayHandler> &table);   // relay_gallery.cpp
void registerItemMetaCommands(QHash<QString, RelayHandler> &table);  // relay_itemmeta.cpp

} // namespace ormsvale::server
