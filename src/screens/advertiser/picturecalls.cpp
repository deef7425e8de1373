/*
 * Routes uploads and deletions to the hosting window, or to a replacement function when one is
 * set.
 */
#include "screens/advertiser/picturecalls.h"

#include "ui/shell.h"

namespace picturecalls {

namespace {

Call &saveCall()
{
    static Call call;
    return call;
}

Call &removeCall()
{
    static Call call;
    return call;
}

} // namespace

int Save(IShell &shell, int itemId, int welke, const QString &file)
{
    return saveCall() ? saveCall()(itemId, welke, file) : shell.Save_Picture(itemId, welke, file);
}

int Delete(IShell &shell, int itemId, int welke, const QString &file)
{
    return removeCall() ? removeCall()(itemId, welke, file) : shell.Delete_Picture(itemId, welke, file);
}

void SetForTest(Call save, Call remove)
{
    // Both are replaced together, so an empty argument sends that call to the window again.
    saveCall() = std::move(save);
    removeCall() = std::move(remove);
}

} // namespace picturecalls
