// The program's self-test: every page of the page table is shown once and photographed.
#include "app/pagetable.h"
#include "app/selftest.h"
#include "shellfixture.h"

#include <QDir>
#include <QImage>

using namespace shelltest;

class TstSelfTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageShowsAndIsPhotographed()
    {
        Shell shell{QString()}; // no server: the self-test closes question 8 and goes on
        QTemporaryDir shots;
        QString report;
        QTextStream out(&report);
        const int failed = RunSelfTest(*shell.form, shots.path(), out);
        QVERIFY2(failed == 0, qPrintable(report));
        const QStringList lines = report.split('\n', Qt::SkipEmptyParts);
        for (const QString &code : pagetable::Codes()) {
            const QStringList line = lines.filter(QRegularExpression('^' + code + ' '));
            QCOMPARE(line.size(), 1);
            QVERIFY2(line.first().endsWith(" ok") || line.first().endsWith(" placeholder"), qPrintable(line.first()));
            const QImage shot(QDir(shots.path()).filePath(code + ".png"));
            QCOMPARE(shot.size(), shell.form->size());
        }
    }
};

QTEST_MAIN(TstSelfTest)
#include "tst_selftest.moc"
