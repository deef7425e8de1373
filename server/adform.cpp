/*
 * Reads the fields of an ad form into store columns with their values, or stops at the first field
 * that breaks its rule. One table, rules(), ties a form name to its column, kind and limits;
 * newAdFields() and contentFields() pick their names from it. read() walks such a list, finds the
 * rule of each name and lets take() check and convert the text. Names and values are kept apart,
 * so assignments() can write an update with placeholders. The position has no row in the table:
 * position() checks it on its own and in radians.
 */
#include "adform.h"

#include "recordjson.h"

#include "protocol/pictures.h"
#include "protocol/wire.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace ormsvale::server::adform {
namespace {

// How take() checks and stores a value. A new kind needs its own case there, since a kind without
// one ends at the refusal after the switch.
enum class Kind { Text, PictureName, Number, Date, Language };

// Text and picture names use max as a length in UTF-16 units, numbers use both limits as a range,
// and dates and the language use neither. No row sets min, so a negative number is refused.
struct Rule {
    const char *form;
    const char *column;
    Kind kind;
    qint64 max = 0; // the longest text, or the highest number
    qint64 min = 0; // the lowest number
};

// 4294967295 is above the largest 32-bit signed integer, so limits and parsed numbers are held as
// qint64.
constexpr qint64 kColourMax = 0xFFFFFFFFLL;
constexpr qint64 kPictureNameMax = 99;
constexpr qint64 kSizeMax = 200;
constexpr qint64 kStyleMax = 255;

// Every field of the ad forms with its rule. The text lengths are the editors' limits: title 60,
// street, e-mail and websites 100, phone 15, free and alert text 500, keywords 48, captions and
// the extra website's text 300, the social-media address 200.
const QList<Rule> &rules()
{
    // The order of the rows is the order of newAdFields() and contentFields(), and so the order in
    // which read() checks them: a form with both PHONE and EMAIL too long is refused for PHONE.
    // PROMO is the one row whose column is not the form name in lower case.
    static const QList<Rule> list = {
        {"LANGUAGE", "language", Kind::Language},
        {"SUBTITLE", "subtitle", Kind::Text, 100},
        {"STREET", "street", Kind::Text, 100},
        {"PHONE", "phone", Kind::Text, 15},
        {"EMAIL", "email", Kind::Text, 100},
        {"WEBSITE", "website", Kind::Text, 100},
        {"FREETEXT", "freetext", Kind::Text, 500},
        {"ALERTTEXT", "alerttext", Kind::Text, 500},
        {"FN_LOGO", "fn_logo", Kind::PictureName, kPictureNameMax},
        {"PROMO", "promocode", Kind::Text, 40},
        {"STARTDATE", "startdate", Kind::Date},
        {"ENDDATE", "enddate", Kind::Date},
        {"TITLE", "title", Kind::Text, 60},
        {"TITLE_IS_PICTURE", "title_is_picture", Kind::Number, 2},
        {"TITLE_PICTURE_FN", "title_picture_fn", Kind::PictureName, kPictureNameMax},
        {"TITLE_FONT_NAME", "title_font_name", Kind::Text, 60},
        {"TITLE_FONT_COLOR", "title_font_color", Kind::Number, kColourMax},
        {"TITLE_FONT_SIZE", "title_font_size", Kind::Number, kSizeMax},
        {"TITLE_BG_COLOR", "title_bg_color", Kind::Number, kColourMax},
        {"TITLE_STYLE", "title_style", Kind::Number, kStyleMax},
        {"RESERVATION", "reservation", Kind::Number, 1},
        {"ALLOWCHAT", "allowchat", Kind::Number, 1},
        {"ALLOWCOMMENTS", "allowcomments", Kind::Number, 1},
        {"NOTIFICATIONTEXT1", "notificationtext1", Kind::Text, 300},
        {"NOTIFICATIONTEXT2", "notificationtext2", Kind::Text, 300},
        {"KEYWORD1", "keyword1", Kind::Text, 48},
        {"KEYWORD2", "keyword2", Kind::Text, 48},
        {"KEYWORD3", "keyword3", Kind::Text, 48},
        {"KEYWORD4", "keyword4", Kind::Text, 48},
        {"KEYWORD5", "keyword5", Kind::Text, 48},
        {"KEYWORD6", "keyword6", Kind::Text, 48},
        {"KEYWORD7", "keyword7", Kind::Text, 48},
        {"KEYWORD8", "keyword8", Kind::Text, 48},
        {"KEYWORD9", "keyword9", Kind::Text, 48},
        {"KEYWORD10", "keyword10", Kind::Text, 48},
        {"SUBTITLE_FONT_SIZE", "subtitle_font_size", Kind::Number, kSizeMax},
        {"SUBTITLE_FONT_STYLE", "subtitle_font_style", Kind::Number, kStyleMax},
        {"SUBTITLE_FONT_COLOR", "subtitle_font_color", Kind::Number, kColourMax},
        {"PHOTO1", "photo1", Kind::PictureName, kPictureNameMax},
        {"PHOTO2", "photo2", Kind::PictureName, kPictureNameMax},
        {"PHOTO3", "photo3", Kind::PictureName, kPictureNameMax},
        {"FREETEXT_FONT_SIZE", "freetext_font_size", Kind::Number, kSizeMax},
        {"FREETEXT_FONT_STYLE", "freetext_font_style", Kind::Number, kStyleMax},
        {"FREETEXT_FONT_COLOR", "freetext_font_color", Kind::Number, kColourMax},
        {"FREETEXT_BG_COLOR", "freetext_bg_color", Kind::Number, kColourMax},
        {"SUBTITLE_FONT_NAME", "subtitle_font_name", Kind::Text, 60},
        {"FREETEXT_FONT_NAME", "freetext_font_name", Kind::Text, 60},
        {"EXTRAWEBSITE", "extrawebsite", Kind::Text, 100},
        {"EXTRAWEBSITECAPTION", "extrawebsitecaption", Kind::Text, 300},
        {"CAPTION1", "caption1", Kind::Text, 300},
        {"CAPTION2", "caption2", Kind::Text, 300},
        {"CAPTION3", "caption3", Kind::Text, 300},
        {"ACCESSABILITY", "accessability", Kind::Number, 1},
        {"SM_URL", "sm_url", Kind::Text, 200},
    };
    return list;
}

// Compares exactly, upper and lower case included. The pointer stays valid because the table is
// static and const. A name without a rule gives null, which read() turns into a refusal of that
// name.
const Rule *ruleOf(const QString &form)
{
    for (const Rule &rule : rules())
        if (form == QLatin1String(rule.form))
            return &rule;
    return nullptr;
}

// "dd.mm.yyyy" as the ads keep their dates ("yyyy-MM-dd 00:00"). A day before 1900 is the
// client's "no date" (day count 0 is 30.12.1899): an empty text. Empty for a text that is no date.
std::optional<QString> storedDate(const QString &text)
{
    // Three results are kept apart: no value refuses the field, an empty text means that no date
    // was given, anything else is stored. So "30.12.1899" gives the empty text, "31.02.2025" is
    // refused and "05.03.2025" becomes "2025-03-05 00:00".
    if (text.isEmpty())
        return QString();
    const QDate day = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!day.isValid())
        return std::nullopt;
    // With the year first and fixed widths, the order of the texts is the order of the days; the
    // check of the end date in read() depends on it.
    return day.year() < 1900 ? QString() : day.toString(QStringLiteral("yyyy-MM-dd 00:00"));
}

// Takes one field by its rule; false when the value breaks it.
bool take(const Rule &rule, const QString &text, Columns &columns)
{
    const QString column = QLatin1String(rule.column);
    switch (rule.kind) {
    case Kind::Text:
    case Kind::PictureName:
        if (text.size() > rule.max)
            return false;
        if (rule.kind == Kind::PictureName && !text.isEmpty() && !IsPlainFileName(text))
            return false;
        // An empty text is stored as well, so a field emptied in the form is emptied in the store,
        // unlike an empty number or date.
        columns.add(column, text);
        return true;
    case Kind::Number: {
        if (text.isEmpty())
            return true;
        const auto number = records::whole(text);
        if (!number || *number < rule.min || *number > rule.max)
            return false;
        columns.add(column, *number);
        return true;
    }
    case Kind::Date: {
        const auto day = storedDate(text);
        if (!day)
            return false;
        if (!day->isEmpty())
            columns.add(column, *day);
        return true;
    }
    case Kind::Language: {
        // Matched after the change to upper case, so "nl" is stored as "NL". An empty value does
        // not match, which makes the language required wherever a field list names it.
        static const QRegularExpression twoLetters(QStringLiteral("^[A-Z]{2}$"));
        const QString code = text.toUpper();
        if (!twoLetters.match(code).hasMatch())
            return false;
        columns.add(column, code);
        return true;
    }
    }
    return false;
}

// Takes a plain function pointer, so a filter passed here cannot capture anything.
QStringList formNames(bool (*wanted)(const QString &))
{
    QStringList names;
    for (const Rule &rule : rules())
        if (wanted(QLatin1String(rule.form)))
            names.append(QLatin1String(rule.form));
    return names;
}

} // namespace

QByteArray refused(const QString &field) { return QByteArrayLiteral("0 ") + field.toLatin1(); }

QString value(const QStringList &lines, const char *name)
{
    return wire::lineValue(lines, QLatin1String(name)).trimmed();
}

std::optional<qint64> whole(const QStringList &lines, const char *name) { return records::whole(value(lines, name)); }

// The two lists grow together: the value at an index belongs to the name at that index.
void Columns::add(const QString &name, const QVariant &value)
{
    names.append(name);
    values.append(value);
}

// The names title and phone give "title = ?, phone = ?", and the values have to be bound in the
// same order. Names go into the SQL text as they stand, so they must be column names and never
// text from a form. Without columns the result is empty, which no UPDATE accepts.
QString Columns::assignments() const
{
    QStringList parts;
    for (const QString &name : names)
        parts.append(name + QStringLiteral(" = ?"));
    return parts.join(QStringLiteral(", "));
}

// Columns taken before a refusal stay in the result, so a caller has to ask ok() before using
// them.
Columns read(const QStringList &lines, const QStringList &fields)
{
    Columns columns;
    for (const QString &field : fields) {
        const Rule *rule = ruleOf(field);
        if (!rule || !take(*rule, value(lines, rule->form), columns)) {
            columns.refusedField = field;
            return columns;
        }
    }
    // An empty date adds no column, so the two are compared only when the form gives both. A start
    // of 05.03.2025 with an end of 01.03.2025 is refused; the same day for both passes.
    const qsizetype from = columns.names.indexOf(QStringLiteral("startdate"));
    const qsizetype to = columns.names.indexOf(QStringLiteral("enddate"));
    if (from >= 0 && to >= 0 && columns.values.at(to).toString() < columns.values.at(from).toString())
        columns.refusedField = QStringLiteral("ENDDATE");
    return columns;
}

// A row added to rules() joins this list by itself, and contentFields() too unless it is excluded
// there.
const QStringList &newAdFields()
{
    static const QStringList list = formNames([](const QString &) { return true; });
    return list;
}

const QStringList &contentFields()
{
    // What the piece editor changes: no picture names (they come with the pictures), no keywords,
    // promotion code, switches or notification texts (the meta data editor's and the tour's).
    static const QStringList list = formNames([](const QString &form) {
        static const QStringList notHere = {
            QStringLiteral("FN_LOGO"),
            QStringLiteral("PROMO"),
            QStringLiteral("TITLE_PICTURE_FN"),
            QStringLiteral("RESERVATION"),
            QStringLiteral("ALLOWCHAT"),
            QStringLiteral("ALLOWCOMMENTS"),
            QStringLiteral("NOTIFICATIONTEXT1"),
            QStringLiteral("NOTIFICATIONTEXT2"),
            QStringLiteral("PHOTO1"),
            QStringLiteral("PHOTO2"),
            QStringLiteral("PHOTO3"),
        };
        return !form.startsWith(QLatin1String("KEYWORD")) && !notHere.contains(form);
    });
    return list;
}

std::optional<Position> position(const QStringList &lines, QString *refusedField)
{
    const auto lat = records::decimal(value(lines, "GPSLAT"));
    if (!lat || std::abs(*lat) > M_PI / 2) {
        *refusedField = QStringLiteral("GPSLAT");
        return std::nullopt;
    }
    const auto lng = records::decimal(value(lines, "GPSLONG"));
    if (!lng || std::abs(*lng) > M_PI) {
        *refusedField = QStringLiteral("GPSLONG");
        return std::nullopt;
    }
    return Position{*lat, *lng};
}

} // namespace ormsvale::server::adform
