/*
 * Accepts a name when the whole text fits the pattern and has no double dot.
 */
#include "protocol/pictures.h"

#include <QRegularExpression>

bool IsPlainFileName(const QString &name)
{
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9._-]{0,98}")));
    return plain.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}
