// Data-query replies: the category lists, the listed ads and the agenda events, read as the
// screens read them.
#include "listing/agendareply.h"
#include "net/dataqueries.h"
#include "net/listedad.h"

#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    loggingon = false; // the log would only slow each run down
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    dataqueries::ParseMainCats(text);
    dataqueries::ParseSubCats(text);
    agendareply::ReadEvents(text, size % 2 == 1);
    for (const QJsonValue &v : QJsonDocument::fromJson(bytes).array()) {
        tItem item;
        ResetItem(item);
        listedad::ReadListedAd(v.toObject(), item);
    }
    return 0;
}
