#pragma once

#include <QJsonObject>

struct tItem;

namespace listedad {

// The members an ad carries in the server's lists (lower-case keys): identity, position, title
// style, texts, contact data, photos and dates; a missing logo or banner name becomes the
// default file. Keys that differ between lists are left to the caller.
void ReadListedAd(const QJsonObject &o, tItem &item);

} // namespace listedad
