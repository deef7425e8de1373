#pragma once

// State shared between the list blocks and the screens their taps lead to. Like the records of
// uCommon it belongs to the user-interface thread; the screen that acts on a flag clears it.

#include "common/uCommon.h"

#include <QList>
#include <QString>

// The tips composer "J": one interest it offers to send the tip to, with whether the user ticked
// it.
struct TTipsInterest {
    int koppel_id = 0;
    bool checked = false;
    QString tekst;
    int interresse_id = 0;
};

struct TListingState {
    // Where the detail page "B1B1" takes its ad from: 1 fetch it from the server, 2 show
    // `workitem` (the owner's ad being managed), 3 show the shown ad as it is.
    int detailsource = 1;
    // Mode of the results list "B1B": 1 an ordinary search, 2 look around.
    int resultlistmode = 1;
    // The agenda "K": reload on its next showing, and the day to start at ("yyyy-mm-dd", empty
    // for the agenda day).
    bool agenda_mustrefresh = true;
    QString agenda_startdate;
    // Reload requests of the lists the home screen opens: the tips received ("A3"), what's new
    // ("A4") and the stories ("L"). Each list clears its flag when it asks the server.
    bool tips_mustrefresh = true;
    bool whatsup_mustrefresh = true;
    bool storylist_mustrefresh = true;
    // The story page "L1": which entry of `cllist` it shows, and its reload flag.
    int currentclnumber = 0;
    bool clpage_mustrefresh = true;
    // The owner's stories (page "L2").
    QList<tCouleurLocale> mycl;
    // The piece editor's working copy of an ad ("P"), and the copies of its small editors: the
    // title editor's ("P1"), the text editor's ("P2") and the contact editor's ("P3"). Each small
    // editor starts from the working copy and hands its whole copy back on Back.
    tItem pieceitem = FreshItem();
    tItem titleitem = FreshItem();
    tItem textitem = FreshItem();
    tItem contactitem = FreshItem();
    // The small-ad editor must fill itself from `smallad` on its next showing.
    bool smallad_mustfill = false;
    // Mailings by team members: 1 about the agenda, 2 about an ad; the ad's title, address and id.
    int mailmode = 0;
    QString mailtitle;
    QString mailemail;
    int mailitem_id = 0;
    // The tips composer "J": true while it sends a tip (false while the tip is prepared), and the
    // interests it offers to send the tip to.
    bool tips_sendingmode = false;
    QList<TTipsInterest> tipsinterests;
};
extern TListingState listingState;

inline auto &detailsource = listingState.detailsource;
inline auto &resultlistmode = listingState.resultlistmode;
inline auto &agenda_mustrefresh = listingState.agenda_mustrefresh;
inline auto &agenda_startdate = listingState.agenda_startdate;
inline auto &tips_mustrefresh = listingState.tips_mustrefresh;
inline auto &whatsup_mustrefresh = listingState.whatsup_mustrefresh;
inline auto &storylist_mustrefresh = listingState.storylist_mustrefresh;
inline auto &currentclnumber = listingState.currentclnumber;
inline auto &clpage_mustrefresh = listingState.clpage_mustrefresh;
inline auto &mycl = listingState.mycl;
inline auto &pieceitem = listingState.pieceitem;
inline auto &titleitem = listingState.titleitem;
inline auto &textitem = listingState.textitem;
inline auto &contactitem = listingState.contactitem;
inline auto &smallad_mustfill = listingState.smallad_mustfill;
inline auto &mailmode = listingState.mailmode;
inline auto &mailtitle = listingState.mailtitle;
inline auto &mailemail = listingState.mailemail;
inline auto &mailitem_id = listingState.mailitem_id;
inline auto &tips_sendingmode = listingState.tips_sendingmode;
inline auto &tipsinterests = listingState.tipsinterests;
