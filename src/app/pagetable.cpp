/*
 * Turns a compact text table of pages into typed rows that tell which calls surround a page's
 * slide, how its return page is kept and where Back leads. Each line of kRaw goes through
 * parseRow, which hands the two call lists to parseCalls and takes the Back text apart. Rows does
 * this once, on first use, and keeps the result; Find looks up those same rows by code, and
 * AsksBeforeBack builds on Find. Nothing alters the rows afterwards, so callers may keep the
 * references and pointers they get.
 */
#include "app/pagetable.h"

#include <QHash>

namespace {

// One page as written in kRaw, before parsing. The Back text reads from left to right: prefixes,
// then the target, then the question mark, so B1B's "empty>@" empties the list and goes to the
// return page. Each code should occur once, because the index in Find keeps only the later of two
// equal codes.
struct RawRow {
    const char *code;
    const char *frameClass;
    const char *before; // calls before the slide-in, in order
    const char *after;  // calls 100 ms after the slide-in
    char returnPage;    // '-' ignored, 'g' if given, 'a' after, 'A' always
    const char *back;   // "-" nothing, a page code, "@" its returnpage, "save>", "empty>", "searchmap>"
                        // prefixes, "save" alone, "ranges", "map"; a trailing "?" asks first
};

// clang-format off
const RawRow kRaw[] = {
    {"A",    "TframeA",    "SetLan PreShowData", "ShowData", '-', "-"},
    {"A3",   "TFrameA3",   "SetLan PreShowData", "ShowData", '-', "A"},
    {"A4",   "TFrameA4",   "SetLan PreShowData", "Reload",   '-', "A"},
    {"A6",   "TFrameA6",   "SetLan ShowData",    "",         '-', "A"},
    {"A7",   "TFrameA7",   "SetLan ShowData",    "",         '-', "A"},
    {"A7A",  "TFrameA7A",  "SetLan PreShowData", "ShowData", '-', "A7"},
    {"A7A1", "TFrameA7A1", "SetLan PreShowData", "ShowData", '-', "A7A"},
    {"A7B",  "TFrameA7B",  "SetLan PreShowData", "ShowData", '-', "A"},
    {"A7B1", "TFrameA7B1", "SetLan PreShowData", "ShowData", '-', "A7B?"},
    {"B",    "TframeB",    "SetLan PreShowData", "ShowData", '-', "searchmap>A"},
    {"B1",   "TframeB1",   "SetLan PreShowData", "ShowData", '-', "B"},
    {"B1B",  "TFrameB1B",  "SetLan PreShowData", "ShowData", 'g', "empty>@"},
    {"B1B1", "TFrameB1B1", "SetLan PreShowData", "SetReloadFlag ShowData", 'g', "@"},
    {"C",    "TFrameC",    "PreShowData ReturnPage SetLan", "ShowData", 'g', "save>@"},
    {"D",    "TFrameD",    "SetLan PreShowData", "ShowData", '-', "ranges"},
    {"D1",   "TFrameD1",   "SetLan PreShowData", "ShowData", '-', "D"},
    {"D1A",  "TFrameD1A",  "SetLan PreShowData", "ShowData", 'g', "@"},
    {"D1B",  "TFrameD1B",  "SetLan PreShowData", "ShowData", '-', "D1"},
    {"D1B1", "TFrameD1B1", "SetLan PreShowData", "ShowData", 'A', "@"},
    {"D1C",  "TFrameD1C",  "SetLan PreShowData", "ShowData", '-', "D1"},
    {"D1D",  "TFrameD1D",  "SetLan PreShowData", "ShowData", '-', "save"},
    {"D1E",  "TFrameD1E",  "SetLan PreShowData", "ShowData", '-', "D1"},
    {"D1F",  "TFrameD1F",  "SetLan PreShowData", "ShowData", '-', "save>D1"},
    {"D1G",  "TFrameD1G",  "SetLan PreShowData", "ShowData", '-', "D1"},
    {"D2",   "TFrameD2",   "SetLan PreShowData", "ShowData", '-', "D"},
    {"F",    "TFrameF",    "SetLan PreShowData", "TriggerUDP ShowData", '-', "save>D1?"},
    {"G",    "TFrameG",    "SetLan PreShowData", "ShowData", '-', "B1B1"},
    {"G1",   "TFrameG1",   "SetLan PreShowData", "ShowData", '-', "G"},
    {"G2",   "TframeG2",   "SetLan PreShowData", "ShowData", 'A', "@"},
    {"G2A",  "TframeG2A",  "SetLan PreShowData", "ShowData", '-', "G2"},
    {"H",    "TFrameH",    "SetLan",             "ShowData", 'a', "@"},
    {"H1",   "TFrameH1",   "SetLan",             "ShowData", 'a', "@"},
    {"J",    "TFrameJ",    "SetLan PreShowData", "ShowData", 'g', "@"},
    {"J1",   "TFrameJ1",   "SetLan PreShowData", "ShowData", '-', "J"},
    {"J1A",  "TFrameJ1A",  "SetLan PreShowData", "ShowData", '-', "J1"},
    {"J2",   "TFrameJ2",   "SetLan PreShowData", "ShowData", '-', "J"},
    {"J3",   "TFrameJ3",   "SetLan",             "ShowData", '-', "J1"},
    {"K",    "TFrameK",    "SetLan PreShowData", "ShowData", '-', "A"},
    {"K1",   "TFrameK1",   "SetLan PreShowData", "ShowData", '-', "D1"},
    {"K1A",  "TFrameK1A",  "SetLan PreShowData", "ShowData", '-', "K1"},
    {"K2",   "TFrameK2",   "SetLan PreShowData", "ShowData", 'a', "@"},
    {"K2A",  "TFrameK2A",  "SetLan PreShowData", "ShowData", '-', "K2"},
    {"K3",   "TFrameK3",   "SetLan PreShowData", "ShowData", '-', "B1B1"},
    {"L",    "TFrameL",    "SetLan PreShowData", "ShowData", '-', "A"},
    {"L1",   "TFrameL1",   "SetLan PreShowData", "SetReloadFlag ShowData", 'g', "@"},
    {"L2",   "TFrameL2",   "SetLan PreShowData", "ShowData", '-', "A"},
    {"L2A",  "TFrameL2A",  "SetLan PreShowData", "ShowData", '-', "L2"},
    {"L2A1", "TFrameL2A1", "SetLan PreShowData", "ShowData", 'a', "@?"},
    {"L2A2", "TFrameL2A2", "SetLan PreShowData", "ShowData", '-', "L2A"},
    {"L2A3", "TFrameL2A3", "SetLan PreShowData", "ShowData", '-', "L2A"},
    {"M12",  "TFrameM12",  "SetLan",             "ShowData", '-', "A"},
    {"M2A1", "TFrameM2A1", "SetLan PreShowData", "ShowData", 'a', "save>@"},
    {"M2A2", "TFrameM2A2", "SetLan PreShowData", "ShowData", 'a', "save>@"},
    {"M4",   "TFrameM4",   "SetLan",             "ShowData", '-', "A"},
    {"M4A",  "TFrameM4A",  "SetLan PreShowData", "ShowData", '-', "M4"},
    {"M6",   "TFrameM6",   "SetLan PreShowData", "ShowData", '-', "A"},
    {"P",    "TFrameP",    "SetLan PreShowData", "ShowData", '-', "D1?"},
    {"P1",   "TFrameP1",   "SetLan PreShowData", "ShowData", '-', "save>P"},
    {"P2",   "TFrameP2",   "SetLan PreShowData", "ShowData", '-', "save>P"},
    {"P3",   "TFrameP3",   "SetLan PreShowData", "ShowData", '-', "save>P"},
    {"P12",  "TFrameP12",  "SetLan ReturnPage PreShowData", "ShowData", 'g', "@?"},
    {"Q0",   "TFrameQ0",   "SetLan",             "ShowData", '-', "D"},
    {"Q1",   "TFrameQ1",   "SetLan PreShowData", "",         '-', "save>Q0"},
    {"Q2",   "TFrameQ2",   "SetLan PreShowData", "",         '-', "save>Q1"},
    {"Q3",   "TFrameQ3",   "SetLan PreShowData", "",         '-', "save>Q4"},
    {"Q4",   "TFrameQ4",   "SetLan PreShowData", "",         '-', "save>Q5"},
    {"Q5",   "TFrameQ5",   "SetLan PreShowData", "",         '-', "save>Q2"},
    {"Q6",   "TFrameQ6",   "SetLan PreShowData", "",         '-', "save>Q3"},
    {"Q6A",  "TFrameQ6A",  "SetLan PreShowData", "",         '-', "save>Q6"},
    {"Q7",   "TFrameQ7",   "SetLan PreShowData", "",         '-', "save>Q6A"},
    {"Q8",   "TFrameQ8",   "SetLan PreShowData", "",         '-', "save>Q7"},
    {"Q9",   "TFrameQ9",   "SetLan PreShowData", "",         '-', "save>Q8"},
    {"Q10",  "TFrameQ10",  "SetLan PreShowData", "",         '-', "save>Q9"},
    {"Q11",  "TFrameQ11",  "SetLan PreShowData", "",         '-', "save>Q10"},
    {"Q12",  "TFrameQ12",  "SetLan PreShowData", "",         '-', "save>Q11"},
    {"W2",   "TFrameW2",   "initFrame SetLan ReturnPage ShowDataPre", "ShowData", 'a', "@"},
    {"WX2",  "",           "",                   "",         '-', "map"},
    {"X",    "TFrameX",    "SetLan",             "ShowData", '-', "A"},
    {"X1",   "TFrameX1",   "SetLan",             "ShowData", '-', "X"},
    {"X2",   "TFrameX2",   "SetLan",             "ShowData", '-', "X"},
    {"X3",   "TFrameX3",   "SetLan",             "ShowData", '-', "X"},
    {"Y",    "TFrameY",    "SetLan ShowData",    "ShowData", '-', "A"},
    {"Y1",   "TFrameY1",   "SetLan ShowData",    "ShowData", 'a', "@"},
    {"Y2",   "TFrameY2",   "SetLan ShowData",    "ShowData", 'a', "@"},
    {"Y3",   "TFrameY3",   "SetLan ShowData",    "ShowData", 'a', "@"},
    {"Z",    "TframeZ",    "SetLan",             "ShowData", '-', "A"},
};
// clang-format on

QList<PageCall> parseCalls(const char *text)
{
    // Every call name used in kRaw needs an entry here: value() below answers an unknown name with
    // the enumerator of value zero, which is initFrame. The text "ReturnPage" stands for
    // StoreReturnPage, the one name that differs from its enumerator.
    static const QHash<QString, PageCall> names{
        {"initFrame", PageCall::initFrame},        {"SetLan", PageCall::SetLan},
        {"PreShowData", PageCall::PreShowData},    {"ShowData", PageCall::ShowData},
        {"ShowDataPre", PageCall::ShowDataPre},    {"Reload", PageCall::Reload},
        {"TriggerUDP", PageCall::TriggerUDP},      {"SetReloadFlag", PageCall::SetReloadFlag},
        {"ReturnPage", PageCall::StoreReturnPage},
    };
    QList<PageCall> calls;
    // Splitting keeps the order of the text, which is the order of the calls. Skipping empty parts
    // matters for rows such as A6, whose after text is empty: otherwise the split would give one
    // empty name, and that would turn into an initFrame call.
    for (const QString &name : QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts))
        calls.append(names.value(name));
    return calls;
}

// Works on the Back text from the outside in: first the question mark at the end, then the
// prefixes at the front, and what is left is the target. For F, "save>D1?" sets asksFirst and
// becomes "save>D1", then sets saveBeforeBack and becomes "D1", which ends as ToPage with
// backTarget "D1".
PageRow parseRow(const RawRow &raw)
{
    PageRow row;
    row.code = QString::fromLatin1(raw.code);
    row.frameClass = QString::fromLatin1(raw.frameClass);
    row.before = parseCalls(raw.before);
    row.after = parseCalls(raw.after);
    // The dash and any letter without a case of its own end up as Ignored. The letters are
    // case-sensitive: 'a' is After, while 'A' is Always.
    switch (raw.returnPage) {
    case 'g': row.returnPage = ReturnPageRule::IfGiven; break;
    case 'a': row.returnPage = ReturnPageRule::After; break;
    case 'A': row.returnPage = ReturnPageRule::Always; break;
    default: row.returnPage = ReturnPageRule::Ignored;
    }
    QString back = QString::fromLatin1(raw.back);
    // The mark has to go before the comparisons below, which need the bare target. With it still
    // there, P12's "@?" would not equal "@" and would be taken for a page code.
    if (back.endsWith('?')) {
        row.asksFirst = true;
        back.chop(1);
    }
    // Cuts the prefix off the front of back and tells whether it was there; without a match, back
    // stays as it was. It changes the captured string, so each call sees what the previous one
    // left.
    auto takePrefix = [&back](const char *prefix) {
        if (!back.startsWith(QLatin1String(prefix)))
            return false;
        back.remove(0, int(qstrlen(prefix)));
        return true;
    };
    // The prefixes are tried once each in this order, so a row that combines them must write save,
    // empty, searchmap in that order. The ">" is part of the prefix, which keeps D1D's plain
    // "save" whole for the SaveOnly comparison below.
    row.saveBeforeBack = takePrefix("save>");
    row.emptyListBeforeBack = takePrefix("empty>");
    row.searchMapBeforeBack = takePrefix("searchmap>");
    if (back == "-")
        row.back = BackRule::Nothing;
    else if (back == "@")
        row.back = BackRule::ToReturnPage;
    else if (back == "save")
        row.back = BackRule::SaveOnly;
    else if (back == "ranges")
        row.back = BackRule::ByRanges;
    else if (back == "map")
        row.back = BackRule::LeaveMap;
    else {
        // Whatever is not one of the special words counts as a page code, and it is not looked up
        // here. A new special word therefore needs its own branch above, or it becomes a
        // backTarget.
        row.back = BackRule::ToPage;
        row.backTarget = back;
    }
    return row;
}

} // namespace

namespace pagetable {
// The rows stand in the order of kRaw.
const QList<PageRow> &Rows()
{
    // The lambda runs on the first call only. Building inside the function also makes the table
    // ready for a caller that runs during static initialisation.
    static const QList<PageRow> rows = [] {
        QList<PageRow> list;
        for (const RawRow &raw : kRaw)
            list.append(parseRow(raw));
        return list;
    }();
    return rows;
}

// The pointer leads into the list held by Rows, so it stays valid while the program runs and the
// caller must not delete it. The match is exact and case-sensitive.
const PageRow *Find(const QString &code)
{
    // Maps each code to its position in Rows, so a lookup need not walk the table. The positions
    // stay right because the list never changes once built.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < Rows().size(); ++i)
            h.insert(Rows()[i].code, i);
        return h;
    }();
    const auto it = index.find(code);
    return it == index.end() ? nullptr : &Rows()[*it];
}

// Lists the codes in table order, not sorted, and includes WX2, whose frameClass is empty.
QStringList Codes()
{
    QStringList codes;
    for (const PageRow &row : Rows())
        codes.append(row.code);
    return codes;
}

// A code without a row gives false, the same answer as a page that does not ask. P12 with "@?"
// gives true, P1 with "save>P" false.
bool AsksBeforeBack(const QString &code)
{
    const PageRow *row = Find(code);
    return row && row->asksFirst;
}
} // namespace pagetable
