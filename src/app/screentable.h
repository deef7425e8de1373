#pragma once

// The screens of the program: which class the main window creates, the first time a page is
// shown, for each page code. The page table (pagetable.h) says what runs around the slide and
// where Back leads; this table says which screen answers. A code without a screen here shows the
// placeholder frame, which says that the screen is not built yet. A new screen adds its row to
// the table in screentable.cpp.

#include <QString>
#include <QStringList>

#include <functional>

class IShell;
class QWidget;
class TPageFrame;

// Creates the screen of a page, for the window `shell`, inside `owner`.
using FrameFactory = std::function<TPageFrame *(IShell &shell, QWidget *owner)>;

namespace screentable {
// The factory of a code (a test's stand-in first); an empty function when the code has no screen.
FrameFactory Find(const QString &code);
// The codes the table has a screen for, sorted.
QStringList Codes();

// Tests put a stand-in in place of a code's screen (for instance a frame that records the calls
// it gets), or an empty factory for the placeholder. The table itself never changes.
void ReplaceForTest(const QString &code, FrameFactory factory);
void RestoreForTest(const QString &code);
void RestoreAllForTest();
} // namespace screentable
