#include "app/helptexts.h"
#include "app/shellservices.h"

#include <QStringList>

namespace {

// Each paragraph is "heading | body". A piece is "-" (empty) or parts joined by "+": tN is UI text
// N, eN UI text N with its caption escape, 'x' a literal, NL a line break, WEB the web address.
struct HelpEntry {
    const char *code;
    const char *mode;
    const char *paragraphs[17];
};

// clang-format off
const HelpEntry kHelp[] = {
    {"A", "", {"t360|t361", "t362|t365", "t364|t363", "t370|t369", "t40|t366", "t291|t745",
               "t693+': '+t707|t746", "t134|t747", "t430|-", "t313|t368", "t815|t816+NL+WEB"}},
    {"A3", "", {"e427|t376", "t377|t378", "t300|t379"}},
    {"A4", "", {"e693|t817", "-|t818"}},
    {"A7", "", {"e134|t785", "-|t786"}},
    {"A7B", "", {"e134|t706", "t750|t749"}},
    {"B1B", "1", {"t380|t381", "t382|t383+NL+t384"}},
    {"B1B", "2", {"t867|t870"}},
    {"B1B1", "", {"t147|t449", "t148|t450", "t149|t451", "t150|t452", "t139|t453", "t447|t448"}},
    {"D", "", {"t476|t455", "t194|t456", "-|t829", "t124|t464"}},
    {"D1D", "", {"t803|t804", "t805|t806", "-|t807"}},
    {"D1E", "", {"e313|t499", "t300|t500"}},
    {"F", "", {"t228|t270", "t229|t272", "t234|t393", "t237|t277", "-|t696", "t235|t695", "-|t875"}},
    {"G", "", {"t211|t556", "t315|t557", "t358|t559", "t213|t560"}},
    {"J", "RX", {"t323|t561", "t124|t562"}},
    {"J", "TX", {"t313|t563", "t124|t564", "t811|t812", "t808|t809", "t794|t793"}},
    {"J1A", "RX", {"t332|t561", "-|t561", "t124|t700"}},
    {"J1A", "TX", {"t697|t698", "-|t699"}},
    {"J3", "", {"-|t827"}},
    {"K", "", {"t701|t702", "-|t847", "t703|t704"}},
    {"L", "", {"t724|t787", "-|t788"}},
    {"L2A1", "", {"t724|t743", "-|t744", "t792|t791"}},
    {"P2", "1", {"t592|t819"}},
    {"P2", "2", {"t591|t264"}},
    {"P2", "11", {"t589|t820"}},
    {"P2", "12", {"t589|t820"}},
    {"P2", "13", {"t589|t820"}},
    {"P3", "1", {"t147|t265"}},
    {"P3", "2", {"t148|t821"}},
    {"P3", "3", {"t149|t267"}},
    {"P3", "4", {"t390|t822"}},
    {"P3", "5", {"t714|t824"}},
    {"P3", "6", {"t598|t823"}},
    {"P3", "7", {"t825|t826"}},
    {"P12", "edit", {"t860|t862"}},
    {"Z", "", {"t15|t658", "t374|t659", "t392|t393+' '+t661", "t394|t395+' '+t661", "t694|t660", "-|t662",
               "t873|t874", "t31|t671+' '+t160", "t669|t670", "t344|-", "t419|t663", "t150|t664",
               "t665|t666", "-|t668", "t420|t667", "t601|t672+' '+t605", "'---------------------- '|' '"}},
};
// clang-format on

// A variant that has no own paragraphs falls back to the page's first one only where the page has
// a default (an empty mode); pages that show help only in one mode (P2, P3, P12) show none else.
QString expandPiece(const QString &piece)
{
    if (piece == QLatin1String("-"))
        return {};
    QString out;
    for (const QString &part : piece.split('+')) {
        if (part == QLatin1String("NL"))
            out += '\n';
        else if (part == QLatin1String("WEB"))
            out += helptexts::ServiceWebAddress();
        else if (part.startsWith('\'') && part.endsWith('\'') && part.size() >= 2)
            out += part.mid(1, part.size() - 2);
        else if (part.startsWith('t'))
            out += shellservices::Text(part.mid(1).toInt());
        else if (part.startsWith('e'))
            out += shellservices::Caption(part.mid(1).toInt());
    }
    return out;
}

const HelpEntry *findEntry(const QString &code, const QString &mode)
{
    const HelpEntry *firstOfPage = nullptr;
    for (const HelpEntry &e : kHelp) {
        if (code != QLatin1String(e.code))
            continue;
        if (mode == QLatin1String(e.mode))
            return &e;
        if (!firstOfPage)
            firstOfPage = &e;
    }
    // Without a mode the page's first variant is shown (the ordinary search, the interests).
    const bool pieceOrEditMode = code == "P2" || code == "P3" || code == "P12";
    return mode.isEmpty() && !pieceOrEditMode ? firstOfPage : nullptr;
}

} // namespace

namespace helptexts {

QString ServiceWebAddress() { return QStringLiteral("https://www.ormsvale.example"); }

QList<Paragraph> Paragraphs(const QString &code, const QString &mode)
{
    QList<Paragraph> list;
    const HelpEntry *e = findEntry(code, mode);
    if (!e)
        return list;
    for (const char *raw : e->paragraphs) {
        if (!raw)
            break;
        const QString text = QString::fromLatin1(raw);
        const int bar = text.indexOf('|');
        list.append({expandPiece(text.left(bar)), expandPiece(text.mid(bar + 1))});
    }
    return list;
}

QStringList Variants()
{
    QStringList names;
    for (const HelpEntry &e : kHelp)
        names.append(*e.mode ? QStringLiteral("%1/%2").arg(e.code, e.mode) : QString::fromLatin1(e.code));
    return names;
}

} // namespace helptexts
