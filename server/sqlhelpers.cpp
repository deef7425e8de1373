/*
 * Runs SQL statements with bound values and reduces the outcome to what a caller needs. run() does
 * the work and logs failures; the other helpers call it and read isActive() to tell a failed
 * statement from one that ran.
 */
#include "sqlhelpers.h"

#include <QSqlError>

namespace ormsvale::server::sql {

QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery q(db);
    // A statement that could not be prepared is returned unexecuted, so it is inactive just like
    // one whose exec() failed.
    if (!q.prepare(statement)) {
        qWarning("ormsvale-server: cannot prepare %s: %s", qPrintable(statement.left(80)),
                 qPrintable(q.lastError().text()));
        return q;
    }
    for (const QVariant &value : values) {
        // A null text would be stored as NULL; text columns hold "" instead.
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        // Values are bound by position, so the list must follow the order of the question marks.
        q.addBindValue(nullText ? QVariant(QStringLiteral("")) : value);
    }
    if (!q.exec())
        qWarning("ormsvale-server: %s failed: %s", qPrintable(statement.left(80)), qPrintable(q.lastError().text()));
    return q;
}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values, const QVariant &fallback)
{
    QSqlQuery q = run(db, statement, values);
    if (!q.isActive() || !q.next())
        return fallback;
    return q.value(0);
}

qint64 insert(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery q = run(db, statement, values);
    if (!q.isActive())
        return 0;
    return q.lastInsertId().toLongLong();
}

int change(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery q = run(db, statement, values);
    if (!q.isActive())
        return -1;
    return q.numRowsAffected();
}

} // namespace ormsvale::server::sql
