#pragma once

// The log file: "hh:mm:ss > text" lines, appended from any thread. Log() itself is
// declared in uCommon.h, which includes this header.

#include <QString>

// Replaces the values of secrets (passwords, password digests, device tokens) in a
// payload by "***", for JSON members as well as name=value lines. Log() applies it to
// every line; call it too before a payload is shown anywhere else.
QString MaskSecrets(const QString &text);

// Appends text + "=" + milliseconds since the previous timing entry + " ms".
void LogTime(const QString &text);
// Restarts the timing base (done at the start-up of the shared unit).
void StartLogTiming();

// Deletes the log file, and the second log file shown by the log viewer.
void DeleteLogFile();
void DeleteSecondLogFile();
