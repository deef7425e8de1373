#pragma once

#include <QString>
#include <QWidget>

class IShell;

// Base of every screen. The main window creates a screen the first time its page is shown, keeps
// it for the whole run and drives it through these calls; which of them run on a page change is
// decided by the main window's page table. A screen overrides what it needs; the rest do nothing.
// It reaches the window through the shell it was created with, and through nothing else.
class TPageFrame : public QWidget {
    Q_OBJECT
public:
    explicit TPageFrame(IShell &shell, QWidget *owner = nullptr);

    // The window this screen is shown in.
    IShell &shell() const { return *m_shell; }

    // The page Back leads to from this screen, where the page table says the screen keeps one.
    QString returnpage;

    virtual void initFrame() {}            // once, right after creation (every show on "W2")
    virtual void SetLan() {}               // captions from the UI language table
    virtual void PreShowData() {}          // reset before the slide-in
    virtual void ShowData() {}             // load and show after the slide-in
    virtual void ShowDataPre() {}          // "W2": its own early show step
    virtual void Reload() {}               // "A4": after the slide-in instead of ShowData
    virtual void TriggerUDP() {}           // "F": after the slide-in, before ShowData
    virtual void SetReloadFlag() {}        // detail pages: force a reload in the coming ShowData
    virtual void Savedata() {}             // editors: Back saves before leaving
    virtual void EmptyResultList() {}      // results list: emptied when Back leaves it
    virtual void LeavePage() {}            // whenever the screen slides out (consent and profile saving)
    virtual void HideSearchComponents() {} // home screen: close its search pop-ups

    // The variant of the help text, for screens with more than one ("1"/"2" for the result list
    // modes, "RX"/"TX" for interests and tips, the piece number on the piece editors, "edit" on the
    // photo editor while editing). Empty: the screen's first variant.
    virtual QString HelpMode() const { return {}; }

    // True for the stand-in of a screen that is not built yet.
    virtual bool IsPlaceholder() const { return false; }

private:
    IShell *m_shell;
};

// Stand-in for a screen that is not built yet: names the page and says so.
class TPlaceholderFrame : public TPageFrame {
    Q_OBJECT
public:
    TPlaceholderFrame(IShell &shell, const QString &code, const QString &frameClass, QWidget *owner = nullptr);
    bool IsPlaceholder() const override { return true; }
    void SetLan() override;

private:
    QString m_code;
    class QLabel *m_title;
    class QLabel *m_note;
    class QLabel *m_icon;
};
