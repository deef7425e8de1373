#pragma once

// Globals that screens fill before they send a numbered request or ask a data query, and
// that reply handling writes for the screens. Like the records of uCommon they belong to
// the user-interface thread.

#include "common/uCommon.h"

#include <QString>

// Data-query inputs (agenda screen K and results screen B1B; the category screens).
extern double agendadate; // day count of the agenda day
extern int agendamonth;
extern int agendayear;
extern int agendarange;   // 1, 2 or 4: multiplies the search radius of the agenda queries
extern double aroundlat;  // radians
extern double aroundlong; // radians
extern int aroundradius;  // metres
extern int subcatparent;  // main category whose subcategories are asked

// Numbered-request inputs.
extern QString promoinput;       // promotion code typed on D2
extern QString newpromo;         // promotion code generated on A
extern QString newemail;         // new login address typed on Z
extern QString mailcheckaddress; // address whose last mailing is checked (K2)
extern bool mailcheckmode;       // the check was asked by "send", not by showing K2
extern QString mailcheckresult;  // date of the last mailing to that address
extern QString interestmode;     // "RX" or "TX"
extern int rxinterest_id;
extern int selectedcl_id;
extern int clone_source_id;
extern int clone_new_id;
extern tCouleurLocale translatedcl; // story whose languages are edited
extern tItem smallad;               // small ad being edited
extern tItem owneritem;             // ad whose owner data a team member asks
extern double lastlogin;            // moment of the last login request

// Written by reply handling, read by the screens.
extern QString lastpromocode;
extern QString verificationcode;
extern bool interests_mustrefresh;
extern bool cl_mustrefresh;
extern bool pushtokentaken;

// Place text of the last reverse geocoding, handed to the home screen by the idle pass.
extern QString gpszipcode;

// Puts every global above back to its default.
void ResetRequestGlobals();
