#include "listing/listingstate.h"

int detailsource = 1;
int resultlistmode = 1;
bool agenda_mustrefresh = true;
QString agenda_startdate;
bool tips_mustrefresh = true;
bool whatsup_mustrefresh = true;
bool storylist_mustrefresh = true;
int currentclnumber = 0;
bool clpage_mustrefresh = true;
QList<tCouleurLocale> mycl;
tItem pieceitem;
tItem titleitem;
bool smallad_mustfill = false;
int mailmode = 0;
QString mailtitle;
QString mailemail;
int mailitem_id = 0;

void ResetListingState()
{
    detailsource = 1;
    resultlistmode = 1;
    agenda_mustrefresh = true;
    agenda_startdate.clear();
    tips_mustrefresh = true;
    whatsup_mustrefresh = true;
    storylist_mustrefresh = true;
    currentclnumber = 0;
    clpage_mustrefresh = true;
    mycl.clear();
    ResetItem(pieceitem);
    ResetItem(titleitem);
    smallad_mustfill = false;
    mailmode = 0;
    mailtitle.clear();
    mailemail.clear();
    mailitem_id = 0;
}
