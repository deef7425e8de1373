#pragma once

#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>

namespace wire {
class OrderedJson;
}

namespace ormsvale::server {

struct ServerContext;

inline constexpr int kHighestRequest = 50;

// A numbered request's handler adds its reply pairs after "z", always including "w".
using NumberedHandler = void (*)(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply);
using NumberedTable = std::array<NumberedHandler, kHighestRequest + 1>;

// The handlers by request number; a number without one is answered "w":"-1" (not available).
const NumberedTable &numberedHandlers();

// The reply JSON to one unscrambled request text, or nothing for text that is not a request
// (not a JSON object, no "q" from 1 to 50).
std::optional<QString> answerNumberedRequest(ServerContext &context, const QString &requestText);

// The answer to a request as it came over channel 2 or the relay (the scrambled text): a retry
// of a request answered within the last minute gets the same answer without acting again.
std::optional<QString> answerScrambledRequest(ServerContext &context, const QString &scrambled);

// Reads a request value sent as a JSON string (or, leniently, as a number).
QString requestText(const QJsonObject &request, const char *key);

// Groups of handlers, one file each.
void registerAccountRequests(NumberedTable &table);   // requests_account.cpp: 1
void registerProfileRequests(NumberedTable &table);   // requests_profile.cpp: 2-4, 26, 30, 36, 42, 44, 46
void registerItemRequests(NumberedTable &table);      // requests_items.cpp: ads
void registerCommunityRequests(NumberedTable &table); // requests_community.cpp: interests, small ads, stories

} // namespace ormsvale::server
