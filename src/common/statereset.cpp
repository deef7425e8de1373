#include "common/statereset.h"

#include <QList>

namespace {
// A function-local list, so registrations from other files' start-up find it constructed.
QList<std::function<void()>> &resets()
{
    static QList<std::function<void()>> list;
    return list;
}
} // namespace

bool RegisterStateReset(std::function<void()> reset)
{
    resets().append(std::move(reset));
    return true;
}

void ResetAllState()
{
    for (const std::function<void()> &reset : resets())
        reset();
}
