/*
 * Builds the select lists for ads and events, turns the fetched rows into JSON text, and parses
 * the numbers and boxes that requests carry. A key list goes through columns(), which gives each
 * SQL expression its key as alias; rowObject() then uses that alias as the member name, so the
 * order and letter case of a list reach the client unchanged. The expressions assume fixed table
 * aliases: adJoins() supplies t, s and m, while the calling query must supply i, and e for event
 * keys.
 */
#include "recordjson.h"

#include "numberedrequests.h"

#include "protocol/wire.h"

#include <QDateTime>
#include <QHash>
#include <QSqlField>

namespace ormsvale::server::records {
namespace {

// Parts are not trimmed, so a blank after a comma would become part of the key.
QStringList keys(const char *text) { return QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts); }

// Texts an ad may have in another language.
const QStringList &translatedTexts()
{
    static const QStringList list = keys("title,subtitle,freetext,alerttext,website,extrawebsitecaption,caption1,"
                                         "caption2,caption3");
    return list;
}

// Keys whose value is not the items column of the same name.
const QHash<QString, QString> &specialExpressions()
{
    // COALESCE gives 0 where the left join finds no subcategory or main category; a NULL would
    // reach the client as an empty text. Keys mapped to "e." work only in a query that includes
    // agenda_events.
    static const QHash<QString, QString> map = {
        {QStringLiteral("agendameldingen"), QStringLiteral("i.agenda")},
        {QStringLiteral("tipsversturen"), QStringLiteral("i.tips")},
        {QStringLiteral("subcat_lan_id"), QStringLiteral("COALESCE(s.lan_id, 0)")},
        {QStringLiteral("subcat_lanid"), QStringLiteral("COALESCE(s.lan_id, 0)")},
        {QStringLiteral("cat_lanid"), QStringLiteral("COALESCE(m.lan_id, 0)")},
        {QStringLiteral("maincat_id"), QStringLiteral("COALESCE(s.maincat_id, 0)")},
        {QStringLiteral("headline"), QStringLiteral("e.headline")},
        {QStringLiteral("agendatekst"), QStringLiteral("e.tekst")},
        {QStringLiteral("cityname"), QStringLiteral("i.city_name")},
        {QStringLiteral("url"), QStringLiteral("e.url")},
        {QStringLiteral("agendaplaats"), QStringLiteral("e.plaats")},
        {QStringLiteral("datum"), QStringLiteral("e.datum")},
    };
    return map;
}

// For "TITLE" this gives CASE WHEN t.title <> '' THEN t.title ELSE i.title END. Without a
// translation row t.title is NULL, the comparison is not true, and the ad's own text is used. The
// key goes into the SQL as it stands, so it must come from a fixed list, not from a request.
QString expression(const QString &key)
{
    const QString k = key.toLower();
    if (translatedTexts().contains(k))
        return QStringLiteral("CASE WHEN t.%1 <> '' THEN t.%1 ELSE i.%1 END").arg(k);
    return specialExpressions().value(k, QStringLiteral("i.") + k);
}

QString valueText(const QVariant &value)
{
    // Tested first, so that a null value of type Double does not come out as 0.0000000.
    if (value.isNull())
        return QString();
    // Fixed notation avoids exponents for small values. The seventh decimal of a radian is about
    // 0.6 m on the ground.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', 7);
    return value.toString();
}

} // namespace

const QStringList &randomAdKeys()
{
    static const QStringList list = keys(
        "id,user_id,itemkind,gpslat,gpslong,title,subtitle,fn_logo,title_is_picture,title_picture_fn,title_font_name,"
        "subtitle_font_name,freetext_font_name,title_font_color,title_bg_color,subtitle_font_color,freetext_font_color,"
        "freetext_bg_color,title_font_size,title_style,subtitle_font_size,subtitle_font_style,freetext_font_style,"
        "freetext_font_size,credits,publiceren,blokkeren,agenda,tips,badgenumber,accessability,freetext,alerttext,"
        "phone,"
        "website,email,street,photo1,photo2,photo3,badgetekst,city_name,sm_url,startdate,enddate,subcat_lan_id");
    return list;
}

const QStringList &resultAdKeys()
{
    // Some columns go by other names here than in randomAdKeys(): agendameldingen for agenda,
    // tipsversturen for tips, subcat_lanid for subcat_lan_id.
    static const QStringList list = keys(
        "id,user_id,itemkind,subcat_id,gpslat,gpslong,title,subtitle,fn_logo,title_is_picture,title_picture_fn,"
        "title_font_name,subtitle_font_name,freetext_font_name,title_font_color,title_bg_color,subtitle_font_color,"
        "freetext_font_color,freetext_bg_color,title_font_size,title_style,subtitle_font_size,subtitle_font_style,"
        "freetext_font_style,freetext_font_size,credits,publiceren,blokkeren,agendameldingen,tipsversturen,badgenumber,"
        "accessability,freetext,alerttext,phone,website,email,street,photo1,photo2,photo3,badgetekst,city_name,sm_url,"
        "startdate,enddate,inserted,removetime,subcat_lanid,cat_lanid");
    return list;
}

const QStringList &detailAdKeys()
{
    static const QStringList list = keys(
        "ID,USER_ID,SUBCAT_ID,ITEMKIND,GPSLAT,GPSLONG,TITLE,SUBTITLE,TITLE_FONT_NAME,FREETEXT,ALERTTEXT,PHONE,WEBSITE,"
        "EMAIL,STREET,PHOTO1,PHOTO2,PHOTO3,SUBTITLE_FONT_NAME,FREETEXT_FONT_NAME,EXTRAWEBSITE,EXTRAWEBSITECAPTION,"
        "BADGETEKST,CAPTION1,CAPTION2,CAPTION3,CITY_NAME,SM_URL,FN_LOGO,TITLE_PICTURE_FN,TITLE_IS_PICTURE,"
        "TITLE_FONT_SIZE,TITLE_STYLE,CREDITS,PUBLICEREN,BLOKKEREN,SUBTITLE_FONT_SIZE,SUBTITLE_FONT_STYLE,"
        "FREETEXT_FONT_STYLE,ALLOWCOMMENTS,ALLOWCHAT,ACC_MAN_ID,BADGENUMBER,ACCESSABILITY,FREETEXT_FONT_SIZE,"
        "TITLE_FONT_COLOR,TITLE_BG_COLOR,SUBTITLE_FONT_COLOR,FREETEXT_FONT_COLOR,FREETEXT_BG_COLOR,STARTDATE,ENDDATE,"
        "SUBCAT_LANID,CAT_LANID");
    return list;
}

const QStringList &agendaEventKeys()
{
    // "id" resolves to i.id, the ad's id, so several events of one ad carry the same id.
    static const QStringList list =
        keys("id,itemkind,title,headline,fn_logo,title_is_picture,title_picture_fn,title_font_name,title_font_color,"
             "title_font_size,title_bg_color,title_style,subtitle_font_size,subtitle_font_style,subtitle_font_color,"
             "freetext_font_size,freetext_font_style,freetext_font_color,freetext_bg_color,subtitle_font_name,"
             "freetext_font_name,agendatekst,cityname,url,agendaplaats,datum");
    return list;
}

// Overrides are matched with exact case, unlike the lookup in expression(): an override for "id"
// leaves "ID" alone.
QString columns(const QStringList &keyList, const QHash<QString, QString> &overrides)
{
    QStringList parts;
    for (const QString &key : keyList)
        parts.append(overrides.value(key, expression(key)) + QStringLiteral(" AS ") + key);
    return parts.join(QStringLiteral(", "));
}

// The language placeholder sits in the join, so its value must be bound ahead of those for the
// WHERE clause. Left joins keep ads that have no translation or subcategory, and s must precede m,
// which is joined through it.
QString adJoins()
{
    return QStringLiteral(" LEFT JOIN item_trans t ON t.item_id = i.id AND t.language = ?"
                          " LEFT JOIN subcats s ON s.id = i.subcat_id"
                          " LEFT JOIN maincats m ON m.id = s.maincat_id");
}

QString rowObject(const QSqlRecord &record)
{
    wire::OrderedJson o;
    for (int i = 0; i < record.count(); ++i)
        o.add(record.fieldName(i), valueText(record.value(i)));
    return o.toString();
}

// Reading starts with next(), so a row the caller has already stepped onto is left out. No rows
// give "[]".
QString rowsArray(QSqlQuery &query)
{
    QStringList objects;
    while (query.next())
        objects.append(rowObject(query.record()));
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Numbering starts at 1 in row order. With asStrings a row appears as {"1":"{\"id\":\"7\"}"},
// otherwise as {"1":{"id":"7"}}.
QString rowsNumbered(QSqlQuery &query, bool asStrings)
{
    wire::OrderedJson list;
    int n = 0;
    while (query.next()) {
        const QString object = rowObject(query.record());
        if (asStrings)
            list.add(QString::number(++n), object);
        else
            list.addRaw(QString::number(++n), object);
    }
    return list.toString();
}

// Zero-padded with the largest unit first, so comparing two stamps as text in SQL also orders them
// by time.
QString nowStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")); }

std::optional<double> decimal(const QString &text)
{
    QString t = text;
    // The comma is never a decimal sign: "1,234.5" reads as 1234.5 and "0,912" as 912.
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> whole(const QString &text)
{
    bool ok = false;
    // Only outer blanks are dropped: " 12 " gives 12, while "1,000", "1 2", an empty text or a
    // value beyond 64 bits gives nothing. Zero and negative numbers pass, so callers must check
    // the range themselves.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<Box> boxFrom(const QString &minLat, const QString &maxLat, const QString &minLong, const QString &maxLong)
{
    const auto a = decimal(minLat), b = decimal(maxLat), c = decimal(minLong), d = decimal(maxLong);
    if (!a || !b || !c || !d)
        return std::nullopt;
    // Filled by position, so the order must match the fields of Box.
    return Box{*a, *b, *c, *d};
}

std::optional<Box> boxFrom(const QJsonObject &request)
{
    auto value = [&](const char *key) { return requestText(request, key); };
    return boxFrom(value("minlat"), value("maxlat"), value("minlong"), value("maxlong"));
}

} // namespace ormsvale::server::records
