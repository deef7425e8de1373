#pragma once

// What a screen may ask of the window that hosts it: show another page, a toast, the error
// banner or a question, wake the idle pass, count busy work, close the side menu, the area the
// screens are shown in, and sizes by the display scale. The main window implements it and hands
// it to every screen it creates (TPageFrame::shell()), so screens never include the main window.
// Tests that build a screen without the main window hand a small fake.

#include "common/uCommon.h"

#include <QString>

class QWidget;

class IShell {
public:
    virtual ~IShell() = default;

    // --- navigation
    // Slides to the page `NEWstatus`; `returnpage` is where Back leads from it, where the page
    // keeps one. A request while a slide runs is dropped.
    virtual void ShowPage(QString NEWstatus, bool toleft = true, const QString &returnpage = QString()) = 0;
    virtual bool MenuShown() const = 0;
    virtual void HideMenu() = 0;

    // --- feedback
    // A short message over the page for `tijdsec` seconds (0: until tapped).
    virtual void Toast(const QString &s, int tijdsec = 2) = 0;
    // Switches one kind of the red banner under the page on or off.
    virtual void ShowError(TErrorKind anerror, bool onoff, const QString &amessage = QString()) = 0;
    // Question `nr` with its buttons; the answer is acted on by the shell.
    virtual void showQPanel(int nr) = 0;
    // The busy indicator's count: +1 when work starts, -1 when it ends, 0 clears it.
    virtual void AniAan(int waarde) = 0;

    // --- pictures on the server. Save_Picture sends the prepared file of picture `welke` and
    // stores the name the server gives it where that number's picture is kept: 0 done, 2 failed
    // or refused. Delete_Picture asks the server to drop the picture named `atext`: 0 sent, 1
    // failed. Both block their caller (not the window) for the exchange.
    virtual int Save_Picture(int item_id, int welke, const QString &atext);
    virtual int Delete_Picture(int item_id, int welke, const QString &atext);
    // --- the idle pass that hands results of background work to the screens
    virtual void WakeIdle() = 0;

    // --- where screens are shown, and their scale
    virtual QWidget *mainArea() const = 0;
    // The display scale for the window's present size. The stored `uiscale` follows a resize
    // only after the screens were resized, so a screen laying itself out asks here.
    virtual double WindowScale() const;

    // Design sizes times `uiscale` (fonts in pixels, heights).
    void setLabelFontSize(double size, QWidget *alabel) const;
    void setButtonFontSize(double size, double aheight, QWidget *abutton) const;
    void setRectSize(double aheight, QWidget *arect) const;
    void setSearchEditSize(double aheight, double afontsize, QWidget *aSearchEdit) const;
};
