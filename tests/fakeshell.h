#pragma once

// A shell for screens built without the main window: it notes what a screen asks of it.

#include "ui/shell.h"

#include <QStringList>
#include <QWidget>

namespace shelltest {

class FakeShell : public IShell {
public:
    // "page:CODE<RETURNPAGE", "toast:TEXT", "error:KIND:on|off", "question:NR", "busy:DELTA",
    // "wake", "hidemenu", in the order asked.
    QStringList asked;
    bool menuShown = false;
    QWidget area;

    void ShowPage(QString code, bool, const QString &returnpage) override
    {
        asked << QStringLiteral("page:") + code + (returnpage.isEmpty() ? QString() : '<' + returnpage);
    }
    bool MenuShown() const override { return menuShown; }
    void HideMenu() override
    {
        menuShown = false;
        asked << QStringLiteral("hidemenu");
    }
    void Toast(const QString &s, int) override { asked << QStringLiteral("toast:") + s; }
    void ShowError(TErrorKind kind, bool on, const QString &) override
    {
        asked << QStringLiteral("error:%1:%2").arg(int(kind)).arg(on ? "on" : "off");
    }
    void showQPanel(int nr) override { asked << QStringLiteral("question:%1").arg(nr); }
    void AniAan(int delta) override { asked << QStringLiteral("busy:%1").arg(delta); }
    void WakeIdle() override { asked << QStringLiteral("wake"); }
    QWidget *mainArea() const override { return const_cast<QWidget *>(&area); }
};

} // namespace shelltest
