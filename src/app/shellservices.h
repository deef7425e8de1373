#pragma once

#include <QString>

// The shell's calls into the other parts of the client (language table, settings, startup
// exchange, requests), gathered in one place. Tests can replace the startup exchange.

#include <functional>
#include <optional>

namespace shellservices {
// UI text n in the current language.
QString Text(int n);
// A caption that may hold "&": the shell's labels and buttons show it as itself.
QString Caption(int n);
// A button caption: the part after the first "-" (language files may prefix button texts).
QString ButtonCaption(int n);
// Id of the UI language in use, for the log.
QString LanguageId();

// Loads the UI language table for the profile's language (forced when the language files must be
// refreshed).
bool LoadUiLanguage();
// Runs the startup exchange synchronously; "ok" on success, empty otherwise.
QString StartupExchange();
void SetStartupExchangeForTest(std::function<QString()> exchange); // empty restores the real one

void SaveAllSettings();

// Numbered requests and data queries the shell sends from its menu and captions.
void SendRequest(int number);
void LoadMainCats();
// The notification check of a start with stored credentials.
void CheckNotifications();
// The location module's fix toggle (flips on every fix), mirrored by the idle pass.
bool GpsFixToggle();

// The server host shown under the logo for development runs, empty when none.
bool StartedWithArguments();
void SetStartedWithArguments(bool on);
} // namespace shellservices

namespace shellservices {
// Whether the platform delivers application lifecycle events (becoming active or inactive,
// entering the background): phones do; on the desktop only the window's own events exist.
bool HasApplicationEventService();
void SetApplicationEventServiceForTest(std::optional<bool> on); // nullopt restores the platform's
} // namespace shellservices

namespace shellservices {
// Ends the program (after the caller saved what must be kept). Tests record the call instead.
void TerminateApplication();
void SetTerminateForTest(std::function<void()> terminate);
} // namespace shellservices

namespace shellservices {
// Texts of questions that name data held by other parts: the interest being removed (questions 4
// and 5) and the recipient and last mail date of a staff mailing (question 13).
QString InterestText();
QString MailingRecipient();
QString LastMailDate();
// The action of the first button of a question whose work belongs to a screen (cloning an ad,
// sending a mailing, uploading an event). Screens register it; false when none is registered.
void RegisterQuestionAction(int nr, std::function<void()> action);
bool RunQuestionAction(int nr);
} // namespace shellservices
