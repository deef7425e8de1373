#pragma once

// Reads the agenda events of the server's replies: the events of a day (a JSON array of
// objects, or of texts holding one object each) and an ad's events (an object whose members
// "1" to "n" hold them).

#include "common/uCommon.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace agendareply {

// One event: the ad it belongs to (id, kind, title and its style) and the event's headline
// (`subtitle`), text (`freetext`), city (`alerttext`), address (`website`) and place
// (`caption1`); with `withDate` also its date (`removetime`).
tItem ReadEvent(const QJsonObject &o, bool withDate);

// The events of a reply, in the server's order. "", "0", "[]", "false" and an object without
// members hold none; `readable` turns false for a reply that is no list at all.
QList<tItem> ReadEvents(const QString &reply, bool withDate, bool *readable = nullptr);

} // namespace agendareply
