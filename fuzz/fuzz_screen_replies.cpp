// Lists and records that screens read from relay replies: the detail page's ad ("z=getitem"),
// the advertiser's own ads ("z=getmyitems") and the home screen's random ads
// ("z=getitemsllrandom").
#include "screens/advertiser/uframeD.h"
#include "screens/discovery/uframeA.h"
#include "screens/discovery/uframeB1B1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    loggingon = false; // the log would only slow each run down
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    tItem item;
    ResetItem(item);
    ParseGetItemReply(reply, item);
    bool readable = false;
    TFrameD::ParseList(reply, &readable);
    homescreen::ParseRandomAds(reply);
    return 0;
}
