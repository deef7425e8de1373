/*
 * Keeps recent answers in a hash by request text, beside a queue of the keys in order of first
 * arrival. Lookups and inserts both sweep from the queue's front, so no timer is needed. Hash,
 * queue and byte count must change together.
 */
#include "retryanswers.h"

namespace ormsvale::server {

RetryAnswers::RetryAnswers() { m_clock.start(); }

qint64 RetryAnswers::now() const { return m_now ? m_now() : m_clock.elapsed(); }

qsizetype RetryAnswers::bytesOf(const QString &scrambled, const QString &answer)
{
    return (scrambled.size() + answer.size()) * qsizetype(sizeof(QChar));
}

void RetryAnswers::forgetOld(qint64 at)
{
    while (!m_order.empty()) {
        const auto it = m_answers.find(m_order.front());
        const bool expired = it == m_answers.end() || at - it->at > kKeepMs;
        // Entries behind a fresh one are younger, so the sweep can stop here; over a limit, fresh
        // ones go too.
        if (!expired && m_answers.size() <= kMostEntries && m_bytes <= kMostBytes)
            return;
        if (it != m_answers.end()) {
            m_bytes -= bytesOf(it.key(), it->answer);
            m_answers.erase(it);
        }
        m_order.pop_front();
    }
}

std::optional<QString> RetryAnswers::find(const QString &scrambled)
{
    forgetOld(now());
    const auto it = m_answers.constFind(scrambled);
    if (it == m_answers.cend())
        return std::nullopt;
    return it->answer;
}

void RetryAnswers::remember(const QString &scrambled, const QString &answer)
{
    const qint64 at = now();
    const auto it = m_answers.find(scrambled);
    if (it != m_answers.end()) {
        // A replaced answer keeps its first time and its place, so the queue stays oldest first.
        // Growing from 300 to 500 characters adds 400 bytes.
        m_bytes += bytesOf(scrambled, answer) - bytesOf(scrambled, it->answer);
        it->answer = answer;
        forgetOld(at);
        return;
    }
    if (bytesOf(scrambled, answer) > kMostBytes)
        return;
    m_bytes += bytesOf(scrambled, answer);
    m_answers.insert(scrambled, Entry{answer, at});
    m_order.push_back(scrambled);
    forgetOld(at);
}

} // namespace ormsvale::server
