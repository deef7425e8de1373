#pragma once

// Pieces the My Content list and the hub share: what an owner reads about an ad at a glance.

#include "common/uCommon.h"

#include <QString>

class QWidget;

namespace mycontent {

// Registers the icons of the advertiser's screens (once).
void EnsureIcons();

// "Expires in 3 days." (the prefix, the rounded span and its unit), "Expired.", or the
// under-a-minute text, for an ad ending at day count `removetime` seen at `now`.
QString TimeLeftLine(double removetime, double now);
// An ad ends within three days (or has ended): its time-left line is red.
bool EndsSoon(double removetime, double now);
// The kind's word, upper case ("FREE", "PAID", "+PHOTOS", "+ETALAGE"); empty for another kind.
QString KindWord(int kind);

// A line above an ad's block in the owner's list: its kind, "not published" where so, and the
// time left where the block does not show it, or in red when the ad ends within three days.
// Returns the position under it.
int AddStatusLine(QWidget *page, int top, const tItem &item, double scale);

} // namespace mycontent
