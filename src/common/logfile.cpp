// The client's log: one line per entry, written from any thread.

#include "common/logfile.h"
#include "common/uCommon.h"

#include <QElapsedTimer>
#include <QFile>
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

void appendLine(const QString &path, const QByteArray &line)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly))
        return; // the log never reports its own failures
    file.write(line);
}

QString maskKey(QString text, const QString &key)
{
    // JSON member: "key": "value" or "key": 123
    const QRegularExpression json(QStringLiteral("(\"%1\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\s]+)")
                                      .arg(QRegularExpression::escape(key)));
    text.replace(json, QStringLiteral("\\1\"***\""));
    // name=value line or form field
    const QRegularExpression form(QStringLiteral("((?:^|[\\r\\n&?])%1=)[^\\r\\n&]*")
                                      .arg(QRegularExpression::escape(key)));
    text.replace(form, QStringLiteral("\\1***"));
    return text;
}

// Number of the numbered request ("q") or of the reply ("z") a JSON text carries; 0 none.
int messageNumber(const QString &text, const QString &member)
{
    const QRegularExpression re(QStringLiteral("\"%1\"\\s*:\\s*\"?(\\d+)").arg(member));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

QString MaskSecrets(const QString &text)
{
    static const QStringList alwaysSecret = {
        QStringLiteral("password"),     QStringLiteral("newpassword"),
        QStringLiteral("passwordmd5"),  QStringLiteral("devicetoken"),
        QStringLiteral("serverdevtoken"), QStringLiteral("fcm_token"),
    };
    if (!text.contains(QLatin1Char('=')) && !text.contains(QLatin1Char(':')))
        return text;

    QString out = text;
    for (const QString &key : alwaysSecret)
        out = maskKey(out, key);

    // Keys whose meaning depends on the numbered request: passwords and the push token.
    switch (messageNumber(out, QStringLiteral("q"))) {
    case 1:
    case 2:
        out = maskKey(maskKey(out, QStringLiteral("p")), QStringLiteral("f"));
        break;
    case 4:
        out = maskKey(maskKey(out, QStringLiteral("p")), QStringLiteral("b"));
        break;
    case 44:
    case 46:
        out = maskKey(out, QStringLiteral("b"));
        break;
    default:
        break;
    }
    // The login reply carries the server's device token.
    if (messageNumber(out, QStringLiteral("z")) == 1)
        out = maskKey(out, QStringLiteral("n"));
    return out;
}

void Log(const QString &text)
{
    if (!loggingon)
        return;
    const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))
        + QStringLiteral(" > ") + MaskSecrets(text) + QLatin1Char('\n');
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
    if (!logfile.isEmpty())
        QFile::remove(logfile);
}

void DeleteSecondLogFile()
{
    std::lock_guard<std::mutex> lock(logMutex());
    if (!tlogfile.isEmpty())
        QFile::remove(tlogfile);
}
