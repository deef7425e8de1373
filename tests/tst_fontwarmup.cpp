// The font list read on a thread at start: text laid out meanwhile waits for it and comes out as
// without it, and the thread is gone when the object is.
#include "ui/fontwarmup.h"
#include "ui/uistyle.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QtTest>

class TstFontWarmUp : public QObject {
    Q_OBJECT
private slots:
    void textWhileTheFontsAreRead_data()
    {
        QTest::addColumn<bool>("layOutText");
        QTest::newRow("text at once") << true;
        QTest::newRow("no text before the end") << false;
    }
    // The first row lays out text before this process has read its font list, so the label
    // waits for the thread; the second ends a warm-up at once, which must leave nothing behind.
    void textWhileTheFontsAreRead()
    {
        QFETCH(bool, layOutText);
        const QString text = QStringLiteral("Ormsvale, Middelburg");
        int width = 0;
        {
            const ui::FontDatabaseWarmUp warmUp;
            if (layOutText) {
                QLabel label(text);
                label.setFont(ui::ScaledFont(14, 1.0));
                width = label.sizeHint().width();
                QVERIFY(width > 0);
            }
        }
        QVERIFY(!QFontDatabase::families().isEmpty());
        if (layOutText)
            QCOMPARE(QFontMetrics(ui::ScaledFont(14, 1.0)).horizontalAdvance(text) <= width, true);
    }
};

QTEST_MAIN(TstFontWarmUp)
#include "tst_fontwarmup.moc"
