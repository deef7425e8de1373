#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The page table: every page code, its screen class, the calls made around the slide, how the
// return page given to ShowPage is stored, and where Back leads.

enum class PageCall {
    initFrame,
    SetLan,
    PreShowData,
    ShowData,
    ShowDataPre,
    Reload,
    TriggerUDP,
    SetReloadFlag,
    StoreReturnPage, // store a non-empty return page at this point of the before-slide calls
};

enum class ReturnPageRule {
    Ignored, // the argument is not used
    IfGiven, // stored before SetLan when non-empty
    After,   // stored after the before-slide calls when non-empty
    Always,  // stored before SetLan, even when empty
};

enum class BackRule {
    Nothing,      // Back does nothing ("A")
    ToPage,       // Back goes to backTarget
    ToReturnPage, // Back goes to the screen's returnpage (empty means "A")
    SaveOnly,     // Savedata only; the screen leaves by itself
    ByRanges,     // the advertiser's list: the range list from 51 entries on, else home
    LeaveMap,     // the map panel closes
};

struct PageRow {
    QString code;
    QString frameClass;
    QList<PageCall> before;
    QList<PageCall> after;
    ReturnPageRule returnPage = ReturnPageRule::Ignored;
    BackRule back = BackRule::Nothing;
    QString backTarget;
    bool saveBeforeBack = false;      // Savedata (or the screen's own save) runs first
    bool emptyListBeforeBack = false; // the result list is emptied first
    bool searchMapBeforeBack = false; // the map goes back to the search use first
    bool asksFirst = false;           // question 6 while unsaved changes exist
};

namespace pagetable {
const QList<PageRow> &Rows();
// The row of a code, or nullptr for a code no row defines.
const PageRow *Find(const QString &code);
QStringList Codes();
// The pages whose Back asks question 6 while unsaved changes exist.
bool AsksBeforeBack(const QString &code);
} // namespace pagetable
