#pragma once

// Shared set-up of the listing-block tests: the English UI texts, a listing module that
// records where its blocks navigate to, a picture module that reaches no server (pictures not
// in the cache stay empty), and a page to build blocks on.

#include "common/statereset.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/udmpictures.h"
#include "testsupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace listingtest {

struct Navigation {
    QString code;
    QString returnpage;
    int count = 0;
};

struct Listing {
    QTemporaryDir dir;
    std::unique_ptr<TdmItems> items;
    std::unique_ptr<Tdmpictures> pictures;
    std::unique_ptr<QWidget> page;
    Navigation nav;
    QStringList toasts;
    double scale = 1;

    // Once per test program; false when the table cannot be read.
    [[nodiscard]] static bool LoadEnglishTexts()
    {
        QStandardPaths::setTestModeEnabled(true);
        return testsupport::loadUiTexts();
    }

    // Before each test: fresh state, modules and a page of `pageSize` while `onPage` is shown.
    // False when there is no data folder to work in.
    [[nodiscard]] bool SetUp(const QString &onPage, QSize pageSize)
    {
        if (!dir.isValid())
            return false;
        ResetAllState();
        datadir = dir.path() + QLatin1Char('/');
        comm.httphost = QStringLiteral("127.0.0.1");
        comm.ipv = 4;
        comm.porttcp = 9; // nothing listens: pictures not in the cache stay empty
        scale = 1;
        nav = {};
        toasts.clear();
        items = std::make_unique<TdmItems>();
        items->scale = [this] { return scale; };
        items->screenMin = [this] { return 360 * scale; };
        items->isLandscape = [] { return false; };
        items->showPage = [this](const QString &code, bool, const QString &returnpage) {
            nav.code = code;
            nav.returnpage = returnpage;
            ++nav.count;
        };
        items->toast = [this](const QString &text, int) { toasts << text; };
        pictures = std::make_unique<Tdmpictures>();
        page = std::make_unique<QWidget>();
        page->resize(pageSize);
        currentpage = onPage;
        return true;
    }

    void TearDown()
    {
        page.reset();
        pictures.reset();
        items.reset();
    }
};

} // namespace listingtest
