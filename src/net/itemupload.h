#pragma once

// The ad upload form ("z=item_iu" and its lines) as the server reads it: integers in decimal,
// coordinates in radians with 7 decimals right-aligned in 10 characters, dates "dd.mm.yyyy" and
// colours as decimal 64-bit integers.

#include "common/uCommon.h"

#include <QStringList>

namespace itemupload {

// The coordinate of an ad (degrees) as the upload writes it: " 0.9075712" for 52.0.
QString RadiansText(double degrees);
// A day count as "dd.mm.yyyy".
QString DateText(double dayCount);

// The whole form of a copy of `item`: a new ad (ID=0) that runs 0 days, unpublished by what
// `item` says, with the description placeholder and the clone mark as last line.
QStringList CloneLines(const tItem &item);

} // namespace itemupload
