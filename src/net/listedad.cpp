/*
 * Copies one ad record of a server list into a tItem through the lenient jsonmember readers.
 * ReadListedAd handles the whole record and calls ReadTitleStyle for the part that other lists
 * share. Each field named here is overwritten, so a key the record lacks resets its field to the
 * reader's fallback, while fields not named keep what the caller put there.
 */
#include "net/listedad.h"

#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "protocol/jsonmembers.h"

namespace listedad {

using jsonmember::Float;
using jsonmember::Int;
using jsonmember::Int64;
using jsonmember::Text;

void ReadTitleStyle(const QJsonObject &o, tItem &item)
{
    item.fn_logo = Text(o, "fn_logo");
    // Covers a missing key, a JSON null and an empty string alike, since Text gives an empty
    // string for all three.
    if (item.fn_logo.isEmpty())
        item.fn_logo = QStringLiteral("Logo.png");
    item.title_is_picture = Int(o, "title_is_picture");
    item.title_picture_fn = Text(o, "title_picture_fn");
    if (item.title_picture_fn.isEmpty())
        item.title_picture_fn = QStringLiteral("banner.png");
    item.title_font_name = Text(o, "title_font_name");
    item.subtitle_font_name = Text(o, "subtitle_font_name");
    item.freetext_font_name = Text(o, "freetext_font_name");
    item.title_font_color = Int64(o, "title_font_color");
    item.title_bg_color = Int64(o, "title_bg_color");
    item.subtitle_font_color = Int64(o, "subtitle_font_color");
    item.freetext_font_color = Int64(o, "freetext_font_color");
    item.freetext_bg_color = Int64(o, "freetext_bg_color");
    item.title_font_size = Int(o, "title_font_size");
    item.title_style = Int(o, "title_style");
    item.subtitle_font_size = Int(o, "subtitle_font_size");
    item.subtitle_font_style = Int(o, "subtitle_font_style");
    item.freetext_font_style = Int(o, "freetext_font_style");
    // The one size with a fallback of its own: a missing or unreadable value gives 14, but a "0"
    // from the server stays 0.
    item.freetext_font_size = Int(o, "freetext_font_size", 14);
}

void ReadListedAd(const QJsonObject &o, tItem &item)
{
    item.id = Int(o, "id");
    item.user_id = Int(o, "user_id");
    item.kind = Int(o, "itemkind");
    // A missing coordinate reads as 0, which can't be told from a real 0 afterwards.
    item.gpslat = Float(o, "gpslat");
    item.gpslong = Float(o, "gpslong");
    item.title = Text(o, "title");
    item.subtitle = Text(o, "subtitle");
    ReadTitleStyle(o, item);
    item.credits = Int(o, "credits");
    item.publiceren = Int(o, "publiceren");
    item.blokkeren = Int(o, "blokkeren");
    item.badgenumber = Int(o, "badgenumber");
    item.accessability = Int(o, "accessability");
    item.freetext = Text(o, "freetext");
    item.alerttext = Text(o, "alerttext");
    item.phone = Text(o, "phone");
    item.website = Text(o, "website");
    item.email = Text(o, "email");
    item.street = Text(o, "street");
    item.photo1 = Text(o, "photo1");
    item.photo2 = Text(o, "photo2");
    item.photo3 = Text(o, "photo3");
    item.badgetekst = Text(o, "badgetekst");
    item.city_name = Text(o, "city_name");
    item.sm_url = Text(o, "sm_url");
    // The server sends dates as text; the item holds them as day counts, the form
    // itemupload::DateText takes.
    item.startdate = ParseDateText(Text(o, "startdate"));
    item.enddate = ParseDateText(Text(o, "enddate"));
}

} // namespace listedad
