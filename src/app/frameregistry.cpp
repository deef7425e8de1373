#include "app/frameregistry.h"

#include <QHash>

namespace {
// Function-local, so registrations from other units' static initialisers find it constructed.
QHash<QString, FrameFactory> &factories()
{
    static QHash<QString, FrameFactory> map;
    return map;
}
} // namespace

namespace frameregistry {
bool Register(const QString &code, FrameFactory factory)
{
    factories().insert(code, std::move(factory));
    return true;
}

void Unregister(const QString &code) { factories().remove(code); }

FrameFactory Find(const QString &code) { return factories().value(code); }

QStringList RegisteredCodes()
{
    QStringList codes = factories().keys();
    codes.sort();
    return codes;
}
} // namespace frameregistry
