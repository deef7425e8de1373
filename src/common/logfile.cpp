// The client's log: one line per entry, written from any thread.

#include "common/logfile.h"
#include "common/uCommon.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <mutex>

namespace {

// Serialises every access to the log file, so entries from several threads never mix
// within a line.
std::mutex &logMutex()
{
    static std::mutex m;
    return m;
}

QElapsedTimer &timingBase()
{
    static QElapsedTimer timer;
    return timer;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The log stays open between lines (opening it for every line was a large part of the start-up
// time); it is opened again when the path changes or the file was removed meanwhile. Callers hold
// logMutex().
QFile &openLog()
{
    static QFile file;
    return file;
}

void closeLog() { openLog().close(); }

void appendLine(const QString &path, const QByteArray &line)
{
    if (path.isEmpty())
        return;
    QFile &file = openLog();
    if (file.isOpen() && (file.fileName() != path || !QFileInfo::exists(path)))
        file.close();
    if (!file.isOpen()) {
        file.setFileName(path);
        // Unbuffered: every line is in the file once Log() returns.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, kOwnerOnly))
            return; // the log never reports its own failures
    }
    file.write(line);
}

// The two patterns that find the value of one key: a JSON member ("key": "value" or "key": 123)
// and a name=value line or form field. Built once per key: compiling them for every line cost
// more than everything else a log line does.
struct KeyPatterns {
    QRegularExpression json;
    QRegularExpression form;
};

KeyPatterns makePatterns(const QString &key)
{
    const QString escaped = QRegularExpression::escape(key);
    return {QRegularExpression(QStringLiteral("(\"%1\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\s]+)").arg(escaped)),
            QRegularExpression(QStringLiteral("((?:^|[\\r\\n&?])%1=)[^\\r\\n&]*").arg(escaped))};
}

// Copies share the compiled patterns.
KeyPatterns patternsFor(const QString &key)
{
    static const QHash<QString, KeyPatterns> patterns = [] {
        QHash<QString, KeyPatterns> all;
        for (const char *key : {"password", "newpassword", "passwordmd5", "devicetoken", "serverdevtoken", "fcm_token",
                                "sid", "p", "f", "b", "n"})
            all.insert(QLatin1String(key), makePatterns(QLatin1String(key)));
        return all;
    }();
    const auto found = patterns.constFind(key);
    return found != patterns.constEnd() ? *found : makePatterns(key);
}

QString maskKey(QString text, const QString &key)
{
    // Both patterns need the key itself.
    if (!text.contains(key))
        return text;
    const KeyPatterns p = patternsFor(key);
    text.replace(p.json, QStringLiteral("\\1\"***\""));
    text.replace(p.form, QStringLiteral("\\1***"));
    return text;
}

// Number of the numbered request ("q") or of the reply ("z") a JSON text carries; 0 none.
int messageNumber(const QString &text, char member)
{
    static const QRegularExpression q(QStringLiteral("\"q\"\\s*:\\s*\"?(\\d+)"));
    static const QRegularExpression z(QStringLiteral("\"z\"\\s*:\\s*\"?(\\d+)"));
    const QRegularExpressionMatch m = (member == 'q' ? q : z).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

QString MaskSecrets(const QString &text)
{
    static const QStringList alwaysSecret = {
        QStringLiteral("password"),    QStringLiteral("newpassword"),    QStringLiteral("passwordmd5"),
        QStringLiteral("devicetoken"), QStringLiteral("serverdevtoken"), QStringLiteral("fcm_token"),
        QStringLiteral("sid"),
    };
    // The session as a JSON member "s" (requests, data queries, log-in and startup replies): only
    // a value of 32 hexadecimal digits, since "s" means other things elsewhere.
    static const QRegularExpression sessionMember(QStringLiteral("(\"s\"\\s*:\\s*)\"[0-9A-Fa-f]{32}\""));
    if (!text.contains(QLatin1Char('=')) && !text.contains(QLatin1Char(':')))
        return text;

    QString out = text;
    for (const QString &key : alwaysSecret)
        out = maskKey(out, key);
    out.replace(sessionMember, QStringLiteral("\\1\"***\""));

    // Keys whose meaning depends on the numbered request: passwords and the push token.
    switch (messageNumber(out, 'q')) {
    case 1:
    case 2: out = maskKey(maskKey(out, QStringLiteral("p")), QStringLiteral("f")); break;
    case 4: out = maskKey(maskKey(out, QStringLiteral("p")), QStringLiteral("b")); break;
    case 44:
    case 46: out = maskKey(out, QStringLiteral("b")); break;
    default: break;
    }
    // The login reply carries the server's device token.
    if (messageNumber(out, 'z') == 1)
        out = maskKey(out, QStringLiteral("n"));
    return out;
}

void Log(const QString &text)
{
    if (!loggingon)
        return;
    const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" > ")
                         + MaskSecrets(text) + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    std::lock_guard<std::mutex> lock(logMutex());
    appendLine(logfile, bytes);
}

void StartLogTiming()
{
    std::lock_guard<std::mutex> lock(logMutex());
    timingBase().start();
}

void LogTime(const QString &text)
{
    qint64 ms = 0;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        QElapsedTimer &timer = timingBase();
        if (!timer.isValid())
            timer.start();
        // halves go to the even neighbour, as everywhere in the client
        ms = static_cast<qint64>(std::nearbyint(timer.nsecsElapsed() / 1e6));
        timer.restart();
    }
    Log(text + QLatin1Char('=') + QString::number(ms) + QStringLiteral(" ms"));
}

void DeleteLogFile()
{
    std::lock_guard<std::mutex> lock(logMutex());
    closeLog();
    if (!logfile.isEmpty())
        QFile::remove(logfile);
}

void DeleteSecondLogFile()
{
    std::lock_guard<std::mutex> lock(logMutex());
    if (!tlogfile.isEmpty())
        QFile::remove(tlogfile);
}
