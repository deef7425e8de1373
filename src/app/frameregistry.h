#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TPageFrame;

// One factory per page code. A screen unit registers itself with one line at file scope:
//
//     ORMSVALE_REGISTER_FRAME("B1B", TFrameB1B)
//
// and the main window then creates that class (with the main window as owner) the first time the
// page is shown. Codes without a registered screen get the placeholder frame.
using FrameFactory = std::function<TPageFrame *(QWidget *owner)>;

namespace frameregistry {
// Registers the factory of a page code; a second registration of the same code replaces the
// first (tests use this to put a recording frame in place). Returns true, for static use.
bool Register(const QString &code, FrameFactory factory);
// Removes the factory of a code again (tests).
void Unregister(const QString &code);
// The factory of a code, or an empty function when no screen registered it.
FrameFactory Find(const QString &code);
QStringList RegisteredCodes();
} // namespace frameregistry

#define ORMSVALE_FRAME_CAT2(a, b) a##b
#define ORMSVALE_FRAME_CAT(a, b) ORMSVALE_FRAME_CAT2(a, b)
#define ORMSVALE_REGISTER_FRAME(code, FrameClass)                                                                      \
    namespace {                                                                                                        \
    const bool ORMSVALE_FRAME_CAT(registered_frame_, __LINE__) = frameregistry::Register(                              \
        QStringLiteral(code), [](QWidget *owner) -> TPageFrame * { return new FrameClass(owner); });                   \
    }
