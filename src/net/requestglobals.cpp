#include "net/requestglobals.h"

double agendadate = 0;
int agendamonth = 0;
int agendayear = 0;
int agendarange = 1;
double aroundlat = 0;
double aroundlong = 0;
int aroundradius = 0;
int subcatparent = 0;

QString promoinput;
QString newpromo;
QString newemail;
QString mailcheckaddress;
bool mailcheckmode = false;
QString mailcheckresult;
QString interestmode;
int rxinterest_id = 0;
int selectedcl_id = 0;
int clone_source_id = 0;
int clone_new_id = 0;
tCouleurLocale translatedcl;
tItem smallad;
tItem owneritem;
double lastlogin = 0;

QString lastpromocode;
QString verificationcode;
bool interests_mustrefresh = false;
bool cl_mustrefresh = false;
bool pushtokentaken = false;
QString gpszipcode;

void ResetRequestGlobals()
{
    agendadate = 0;
    agendamonth = 0;
    agendayear = 0;
    agendarange = 1;
    aroundlat = 0;
    aroundlong = 0;
    aroundradius = 0;
    subcatparent = 0;
    promoinput.clear();
    newpromo.clear();
    newemail.clear();
    mailcheckaddress.clear();
    mailcheckmode = false;
    mailcheckresult.clear();
    interestmode.clear();
    rxinterest_id = 0;
    selectedcl_id = 0;
    clone_source_id = 0;
    clone_new_id = 0;
    translatedcl = tCouleurLocale();
    smallad = tItem();
    owneritem = tItem();
    lastlogin = 0;
    lastpromocode.clear();
    verificationcode.clear();
    interests_mustrefresh = false;
    cl_mustrefresh = false;
    pushtokentaken = false;
    gpszipcode.clear();
}
