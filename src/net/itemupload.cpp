#include "net/itemupload.h"

#include "common/texthelpers.h"
#include "net/numberformat.h"

#include <algorithm>
#include <cmath>

namespace itemupload {

namespace {

QString Int(qint64 value) { return QString::number(value); }

QStringList Keywords(const tItem &item)
{
    return {item.keyword1, item.keyword2, item.keyword3, item.keyword4, item.keyword5,
            item.keyword6, item.keyword7, item.keyword8, item.keyword9, item.keyword10};
}

void AddKeywords(Fields &fields, const tItem &item)
{
    const QStringList keywords = Keywords(item);
    for (int k = 0; k < keywords.size(); ++k)
        fields.append({QStringLiteral("KEYWORD%1").arg(k + 1), keywords[k]});
}

void Set(Fields &fields, const QString &name, const QString &value)
{
    for (Field &field : fields)
        if (field.name == name)
            field.value = value;
}

// Lines a new ad from the tour leaves to their defaults on the server.
bool LeftOutOfGuidedForm(const QString &name)
{
    static const QStringList leftOut = {
        QStringLiteral("TITLE_PICTURE_FN"), QStringLiteral("TITLE_FONT_NAME"), QStringLiteral("TITLE_FONT_COLOR"),
        QStringLiteral("TITLE_FONT_SIZE"),  QStringLiteral("TITLE_BG_COLOR"),  QStringLiteral("TITLE_STYLE"),
        QStringLiteral("CAPTION1"),         QStringLiteral("CAPTION2"),        QStringLiteral("CAPTION3"),
        QStringLiteral("ACCESSABILITY"),    QStringLiteral("SM_URL")};
    return leftOut.contains(name);
}

// Lines of the whole form that the content list carries, after its command.
bool InContentForm(const QString &name)
{
    static const QStringList kept = {
        QStringLiteral("ID"),
        QStringLiteral("USER_ID"),
        QStringLiteral("ITEMKIND"),
        QStringLiteral("GPSLAT"),
        QStringLiteral("GPSLONG"),
        QStringLiteral("LANGUAGE"),
        QStringLiteral("SUBTITLE"),
        QStringLiteral("STREET"),
        QStringLiteral("PHONE"),
        QStringLiteral("EMAIL"),
        QStringLiteral("WEBSITE"),
        QStringLiteral("FREETEXT"),
        QStringLiteral("ALERTTEXT"),
        QStringLiteral("STARTDATE"),
        QStringLiteral("ENDDATE"),
        QStringLiteral("TITLE"),
        QStringLiteral("TITLE_IS_PICTURE"),
        QStringLiteral("TITLE_FONT_NAME"),
        QStringLiteral("TITLE_FONT_COLOR"),
        QStringLiteral("TITLE_FONT_SIZE"),
        QStringLiteral("TITLE_BG_COLOR"),
        QStringLiteral("TITLE_STYLE"),
        QStringLiteral("CREDITS"),
        QStringLiteral("SUBTITLE_FONT_SIZE"),
        QStringLiteral("SUBTITLE_FONT_STYLE"),
        QStringLiteral("SUBTITLE_FONT_COLOR"),
        QStringLiteral("FREETEXT_FONT_SIZE"),
        QStringLiteral("FREETEXT_FONT_STYLE"),
        QStringLiteral("FREETEXT_FONT_COLOR"),
        QStringLiteral("FREETEXT_BG_COLOR"),
        QStringLiteral("SUBTITLE_FONT_NAME"),
        QStringLiteral("FREETEXT_FONT_NAME"),
        QStringLiteral("EXTRAWEBSITE"),
        QStringLiteral("EXTRAWEBSITECAPTION"),
        QStringLiteral("CAPTION1"),
        QStringLiteral("CAPTION2"),
        QStringLiteral("CAPTION3"),
        QStringLiteral("ACCESSABILITY"),
        QStringLiteral("SM_URL"),
    };
    return kept.contains(name);
}

} // namespace

QString RadiansText(double degrees) { return numberformat::FormatFixed(degrees * M_PI / 180.0, 10, 7); }

// Only the calendar day is written; a time of day is dropped. MM must stay in capitals, as Qt
// reads mm as minutes. An invalid date gives an empty text, so the line would end after its "=".
QString DateText(double dayCount) { return FromTDateTime(dayCount).date().toString(QStringLiteral("dd.MM.yyyy")); }

QStringList Lines(const Fields &fields)
{
    QStringList lines;
    lines.reserve(fields.size());
    for (const Field &field : fields)
        lines.append(field.name + QLatin1Char('=') + field.value);
    return lines;
}

Fields AdFields(const tItem &item)
{
    Fields fields = {
        {QStringLiteral("z"), QStringLiteral("item_iu")},
        {QStringLiteral("ID"), Int(item.id)},
        {QStringLiteral("SUBCAT_ID"), Int(item.SubCat_ID)},
        {QStringLiteral("USER_ID"), Int(item.user_id)},
        {QStringLiteral("ITEMKIND"), Int(item.kind)},
        {QStringLiteral("CITY_ID"), Int(item.city_id)},
        {QStringLiteral("GPSLAT"), RadiansText(item.gpslat)},
        {QStringLiteral("GPSLONG"), RadiansText(item.gpslong)},
        {QStringLiteral("REMOVEDAYS"), Int(0)},
        {QStringLiteral("LANGUAGE"), item.language},
        {QStringLiteral("SUBTITLE"), item.subtitle},
        {QStringLiteral("DESCRIPTION"), QStringLiteral("Leeg")},
        {QStringLiteral("STREET"), item.street},
        {QStringLiteral("PHONE"), item.phone},
        {QStringLiteral("EMAIL"), item.email},
        {QStringLiteral("WEBSITE"), item.website},
        {QStringLiteral("FREETEXT"), item.freetext},
        {QStringLiteral("ALERTTEXT"), item.alerttext},
        {QStringLiteral("FN_LOGO"), item.fn_logo},
        {QStringLiteral("PROMO"), item.promocode},
        {QStringLiteral("STARTDATE"), DateText(item.startdate)},
        {QStringLiteral("ENDDATE"), DateText(item.enddate)},
        {QStringLiteral("TITLE"), item.title},
        {QStringLiteral("TITLE_IS_PICTURE"), Int(item.title_is_picture)},
        {QStringLiteral("TITLE_PICTURE_FN"), item.title_picture_fn},
        {QStringLiteral("TITLE_FONT_NAME"), item.title_font_name},
        {QStringLiteral("TITLE_FONT_COLOR"), Int(item.title_font_color)},
        {QStringLiteral("TITLE_FONT_SIZE"), Int(item.title_font_size)},
        {QStringLiteral("TITLE_BG_COLOR"), Int(item.title_bg_color)},
        {QStringLiteral("TITLE_STYLE"), Int(item.title_style)},
        {QStringLiteral("CREDITS"), Int(item.credits)},
        {QStringLiteral("PUBLICEREN"), Int(item.publiceren)},
        {QStringLiteral("RESERVATION"), item.reservation},
        {QStringLiteral("ALLOWCHAT"), Int(item.allowChat)},
        {QStringLiteral("ALLOWCOMMENTS"), Int(item.allowcomments)},
        {QStringLiteral("NOTIFICATIONTEXT1"), item.notificationtext1},
        {QStringLiteral("NOTIFICATIONTEXT2"), item.notificationtext2},
    };
    AddKeywords(fields, item);
    fields += Fields{
        {QStringLiteral("SUBTITLE_FONT_SIZE"), Int(item.subtitle_font_size)},
        {QStringLiteral("SUBTITLE_FONT_STYLE"), Int(item.subtitle_font_style)},
        {QStringLiteral("SUBTITLE_FONT_COLOR"), Int(item.subtitle_font_color)},
        {QStringLiteral("PHOTO1"), item.photo1},
        {QStringLiteral("PHOTO2"), item.photo2},
        {QStringLiteral("PHOTO3"), item.photo3},
        {QStringLiteral("FREETEXT_FONT_SIZE"), Int(item.freetext_font_size)},
        {QStringLiteral("FREETEXT_FONT_STYLE"), Int(item.freetext_font_style)},
        {QStringLiteral("FREETEXT_FONT_COLOR"), Int(item.freetext_font_color)},
        {QStringLiteral("FREETEXT_BG_COLOR"), Int(item.freetext_bg_color)},
        {QStringLiteral("SUBTITLE_FONT_NAME"), item.subtitle_font_name},
        {QStringLiteral("FREETEXT_FONT_NAME"), item.freetext_font_name},
        {QStringLiteral("EXTRAWEBSITE"), item.extrawebsite},
        {QStringLiteral("EXTRAWEBSITECAPTION"), item.extrawebsitecaption},
        {QStringLiteral("CAPTION1"), item.caption1},
        {QStringLiteral("CAPTION2"), item.caption2},
        {QStringLiteral("CAPTION3"), item.caption3},
        {QStringLiteral("ACCESSABILITY"), Int(item.accessability)},
        {QStringLiteral("SM_URL"), item.sm_url},
    };
    return fields;
}

QStringList ItemLines(const tItem &item, bool teamMember)
{
    Fields fields = AdFields(item);
    fields.removeIf([](const Field &field) { return LeftOutOfGuidedForm(field.name); });
    Set(fields, QStringLiteral("REMOVEDAYS"), Int(teamMember ? 1000 : 30));
    if (teamMember && item.promocode.trimmed().isEmpty())
        Set(fields, QStringLiteral("PROMO"), QStringLiteral("?"));
    Set(fields, QStringLiteral("TITLE_IS_PICTURE"), Int(0));
    Set(fields, QStringLiteral("CREDITS"), Int(0));
    return Lines(fields);
}

QStringList ItemLines(const tItem &item) { return ItemLines(item, profile.is_team); }

QStringList CloneLines(const tItem &item)
{
    Fields fields = AdFields(item);
    Set(fields, QStringLiteral("ID"), Int(0));
    fields.append({QStringLiteral("ISCLONE"), Int(1)});
    return Lines(fields);
}

Fields MetaFields(const tItem &item)
{
    Fields fields = {
        {QStringLiteral("z"), QStringLiteral("item_iu_m")},
        {QStringLiteral("ID"), Int(item.id)},
        {QStringLiteral("SUBCAT_ID"), Int(item.SubCat_ID)},
        {QStringLiteral("USER_ID"), Int(item.user_id)},
        {QStringLiteral("CITY_ID"), Int(item.city_id)},
        {QStringLiteral("LANGUAGE"), item.language},
        {QStringLiteral("PROMO"), item.promocode},
        {QStringLiteral("ALLOWCHAT"), Int(item.allowChat)},
        {QStringLiteral("ALLOWCOMMENTS"), Int(item.allowcomments)},
    };
    AddKeywords(fields, item);
    return fields;
}

QStringList MetaLines(const tItem &item) { return Lines(MetaFields(item)); }

Fields ContentFields(const tItem &item)
{
    Fields fields = AdFields(item);
    fields.removeIf([](const Field &field) { return field.name != QLatin1String("z") && !InContentForm(field.name); });
    fields.first().value = QStringLiteral("item_iu_c");
    return fields;
}

QStringList ContentLines(const tItem &item) { return Lines(ContentFields(item)); }

} // namespace itemupload
