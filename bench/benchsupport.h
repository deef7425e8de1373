#pragma once

// Shared pieces of the benchmarks: timing, medians and the report line that scripts/bench.sh
// gathers into one table. Every figure is printed next to a baseline measured in the same run,
// so the ratio means something on any machine.

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace bench {

// Benchmarks draw offscreen unless the caller chose a platform; call before QApplication.
inline void OffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds of one call.
inline double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Median milliseconds over `runs` calls (after one warm-up call).
inline double medianMs(int runs, const std::function<void()> &work)
{
    work();
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(timeMs(work));
    return median(times);
}

// One row of the table: "BENCH|what|value|unit|baseline|baseline value|ratio|target|verdict".
// `limit` is the largest value (or ratio, when `ratioTarget`) that meets the target; 0 for none.
struct Row {
    QString what;
    double value = 0;
    QString unit = QStringLiteral("ms");
    QString baseline;
    double baselineValue = 0;
    QString target;
    double limit = 0;
    bool ratioTarget = false;
};

inline void report(const Row &row)
{
    const double ratio = row.baselineValue > 0 ? row.value / row.baselineValue : 0;
    QString verdict = QStringLiteral("-");
    if (row.limit > 0)
        verdict = (row.ratioTarget ? ratio : row.value) <= row.limit ? QStringLiteral("met") : QStringLiteral("MISSED");
    QTextStream(stdout) << "BENCH|" << row.what << '|' << QString::number(row.value, 'f', 2) << '|' << row.unit << '|'
                        << (row.baseline.isEmpty() ? QStringLiteral("-") : row.baseline) << '|'
                        << (row.baselineValue > 0 ? QString::number(row.baselineValue, 'f', 2) : QStringLiteral("-"))
                        << '|' << (ratio > 0 ? QString::number(ratio, 'f', 2) : QStringLiteral("-")) << '|'
                        << (row.target.isEmpty() ? QStringLiteral("-") : row.target) << '|' << verdict << '\n';
}

} // namespace bench
