/*
 * Turns a server reply into a sentence for the user. `FieldText` takes the field name out with
 * `RefusedField`, finds its caption with `FieldCaption` and puts that into text 1240. Each step
 * passes an empty string on when it finds nothing, so an empty result means there is no field to
 * show.
 */
#include "screens/advertiser/uploadrefusal.h"

#include "common/uLanguage.h"
#include "common/uitextref.h"

#include <QHash>
#include <QRegularExpression>

namespace uploadrefusal {

namespace {

// Fields captioned by one text each.
const QHash<QString, int> &captions()
{
    // The table is built once but holds text numbers, not texts; `lan` looks up the words at each
    // call. Both GPS fields share one caption.
    static const QHash<QString, int> table = {
        {QStringLiteral("SUBCAT_ID"), uitext(230)},     {QStringLiteral("CITY_ID"), uitext(234)},
        {QStringLiteral("LANGUAGE"), uitext(228)},      {QStringLiteral("ALLOWCHAT"), uitext(236)},
        {QStringLiteral("ALLOWCOMMENTS"), uitext(237)}, {QStringLiteral("PROMO"), uitext(1388)},
        {QStringLiteral("ITEMKIND"), uitext(1386)},     {QStringLiteral("CREDITS"), uitext(1387)},
        {QStringLiteral("PUBLICEREN"), uitext(284)},    {QStringLiteral("GPSLAT"), uitext(223)},
        {QStringLiteral("GPSLONG"), uitext(223)},       {QStringLiteral("TITLE"), uitext(221)},
        {QStringLiteral("SUBTITLE"), uitext(222)},      {QStringLiteral("TITLE_IS_PICTURE"), uitext(1382)},
        {QStringLiteral("ACCESSABILITY"), uitext(723)}, {QStringLiteral("STREET"), uitext(593)},
        {QStringLiteral("PHONE"), uitext(594)},         {QStringLiteral("WEBSITE"), uitext(595)},
        {QStringLiteral("EMAIL"), uitext(596)},         {QStringLiteral("EXTRAWEBSITECAPTION"), uitext(597)},
        {QStringLiteral("EXTRAWEBSITE"), uitext(598)},  {QStringLiteral("SM_URL"), uitext(825)},
        {QStringLiteral("ALERTTEXT"), uitext(592)},     {QStringLiteral("FREETEXT"), uitext(591)},
        {QStringLiteral("STARTDATE"), uitext(1380)},    {QStringLiteral("ENDDATE"), uitext(1381)},
        {QStringLiteral("FN_LOGO"), uitext(184)},       {QStringLiteral("TITLE_PICTURE_FN"), uitext(185)},
    };
    return table;
}

// Fields captioned by their group: the title's, the subtitle's and the text's look.
int StyleCaption(const QString &field)
{
    // Reached only for names the table lacks: `TITLE_IS_PICTURE` and `TITLE_PICTURE_FN` start the
    // same way but have captions of their own.
    if (field.startsWith(QLatin1String("TITLE_")))
        return uitext(1383);
    if (field.startsWith(QLatin1String("SUBTITLE_")))
        return uitext(1384);
    if (field.startsWith(QLatin1String("FREETEXT_")))
        return uitext(1385);
    return 0;
}

// Fields with a number: "KEYWORD3", "CAPTION2", "PHOTO1".
QString NumberedCaption(const QString &field)
{
    // Anchored at both ends, so the name must be the word followed by digits and nothing else.
    // "KEYWORD3" gives text 276 and "#3", "CAPTION2" gives text 590 and "2".
    static const QRegularExpression numbered(QStringLiteral("^(KEYWORD|CAPTION|PHOTO)(\\d+)$"));
    const QRegularExpressionMatch m = numbered.match(field);
    if (!m.hasMatch())
        return {};
    const QString number = m.captured(2);
    if (m.captured(1) == QLatin1String("KEYWORD"))
        return lan(276) + QLatin1Char('#') + number;
    if (m.captured(1) == QLatin1String("CAPTION"))
        return lan(590) + number;
    return lan(193) + QStringLiteral(" #") + number;
}

} // namespace

QString RefusedField(const QString &reply)
{
    // "0 PHONE" matches; "0" alone, a lower-case name or anything after the name does not. The
    // reply is trimmed first, so a line end around it does no harm.
    static const QRegularExpression refusal(QStringLiteral("^0 ([A-Z][A-Z0-9_]*)$"));
    const QRegularExpressionMatch m = refusal.match(reply.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString FieldCaption(const QString &field)
{
    // From the exact name to the broad prefix; trying the prefixes first would hide the table's
    // own `TITLE_` entries. An unknown name gives 0, which counts as not found.
    if (const int nr = captions().value(field))
        return lan(nr);
    if (const QString numbered = NumberedCaption(field); !numbered.isEmpty())
        return numbered;
    if (const int nr = StyleCaption(field))
        return lan(nr);
    return {};
}

QString FieldText(const QString &reply)
{
    const QString caption = FieldCaption(RefusedField(reply));
    if (caption.isEmpty())
        return {};
    const QString text = lan(1240);
    // A translation may place the caption with %1; one without the mark gets it added at the end.
    return text.contains(QLatin1String("%1")) ? text.arg(caption) : text + QLatin1Char(' ') + caption;
}

} // namespace uploadrefusal
