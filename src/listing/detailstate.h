#pragma once

// State shared between the ad detail page "B1B1", its field blocks and the pages they lead to
// (ad page "G", the ad's agenda "K3", the gallery "P12", the picture viewer "W2", the piece
// editors "P2"/"P3", the date page "C" and the photo editor "M2A2"). Like the records of
// uCommon it belongs to the user-interface thread; the page that acts on a flag clears it.

#include "common/uCommon.h"

#include <QString>

// The ad the detail page shows; the ad page and the requests about the ad read it.
extern tItem shownitem;
// The copy the ad's agenda list "K3" reads, and its reload flag.
extern tItem shownitemagenda;
extern bool itemagenda_mustrefresh;
// The ad whose agenda "K3" shows (set by the agenda button of the detail page).
extern int agendaitem_id;
// Id and title of the shown ad, kept for the tip options.
extern int tipsitem_id;
extern QString tipsitem_title;
// The ad page "G": which ad, whether it takes comments, and its account manager.
extern int adpage_item_id;
extern bool adpage_allowcomments;
extern int adpage_acc_man_id;
// The gallery "P12": which ad, and whether the gallery holds edits not yet uploaded.
extern int gallery_item_id;
extern bool gallery_changed;
// The picture viewer "W2": the file it shows.
extern QString viewerfile;
// The piece editors: which piece of the ad is edited (alert 1, text 2, captions 11 to 13 on
// "P2"; street 1, phone 2, website 3, e-mail 4, extra-website text 5 and address 6,
// social-media address 7 on "P3"), and the photo number on "M2A2".
extern int piecenr;
extern int fotonr;
// The date page "C": 3 edits the dates of the ad on the piece editor.
extern int daterangemode;

// Puts every value above back to its start value.
void ResetDetailState();
