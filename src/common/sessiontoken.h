#pragma once

// The session the server opened at the last log in. It names the user in every later message
// that acts for them, so it is kept like a password: in memory and in the keyring, never in the
// settings file, and masked in the log.

#include <QString>

QString SessionToken();
// Keeps the token (and writes it to the keyring when it changed); anything that is not a token
// clears it.
void SetSessionToken(const QString &token);
// The token of the previous run, from the keyring.
void RestoreSessionToken();
