#pragma once

// The upload and deletion of an ad's pictures as the editors that upload them call them: through
// the window that hosts them (Save_Picture, Delete_Picture), unless a test stands in to note the
// calls on their way.

#include <QString>

#include <functional>

class IShell;

namespace picturecalls {

// Upload: 0 accepted, 2 refused or failed. Deletion: 0 sent, 1 failed.
int Save(IShell &shell, int itemId, int welke, const QString &file);
int Delete(IShell &shell, int itemId, int welke, const QString &file);

using Call = std::function<int(int itemId, int welke, const QString &file)>;
// Tests: the calls go here instead (empty: to the window again).
void SetForTest(Call save, Call remove);

} // namespace picturecalls
