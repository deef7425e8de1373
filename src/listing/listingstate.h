#pragma once

// State shared between the list blocks and the screens their taps lead to. Like the records of
// uCommon it belongs to the user-interface thread; the screen that acts on a flag clears it.

#include "common/uCommon.h"

#include <QList>
#include <QString>

// Where the detail page "B1B1" takes its ad from: 1 fetch it from the server, 2 show
// `workitem` (the owner's ad being managed), 3 show the shown ad as it is.
extern int detailsource;
// Mode of the results list "B1B": 1 an ordinary search, 2 look around.
extern int resultlistmode;
// The agenda "K": reload on its next showing, and the day to start at ("yyyy-mm-dd", empty
// for the agenda day).
extern bool agenda_mustrefresh;
extern QString agenda_startdate;
// Reload requests of the lists the home screen opens: the tips received ("A3"), what's new
// ("A4") and the stories ("L"). Each list clears its flag when it asks the server.
extern bool tips_mustrefresh;
extern bool whatsup_mustrefresh;
extern bool storylist_mustrefresh;
// The story page "L1": which entry of `cllist` it shows, and its reload flag.
extern int currentclnumber;
extern bool clpage_mustrefresh;
// The owner's stories (page "L2").
extern QList<tCouleurLocale> mycl;
// The piece editor's working copy of an ad ("P") and the title editor's copy ("P1").
extern tItem pieceitem;
extern tItem titleitem;
// The small-ad editor must fill itself from `smallad` on its next showing.
extern bool smallad_mustfill;
// Mailings by team members: 1 about the agenda, 2 about an ad; the ad's title, address and id.
extern int mailmode;
extern QString mailtitle;
extern QString mailemail;
extern int mailitem_id;

// Puts every value above back to its start value.
void ResetListingState();
