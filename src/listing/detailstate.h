#pragma once

// State shared between the ad detail page "B1B1", its field blocks and the pages they lead to
// (ad page "G", the ad's agenda "K3", the gallery "P12", the picture viewer "W2", the piece
// editors "P2"/"P3", the date page "C" and the photo editor "M2A2"). Like the records of
// uCommon it belongs to the user-interface thread; the page that acts on a flag clears it.

#include "common/uCommon.h"

#include <QString>

struct TDetailState {
    // The ad the detail page shows; the ad page and the requests about the ad read it.
    tItem shownitem = FreshItem();
    // The copy the ad's agenda list "K3" reads, and its reload flag.
    tItem shownitemagenda = FreshItem();
    bool itemagenda_mustrefresh = true;
    // The ad whose agenda "K3" shows (set by the agenda button of the detail page).
    int agendaitem_id = 0;
    // Id and title of the shown ad, kept for the tip options.
    int tipsitem_id = 0;
    QString tipsitem_title;
    // The ad page "G": which ad, whether it takes comments, and its account manager.
    int adpage_item_id = 0;
    bool adpage_allowcomments = false;
    int adpage_acc_man_id = 0;
    // The gallery "P12": which ad, shown to look at or to edit, and whether to fetch it again on
    // the coming show (its slots are `etalage` of uCommon).
    int gallery_item_id = 0;
    bool gallery_editmode = false;
    bool gallery_reload = false;
    // The picture viewer "W2": the file it shows.
    QString viewpicture;
    // The piece editors: which text the text editor "P2" edits (alert 1, free text 2, captions
    // 11 to 13), which contact field the contact editor "P3" edits (street 1, phone 2, website 3,
    // e-mail 4, extra-website text 5 and address 6, social-media address 7), and what the photo
    // editor "M2A2" prepares (1..3 the ad's photos, 31 and 32 the story's). The block or screen
    // that opens the editor sets it first.
    int textpiece = 0;
    int contactpiece = 0;
    int phototarget = 1;
    // The date page "C": 3 edits the dates of the ad on the piece editor.
    int daterangemode = 0;
};
extern TDetailState detailState;

inline auto &shownitem = detailState.shownitem;
inline auto &shownitemagenda = detailState.shownitemagenda;
inline auto &itemagenda_mustrefresh = detailState.itemagenda_mustrefresh;
inline auto &agendaitem_id = detailState.agendaitem_id;
inline auto &tipsitem_id = detailState.tipsitem_id;
inline auto &tipsitem_title = detailState.tipsitem_title;
inline auto &adpage_item_id = detailState.adpage_item_id;
inline auto &adpage_allowcomments = detailState.adpage_allowcomments;
inline auto &adpage_acc_man_id = detailState.adpage_acc_man_id;
inline auto &gallery_item_id = detailState.gallery_item_id;
inline auto &gallery_editmode = detailState.gallery_editmode;
inline auto &gallery_reload = detailState.gallery_reload;
inline auto &viewpicture = detailState.viewpicture;
inline auto &textpiece = detailState.textpiece;
inline auto &contactpiece = detailState.contactpiece;
inline auto &phototarget = detailState.phototarget;
inline auto &daterangemode = detailState.daterangemode;
