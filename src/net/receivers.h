#pragma once

// One registry through which the reply dispatch and the numbered requests reach screens.
// A screen registers its receivers when it is created (and may unregister them when it is
// destroyed); the dispatch calls a receiver only when one is registered, which is how "when
// the screen exists" is decided. Each receiver gets the reply text it is handed (or an empty
// text when the row hands over nothing).

#include <QString>

#include <functional>

enum class Receiver {
    // Data-query kinds, handed over while their page is current.
    M6_ShowList,
    K_ParseAgenda,
    K_ParseAndShowCalendarEvents,
    B1_ParseAndShow,
    Q9_FillSubCatCombo,
    F_FillSubCatCombo,
    A7B1_VulCatCombo,
    A4_ParseData,
    B1B_ParseData2,
    L2_ParseAndShowData,
    A7B_ParseAndShow,
    L_ParseAndShowData,
    // A data query of the screen's kind got no reply (or one it cannot read).
    M6_QueryFailed,
    K_QueryFailed,
    B1_QueryFailed,
    A4_QueryFailed,
    B1B_QueryFailed,
    L2_QueryFailed,
    A7B_QueryFailed,
    L_QueryFailed,
    B_QueryFailed, // the main categories, while their page is shown
    // Background HTTP posts, by requester number.
    A3_ShowList,
    D1G_ShowList,
    J3_ShowList,
    B1B_ParseData,
    K2A_ParseData,
    A_ParseData,
    K1_ParseAndShowList,
    // First-channel lookups, by requester number; they read udpreply themselves.
    A_processWordList,
    F_ProcessCitylist,
    Q5_ProcessCityList,
    Z_ProcessCityList,
    A7_ProcessWordlist,
    A7B1_ProcessCitylist,
    // A first-channel lookup got no answer after its attempts and relays.
    A_WordListFailed,
    // Screen flags of the idle pass.
    Y3_ShowNOTGranted,
    G_sHOWmESSAGES,
    A_SetPlaceLabel, // text for the home screen's Label10
    A_ShowData,
    K_ShowData,
    A_GotoAgenda,
    // Effects of numbered-request replies.
    A_SetLan,
    D_HidePromoButton,
    F_Refresh,
    D1A_ShowCredits,
    D1_KloonOpslaan,
    D1B_VerwijderTaal,
    K1_MaakEenNieuwAgendaItem,
    J_ShowData,
    G2A_ShowMessages,
    K2_ToonWaarschuwing, // text: date of the last mailing
    K2_verzendMail,
    L2A3_VerwijderTaal,
    B1B1_ShowViewsAndLikes, // reply 12 stored in viewsandlikes
    Count
};

// Values that numbered requests take from screens.
enum class ScreenField {
    B1B1_anitem_id,             // id of the ad on the detail page
    D1B1_newlan,                // language being added
    J1A_ainterest,              // interest sentence being added
    X3_Edit2,                   // confirmation code typed on X3
    Items_deleteInteresseID,    // interest chosen for removal in a listing block
    Items_subscribeInteresseID, // interest chosen for subscription in a listing block
    Count
};

namespace receivers {

using Handler = std::function<void(const QString &text)>;
using Provider = std::function<QString()>;
using Counter = std::function<int(const QString &text)>;

void Register(Receiver receiver, Handler handler);
void Unregister(Receiver receiver);
bool IsRegistered(Receiver receiver);
// Calls the receiver when one is registered; returns whether it was called.
bool Call(Receiver receiver, const QString &text = QString());
// The screen method the receiver stands for, for logs and docs ("TFrameM6.ShowList").
QString Name(Receiver receiver);

void RegisterField(ScreenField field, Provider provider);
void UnregisterField(ScreenField field);
// The screen's current value; `fallback` when no screen provides it.
QString Field(ScreenField field, const QString &fallback = QString());

// The main window's parser of the team-range reply; returns the number of ranges.
void RegisterTeamItemsParser(Counter parser);
// -1 when no parser is registered.
int ParseTeamItems(const QString &text);

// Drops every registration (tests).
void Clear();

} // namespace receivers
