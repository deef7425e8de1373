#pragma once

// The idle dispatch: hands the results of background exchanges to their screens on the
// user-interface thread, and applies the replies of numbered requests.

#include <QJsonObject>
#include <QString>

// What the dispatch needs of the main window. The main window implements it; tests use a
// fake that records the calls.
class IReplyWindow {
public:
    virtual ~IReplyWindow() = default;
    virtual void Toast(const QString &s, int tijdsec) = 0;
    virtual void ShowPage(const QString &code, bool toleft, const QString &returnpage) = 0;
    virtual void showQPanel(int nr) = 0;
    // Starts the timer that restarts the startup exchange.
    virtual void StartRestartTimer() = 0;
    // Copies the location module's fix toggle into the window's gpstoggle.
    virtual void MirrorGpsToggle() = 0;

    // Shell state that the idle pass and the replies read or change.
    virtual bool TakeRestartRequest() = 0;  // returns restartrequest and clears it
    virtual bool TakeGpsNotGranted() = 0;   // returns gpsnotgranted and clears it
    virtual void SetMyContentRefresh() = 0; // mycontent_refresh := true
    virtual void SetMyContentRanges(int count) = 0;
    virtual void ClearUnsavedChanges() = 0;
    virtual void SaveSettings() = 0;
};

class TReplyDispatch {
public:
    void setWindow(IReplyWindow *window) { m_window = window; }
    IReplyWindow *window() const { return m_window; }

    // The work of one acting idle call (the main window counts its idle calls and calls this on
    // every second one).
    void IdlePass();
    // Applies one reply text of a numbered request.
    void HandleReply(const QString &s);

    // The last reply object applied.
    QJsonObject ljsonrx;

    // Back to the start state (tests).
    void reset();

private:
    void screenFlags();
    void httpReply();
    void numberedReply();
    void lookupReply();
    void applyReply(int z, const QString &w);
    void toast(const QString &s, int seconds = 2);
    void show(const QString &code, bool forward = true, const QString &returnpage = QString());

    IReplyWindow *m_window = nullptr;
};

// The one dispatch of the program.
TReplyDispatch &replyDispatch();

// A newer build label than ours (dotted numbers compared part by part).
bool IsNewerVersion(const QString &candidate, const QString &ours);
