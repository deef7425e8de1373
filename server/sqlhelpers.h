#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Small helpers around prepared statements: every outside value travels as a bound value.
namespace ormsvale::server::sql {

// Prepares and runs one statement with its values bound in order. On failure the query is not
// active and a warning names the statement.
QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// The first column of the first row, or fallback when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {},
                const QVariant &fallback = {});

// The new row's id, or 0 when the insert failed.
qint64 insert(const QSqlDatabase &db, const QString &statement, const QVariantList &values);

// Rows changed, or -1 when the statement failed.
int change(const QSqlDatabase &db, const QString &statement, const QVariantList &values);

} // namespace ormsvale::server::sql
