/*
 * Maps each enum value to one callback slot, so that network code reaches a screen without knowing
 * its class. Screens store a handler, provider or parser, which is looked up at the moment of use;
 * an empty std::function means nobody is there, and the caller then gets false, a fallback or -1.
 * Registering again replaces the former callback. Nothing locks the slots, so they belong to one
 * thread.
 */
#include "net/receivers.h"

#include <array>

namespace receivers {
namespace {

struct Registry {
    std::array<Handler, static_cast<size_t>(Receiver::Count)> handlers;
    std::array<Provider, static_cast<size_t>(ScreenField::Count)> providers;
    Counter teamItems;
};

Registry &registry()
{
    // Built on first use, so a registration made while other static objects are being set up finds
    // it ready.
    static Registry instance;
    return instance;
}

// Count is a size, not a slot: passing it would index one past the end of the arrays.
size_t slot(Receiver receiver) { return static_cast<size_t>(receiver); }
size_t slot(ScreenField field) { return static_cast<size_t>(field); }

// Indexed by the enum value, so the order must be that of Receiver. The assertion below checks the
// length only: two swapped names would compile, and Name would report the wrong method.
const char *const kNames[] = {
    "TFrameM6.ShowList",
    "TFrameK.ParseAgenda",
    "TFrameK.ParseAndShowCalendarEvents",
    "TframeB1.ParseAndShow",
    "TFrameQ9.FillSubCatCombo",
    "TFrameF.FillSubCatCombo",
    "TFrameA7B1.VulCatCombo",
    "TFrameA4.ParseData",
    "TFrameB1B.ParseData2",
    "TFrameL2.ParseAndShowData",
    "TFrameA7B.ParseAndShow",
    "TFrameL.ParseAndShowData",
    "TFrameM6.QueryFailed",
    "TFrameK.QueryFailed",
    "TframeB1.QueryFailed",
    "TFrameA4.QueryFailed",
    "TFrameB1B.QueryFailed",
    "TFrameL2.QueryFailed",
    "TFrameA7B.QueryFailed",
    "TFrameL.QueryFailed",
    "TframeB.QueryFailed",
    "TFrameA3.ShowList",
    "TFrameD1G.ShowList",
    "TFrameJ3.ShowList",
    "TFrameB1B.ParseData",
    "TFrameK2A.ParseData",
    "TframeA.ParseData",
    "TFrameK1.ParseAndShowList",
    "TframeA.processWordList",
    "TFrameF.ProcessCitylist",
    "TFrameQ5.ProcessCityList",
    "TframeZ.ProcessCityList",
    "TFrameA7.ProcessWordlist",
    "TFrameA7B1.ProcessCitylist",
    "TframeA.WordListFailed",
    "TFrameY3.ShowNOTGranted",
    "TFrameG.sHOWmESSAGES",
    "TframeA.Label10",
    "TframeA.ShowData",
    "TFrameK.ShowData",
    "TframeA.GotoAgenda",
    "TframeA.SetLan",
    "TFrameD.imgBtn1",
    "TFrameF.Refresh",
    "TFrameD1A.ShowCredits",
    "TFrameD1.KloonOpslaan",
    "TFrameD1B.VerwijderTaal",
    "TFrameK1.MaakEenNieuwAgendaItem",
    "TFrameJ.ShowData",
    "TframeG2A.ShowMessages",
    "TFrameK2.ToonWaarschuwing",
    "TFrameK2.verzendMail",
    "TFrameL2A3.VerwijderTaal",
    "TFrameB1B1.ShowViewsAndLikes",
};
static_assert(std::size(kNames) == static_cast<size_t>(Receiver::Count), "one name per receiver");

} // namespace

void Register(Receiver receiver, Handler handler) { registry().handlers[slot(receiver)] = std::move(handler); }

void Unregister(Receiver receiver) { registry().handlers[slot(receiver)] = nullptr; }

bool IsRegistered(Receiver receiver) { return static_cast<bool>(registry().handlers[slot(receiver)]); }

bool Call(Receiver receiver, const QString &text)
{
    // A copy, so a receiver that unregisters itself does not pull the function from under us.
    const Handler handler = registry().handlers[slot(receiver)];
    if (!handler)
        return false;
    handler(text);
    return true;
}

QString Name(Receiver receiver) { return QString::fromLatin1(kNames[slot(receiver)]); }

void RegisterField(ScreenField field, Provider provider) { registry().providers[slot(field)] = std::move(provider); }

void UnregisterField(ScreenField field) { registry().providers[slot(field)] = nullptr; }

QString Field(ScreenField field, const QString &fallback)
{
    // The fallback stands in for a missing provider only; an empty string from a registered
    // provider is returned as it is.
    const Provider &provider = registry().providers[slot(field)];
    return provider ? provider() : fallback;
}

void RegisterTeamItemsParser(Counter parser) { registry().teamItems = std::move(parser); }

int ParseTeamItems(const QString &text)
{
    // Copied for the same reason as in Call. The -1 keeps a missing parser apart from one that
    // found 0 ranges.
    const Counter parser = registry().teamItems;
    return parser ? parser(text) : -1;
}

void Clear()
{
    Registry &r = registry();
    r.handlers.fill(nullptr);
    r.providers.fill(nullptr);
    r.teamItems = nullptr;
}

} // namespace receivers
