#pragma once

// The numbered requests, one row per number: the builder of its pairs and the handler of its
// reply. Each area keeps its rows in a file of its own (numbered_account.cpp, _profile,
// _items, _team, _community); the request builder (udprequests.cpp) and the reply dispatch
// (replydispatch.cpp) only look a number up here. A new request is one row in its area.

#include "protocol/wire.h"

#include <QJsonObject>
#include <QString>

#include <array>

class IReplyWindow;

namespace numbered {

// One reply of a numbered request as its handler sees it, with the window's actions the
// handlers share.
struct Reply {
    const QJsonObject &o; // the whole reply
    QString w;            // its result code
    int wn = 0;           // the result code as a number (0 when it is none)
    QString a;            // member "a", which many replies use
    IReplyWindow *window = nullptr;

    QString text(const char *key) const;
    // A member read as a whole number; `fallback` when it is none.
    int number(const char *key, int fallback = 0) const;

    void toast(const QString &s, int seconds = 2) const;
    void show(const QString &code, bool forward = true, const QString &returnpage = QString()) const;
    void back(const QString &code) const { show(code, false); }
    // The service could not do it now ("w" -1 or -2).
    void unavailable() const;
    void refreshMyContent() const;
    void saveSettings() const;
};

// Fills the pairs of the request and sets its log text; false when it cannot be built (an
// entry it names does not exist). Session fields and "q" are added by the caller.
using Builder = bool (*)(wire::OrderedJson &o, QString &logText);
using Handler = void (*)(const Reply &r);

struct Row {
    Builder build = nullptr; // none: the request carries "q" alone
    Handler reply = nullptr; // none: its reply changes nothing
};

constexpr int kHighestNumber = 50;
using Table = std::array<Row, kHighestNumber + 1>;

void addAccountRows(Table &t);
void addProfileRows(Table &t);
void addItemRows(Table &t);
void addTeamRows(Table &t);
void addCommunityRows(Table &t);

// The row of request `nr`; nullptr for a number without one.
const Row *rowOf(int nr);

// Shared by the rows of several areas.
QString num(long long value);
QString dbId();     // the user's account id
QString anitemId(); // the ad on the detail page
QString lat10000(); // the search position, for the interest requests
QString long10000();
bool pageIs(const char *code);               // the current page
bool onTipPage();                            // the interest requests come from the tips page G1
void unavailableWhenRefused(const Reply &r); // rows whose reply only says "-1"
// The owner's contact block that both owner-data replies (34, 39) carry; "a" is the address.
void readOwnerContact(const Reply &r);

} // namespace numbered
