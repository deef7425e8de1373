#include "listing/detailstate.h"

tItem shownitem;
tItem shownitemagenda;
bool itemagenda_mustrefresh = true;
int agendaitem_id = 0;
int tipsitem_id = 0;
QString tipsitem_title;
int adpage_item_id = 0;
bool adpage_allowcomments = false;
int adpage_acc_man_id = 0;
int gallery_item_id = 0;
bool gallery_changed = false;
QString viewerfile;
int piecenr = 0;
int fotonr = 0;
int daterangemode = 0;

void ResetDetailState()
{
    ResetItem(shownitem);
    ResetItem(shownitemagenda);
    itemagenda_mustrefresh = true;
    agendaitem_id = 0;
    tipsitem_id = 0;
    tipsitem_title.clear();
    adpage_item_id = 0;
    adpage_allowcomments = false;
    adpage_acc_man_id = 0;
    gallery_item_id = 0;
    gallery_changed = false;
    viewerfile.clear();
    piecenr = 0;
    fotonr = 0;
    daterangemode = 0;
}
