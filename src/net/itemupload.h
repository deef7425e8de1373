#pragma once

// The upload lists of an ad as the server reads them: ordered name/value pairs built from one
// tItem, integers in decimal, coordinates in radians with 7 decimals right-aligned in 10
// characters, dates "dd.mm.yyyy" and colours as decimal 64-bit integers. Values are kept apart
// from their names until the post encodes each one (wire::formBody), so a value holding "&",
// "=", "+" or a line break stays one value.

#include "common/uCommon.h"

#include <QList>
#include <QStringList>

namespace itemupload {

struct Field {
    QString name;
    QString value;
    bool operator==(const Field &) const = default;
};
using Fields = QList<Field>;

// The coordinate of an ad (degrees) as the upload writes it: " 0.9075712" for 52.0.
QString RadiansText(double degrees);
// A day count as "dd.mm.yyyy".
QString DateText(double dayCount);

// Fields as the lines "NAME=value" that Tdmhttp::doHttp posts; it encodes every value on its
// own, splitting each line at its first "=" (no name holds one).
QStringList Lines(const Fields &fields);

// Every field of the whole ad form ("z=item_iu" first, 66 pairs), with REMOVEDAYS 0.
Fields AdFields(const tItem &item);

// A new ad from the guided tour (55 lines): the form without the picture title, title style,
// captions, accessibility and social-media lines; it runs 1000 days for a team member and 30
// for everybody else, starts with a text title and no credits. A team member without a promo
// code sends "?" so the server hands out a new one.
QStringList ItemLines(const tItem &item, bool teamMember);
// The same for the profile's own user.
QStringList ItemLines(const tItem &item);

// The whole form of a copy of `item`: a new ad (ID=0) that runs 0 days, unpublished by what
// `item` says, with the description placeholder and the clone mark as last line.
QStringList CloneLines(const tItem &item);

// The meta data of an existing ad ("z=item_iu_m", 19 lines): its category through the
// subcategory, city, language, promo code, comment and chat switches and the ten keywords.
Fields MetaFields(const tItem &item);
QStringList MetaLines(const tItem &item);

// The content of an existing ad from the piece editor ("z=item_iu_c", 40 lines): the lines of
// the whole form that the editor changes, in the form's order. Picture names are not among
// them (pictures travel by the picture upload), nor category, city, keywords or switches.
Fields ContentFields(const tItem &item);
QStringList ContentLines(const tItem &item);

} // namespace itemupload
