/*
 * Finds the builder and handler of a request by its number, in one table that the areas fill
 * together. The rest are helpers for those rows: Reply reads members of the answer and passes
 * actions to the window, doing nothing when there is none, and the free functions turn session
 * globals into text for the pairs. They read the globals at the moment of the call, so the result
 * follows the current page, profile and search position.
 */
#include "net/numberedrows.h"

#include "common/uCommon.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/requestglobals.h"
#include "net/udprequests.h"
#include "protocol/jsonmembers.h"

namespace numbered {

const Row *rowOf(int nr)
{
    // Built once, on the first call, so the returned pointers stay valid while the program runs.
    // If two areas set the same number, the later call here wins.
    static const Table table = [] {
        Table t{};
        addAccountRows(t);
        addProfileRows(t);
        addItemRows(t);
        addTeamRows(t);
        addCommunityRows(t);
        return t;
    }();
    if (nr < 0 || nr > kHighestNumber)
        return nullptr;
    const Row &row = table[size_t(nr)];
    // One member is enough for a row to count, as with 7, which has only a builder, so callers
    // must check the member they use.
    return row.build || row.reply ? &row : nullptr;
}

QString Reply::text(const char *key) const { return jsonmember::Text(o, key); }

int Reply::number(const char *key, int fallback) const { return jsonmember::IntOfText(text(key), fallback); }

void Reply::toast(const QString &s, int seconds) const
{
    if (window)
        window->Toast(s, seconds);
}

void Reply::show(const QString &code, bool forward, const QString &returnpage) const
{
    if (window)
        window->ShowPage(code, forward, returnpage);
}

void Reply::unavailable() const { toast(QStringLiteral("Function temporary unavailable, please try later"), 2); }

void Reply::refreshMyContent() const
{
    if (window)
        window->SetMyContentRefresh();
}

void Reply::saveSettings() const
{
    if (window)
        window->SaveSettings();
}

QString num(long long value) { return QString::number(value); }

QString dbId() { return num(profile.db_id); }

QString anitemId() { return receivers::Field(ScreenField::B1B1_anitem_id, QStringLiteral("0")); }

QString lat10000() { return udprequests::Times10000(searchfor.lat); }

QString long10000() { return udprequests::Times10000(searchfor.long_); }

bool pageIs(const char *code) { return currentpage == QLatin1String(code); }

bool onTipPage() { return currentpage == QLatin1String("G1"); }

void unavailableWhenRefused(const Reply &r)
{
    if (r.w == QLatin1String("-1"))
        r.unavailable();
}

void readOwnerContact(const Reply &r)
{
    ownerdata.email = r.a;
    ownerdata.displayname = r.text("b");
    ownerdata.city = r.text("c");
    ownerdata.postcode = r.text("d");
}

} // namespace numbered
