#pragma once

// The fields of the ad forms ("z=item_iu" for a new ad or a clone, "z=item_iu_c" for the content
// of a stored ad) and their rules, written once: texts at most as long as the editors let them
// be (picture names plain file names), whole numbers in their ranges, dates "dd.mm.yyyy", the
// two-letter language and the position in radians. A form is read field by field; the first
// field that breaks its rule is refused, and the reply names it ("0 PHONE"), as every ad form's
// refusal does, so that the client can say which field was not taken.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace ormsvale::server::adform {

// The reply to a form whose field `field` was not taken: "0 " and the field.
QByteArray refused(const QString &field);

// The form's value of `name`, without blanks around it.
QString value(const QStringList &lines, const char *name);
// A whole number of the form; empty when the value is none.
std::optional<qint64> whole(const QStringList &lines, const char *name);

// Store columns and their values as a form gives them, or the field it was refused for.
struct Columns {
    QStringList names;
    QVariantList values;
    QString refusedField; // the first field that broke its rule; empty while all held

    bool ok() const { return refusedField.isEmpty(); }
    void add(const QString &name, const QVariant &value);
    // "a = ?, b = ?" for an update of these columns.
    QString assignments() const;
};

// Reads the fields `fields` (form names, each with its rule) from the form. A number left empty
// and a date left empty (or 30.12.1899, the client's "no date") are not taken, so the store keeps
// its value; an end date before the start date is refused as "ENDDATE".
Columns read(const QStringList &lines, const QStringList &fields);

// The fields of a new ad that are stored as the form gives them (besides its owner, category,
// city, position and what the server decides: kind, credits, publication, expiry).
const QStringList &newAdFields();
// The fields of the piece editor's content list that are stored (besides the position).
const QStringList &contentFields();

// The position of the form ("GPSLAT", "GPSLONG", radians); empty when either is no position,
// with the field that is not in `refusedField`.
struct Position {
    double lat = 0;
    double lng = 0;
};
std::optional<Position> position(const QStringList &lines, QString *refusedField);

} // namespace ormsvale::server::adform
