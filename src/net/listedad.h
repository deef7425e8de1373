#pragma once

#include <QJsonObject>

struct tItem;

namespace listedad {

// The members an ad carries in the server's lists (lower-case keys): identity, position, title
// style, texts, contact data, photos and dates; a missing logo or banner name becomes the
// default file. Keys that differ between lists are left to the caller.
void ReadListedAd(const QJsonObject &o, tItem &item);

// The members that style an ad's title block, the same in every list that shows one: logo and
// banner (a missing name becomes the default file), and font name, colour, size and style of
// title, subtitle and free text.
void ReadTitleStyle(const QJsonObject &o, tItem &item);

} // namespace listedad
