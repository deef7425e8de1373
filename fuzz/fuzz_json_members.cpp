// Members of records and requests read as numbers and texts, on both sides.
#include "protocol/jsonmembers.h"

#include <QJsonDocument>

// Reads each input as one bare text, then, where it parses as a JSON object, reads every member as
// text, integer and float; the results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    jsonmember::WholeOf(text);
    jsonmember::DecimalOf(QJsonValue(text));
    // Malformed JSON or a top-level array gives an empty object here, so the loop is skipped.
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QByteArray key = it.key().toUtf8();
        jsonmember::Text(o, key.constData());
        jsonmember::Int64(o, key.constData());
        jsonmember::Float(o, key.constData());
    }
    return 0;
}
