#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <deque>
#include <optional>

namespace ormsvale::server {

// The answers to numbered requests of the last minute, by the request exactly as it came
// (scrambled, with the random pads the client drew for it). A client that gets no answer in
// time sends the very same text again, first over UDP, then over the relay; such a retry is
// answered as the first time without acting twice, so a slow answer never stores a comment,
// a like or an interest twice. A new request of the client draws new pads.
class RetryAnswers {
public:
    static constexpr qint64 kKeepMs = 60'000;
    static constexpr int kMostEntries = 4096;
    // Requests and answers held at most, in bytes: a relay post may be megabytes long, and
    // thousands of them must not fill the server's memory. A larger pair is not kept.
    static constexpr qsizetype kMostBytes = 16 * 1024 * 1024;

    RetryAnswers();

    // The answer given to `scrambled` within the last minute, if any.
    std::optional<QString> find(const QString &scrambled);
    void remember(const QString &scrambled, const QString &answer);

    // Tests: the clock the entries age by.
    void setClockForTest(qint64 (*now)()) { m_now = now; }

private:
    struct Entry {
        QString answer;
        qint64 at = 0;
    };
    void forgetOld(qint64 now);
    qint64 now() const;
    static qsizetype bytesOf(const QString &scrambled, const QString &answer);

    QHash<QString, Entry> m_answers;
    std::deque<QString> m_order; // oldest first
    qsizetype m_bytes = 0;
    qint64 (*m_now)() = nullptr;
    QElapsedTimer m_clock;
};

} // namespace ormsvale::server
