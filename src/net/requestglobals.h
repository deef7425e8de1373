#pragma once

// Globals that screens fill before they send a numbered request or ask a data query, and
// that reply handling writes for the screens. Like the records of uCommon they belong to
// the user-interface thread.

#include "common/uCommon.h"

#include <QString>

struct TRequestState {
    // Data-query inputs (agenda screen K and results screen B1B; the category screens).
    double agendadate = 0; // day count of the agenda day
    int agendamonth = 0;
    int agendayear = 0;
    int agendarange = 1;   // 1, 2 or 4: multiplies the search radius of the agenda queries
    double aroundlat = 0;  // radians
    double aroundlong = 0; // radians
    int aroundradius = 0;  // metres
    int subcatparent = 0;  // main category whose subcategories are asked

    // Numbered-request inputs.
    QString promoinput;         // promotion code typed on D2
    QString newpromo;           // promotion code generated on A
    QString newemail;           // new login address typed on Z
    QString mailcheckaddress;   // address whose last mailing is checked (K2)
    bool mailcheckmode = false; // the check was asked by "send", not by showing K2
    QString mailcheckresult;    // date of the last mailing to that address
    QString interestmode;       // "RX" or "TX"
    int rxinterest_id = 0;
    int selectedcl_id = 0;
    int clone_source_id = 0;
    int clone_new_id = 0;
    tCouleurLocale translatedcl; // story whose languages are edited
    tItem smallad;               // small ad being edited
    tItem owneritem;             // ad whose owner data a team member asks
    double lastlogin = 0;        // moment of the last login request

    // Written by reply handling, read by the screens.
    QString lastpromocode;
    QString verificationcode;
    bool interests_mustrefresh = false;
    bool cl_mustrefresh = false;
    bool pushtokentaken = false;

    // Place text of the last reverse geocoding, handed to the home screen by the idle pass.
    QString gpszipcode;
};
extern TRequestState requestState;

inline auto &agendadate = requestState.agendadate;
inline auto &agendamonth = requestState.agendamonth;
inline auto &agendayear = requestState.agendayear;
inline auto &agendarange = requestState.agendarange;
inline auto &aroundlat = requestState.aroundlat;
inline auto &aroundlong = requestState.aroundlong;
inline auto &aroundradius = requestState.aroundradius;
inline auto &subcatparent = requestState.subcatparent;
inline auto &promoinput = requestState.promoinput;
inline auto &newpromo = requestState.newpromo;
inline auto &newemail = requestState.newemail;
inline auto &mailcheckaddress = requestState.mailcheckaddress;
inline auto &mailcheckmode = requestState.mailcheckmode;
inline auto &mailcheckresult = requestState.mailcheckresult;
inline auto &interestmode = requestState.interestmode;
inline auto &rxinterest_id = requestState.rxinterest_id;
inline auto &selectedcl_id = requestState.selectedcl_id;
inline auto &clone_source_id = requestState.clone_source_id;
inline auto &clone_new_id = requestState.clone_new_id;
inline auto &translatedcl = requestState.translatedcl;
inline auto &smallad = requestState.smallad;
inline auto &owneritem = requestState.owneritem;
inline auto &lastlogin = requestState.lastlogin;
inline auto &lastpromocode = requestState.lastpromocode;
inline auto &verificationcode = requestState.verificationcode;
inline auto &interests_mustrefresh = requestState.interests_mustrefresh;
inline auto &cl_mustrefresh = requestState.cl_mustrefresh;
inline auto &pushtokentaken = requestState.pushtokentaken;
inline auto &gpszipcode = requestState.gpszipcode;
