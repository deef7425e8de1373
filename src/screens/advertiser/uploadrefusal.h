#pragma once

// What the ad editors say when the server refuses an upload of an ad. Every ad form's refusal
// names the first field the server did not take ("0 PHONE"); the editors show which field that
// is in the user's language, in the words the editors use for it.

#include <QString>

namespace uploadrefusal {

// The field a refusal names ("0 PHONE" gives "PHONE"); empty for any other reply.
QString RefusedField(const QString &reply);
// The caption of a form field as the editors show it ("Phone number"); empty for a field the
// user does not edit (the ad's id and owner: the ad is not the user's to change).
QString FieldCaption(const QString &field);
// "The server did not accept this field: Phone number" for a refusal that names a field the user
// edits; empty otherwise.
QString FieldText(const QString &reply);

} // namespace uploadrefusal
