/*
 * Parses JSON texts into objects or arrays, logging each text first, and tells at compile time
 * whether clicks stand in for taps.
 */
#include "common/udmxplatform.h"

#include "common/uCommon.h"

#include <QJsonDocument>

namespace TX {

QJsonObject MakeJson(const QString &text, bool *ok)
{
    Log(QStringLiteral("parsing to jsonobj: ") + text);
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Lets a caller tell a genuine empty object from a failed parse, as both return the same
    // value.
    if (ok)
        *ok = document.isObject();
    return document.object();
}

QJsonArray MakeJsonArray(const QString &text, bool *ok)
{
    Log(QStringLiteral("parsing to jsonarray: ") + text);
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (ok)
        *ok = document.isArray();
    return document.array();
}

bool MustClick2Tap()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return false;
#else
    return true;
#endif
}

} // namespace TX
