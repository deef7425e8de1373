/*
 * Builds the text lines of the upload form for a copy of an ad, one KEY=value string per field.
 * CloneLines reads the item without changing it and sends nothing; the two small formatters give
 * coordinates and dates the form the server expects. An empty field still gets its line, so the
 * list has the same 67 keys in the same order for every ad.
 */
#include "net/itemupload.h"

#include "common/texthelpers.h"
#include "net/numberformat.h"

#include <cmath>

namespace itemupload {

QString RadiansText(double degrees) { return numberformat::FormatFixed(degrees * M_PI / 180.0, 10, 7); }

// Only the calendar day is written; a time of day is dropped. MM must stay in capitals, as Qt
// reads mm as minutes. An invalid date gives an empty text, so the line would end after its "=".
QString DateText(double dayCount) { return FromTDateTime(dayCount).date().toString(QStringLiteral("dd.MM.yyyy")); }

// Fixed values replace the item's own in ID, REMOVEDAYS, DESCRIPTION and ISCLONE; the other lines
// after the first carry what the item holds. Key spellings such as ACCESSABILITY are part of the
// form and must not be corrected on this side alone.
QStringList CloneLines(const tItem &item)
{
    // Taking qint64 lets one helper write the small integers and the 64-bit colours alike, without
    // padding or separators.
    const auto n = [](qint64 value) { return QString::number(value); };
    QStringList lines = {
        QStringLiteral("z=item_iu"),
        QStringLiteral("ID=0"),
        QStringLiteral("SUBCAT_ID=") + n(item.SubCat_ID),
        QStringLiteral("USER_ID=") + n(item.user_id),
        QStringLiteral("ITEMKIND=") + n(item.kind),
        QStringLiteral("CITY_ID=") + n(item.city_id),
        QStringLiteral("GPSLAT=") + RadiansText(item.gpslat),
        QStringLiteral("GPSLONG=") + RadiansText(item.gpslong),
        QStringLiteral("REMOVEDAYS=0"),
        QStringLiteral("LANGUAGE=") + item.language,
        QStringLiteral("SUBTITLE=") + item.subtitle,
        QStringLiteral("DESCRIPTION=Leeg"),
        QStringLiteral("STREET=") + item.street,
        QStringLiteral("PHONE=") + item.phone,
        QStringLiteral("EMAIL=") + item.email,
        QStringLiteral("WEBSITE=") + item.website,
        QStringLiteral("FREETEXT=") + item.freetext,
        QStringLiteral("ALERTTEXT=") + item.alerttext,
        QStringLiteral("FN_LOGO=") + item.fn_logo,
        QStringLiteral("PROMO=") + item.promocode,
        QStringLiteral("STARTDATE=") + DateText(item.startdate),
        QStringLiteral("ENDDATE=") + DateText(item.enddate),
        QStringLiteral("TITLE=") + item.title,
        QStringLiteral("TITLE_IS_PICTURE=") + n(item.title_is_picture),
        QStringLiteral("TITLE_PICTURE_FN=") + item.title_picture_fn,
        QStringLiteral("TITLE_FONT_NAME=") + item.title_font_name,
        QStringLiteral("TITLE_FONT_COLOR=") + n(item.title_font_color),
        QStringLiteral("TITLE_FONT_SIZE=") + n(item.title_font_size),
        QStringLiteral("TITLE_BG_COLOR=") + n(item.title_bg_color),
        QStringLiteral("TITLE_STYLE=") + n(item.title_style),
        QStringLiteral("CREDITS=") + n(item.credits),
        QStringLiteral("PUBLICEREN=") + n(item.publiceren),
        QStringLiteral("RESERVATION=") + item.reservation,
        QStringLiteral("ALLOWCHAT=") + n(item.allowChat),
        QStringLiteral("ALLOWCOMMENTS=") + n(item.allowcomments),
        QStringLiteral("NOTIFICATIONTEXT1=") + item.notificationtext1,
        QStringLiteral("NOTIFICATIONTEXT2=") + item.notificationtext2,
    };
    // The array order decides the numbering, and its length must match the bound of the loop
    // below: k = 0 writes keyword1 as KEYWORD1, k = 9 writes keyword10 as KEYWORD10. The keyword
    // is joined on after arg(), so a "%1" typed in it stays as it is.
    const QString keywords[] = {item.keyword1, item.keyword2, item.keyword3, item.keyword4, item.keyword5,
                                item.keyword6, item.keyword7, item.keyword8, item.keyword9, item.keyword10};
    for (int k = 0; k < 10; ++k)
        lines.append(QStringLiteral("KEYWORD%1=").arg(k + 1) + keywords[k]);
    // "+" binds tighter than "<<", so each key and its value are joined first and appended as one
    // line.
    lines << QStringLiteral("SUBTITLE_FONT_SIZE=") + n(item.subtitle_font_size)
          << QStringLiteral("SUBTITLE_FONT_STYLE=") + n(item.subtitle_font_style)
          << QStringLiteral("SUBTITLE_FONT_COLOR=") + n(item.subtitle_font_color)
          << QStringLiteral("PHOTO1=") + item.photo1 << QStringLiteral("PHOTO2=") + item.photo2
          << QStringLiteral("PHOTO3=") + item.photo3
          << QStringLiteral("FREETEXT_FONT_SIZE=") + n(item.freetext_font_size)
          << QStringLiteral("FREETEXT_FONT_STYLE=") + n(item.freetext_font_style)
          << QStringLiteral("FREETEXT_FONT_COLOR=") + n(item.freetext_font_color)
          << QStringLiteral("FREETEXT_BG_COLOR=") + n(item.freetext_bg_color)
          << QStringLiteral("SUBTITLE_FONT_NAME=") + item.subtitle_font_name
          << QStringLiteral("FREETEXT_FONT_NAME=") + item.freetext_font_name
          << QStringLiteral("EXTRAWEBSITE=") + item.extrawebsite
          << QStringLiteral("EXTRAWEBSITECAPTION=") + item.extrawebsitecaption
          << QStringLiteral("CAPTION1=") + item.caption1 << QStringLiteral("CAPTION2=") + item.caption2
          << QStringLiteral("CAPTION3=") + item.caption3 << QStringLiteral("ACCESSABILITY=") + n(item.accessability)
          << QStringLiteral("SM_URL=") + item.sm_url << QStringLiteral("ISCLONE=1");
    return lines;
}

} // namespace itemupload
