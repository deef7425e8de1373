/*
 * Fails when the version text compiled into the program is empty.
 */
#include "common/version.h"
#include <QtTest>

class TstBuild : public QObject {
    Q_OBJECT
private slots:
    void versionIsSet() { QVERIFY(QByteArray(ormsvale::kVersionText).size() > 0); }
};

QTEST_MAIN(TstBuild)
#include "tst_build.moc"
