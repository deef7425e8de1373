#include "app/screentable.h"

#include "screens/account/uframeH.h"
#include "screens/account/uframeW2.h"
#include "screens/account/uframeX.h"
#include "screens/account/uframeX1.h"
#include "screens/account/uframeX2.h"
#include "screens/account/uframeX3.h"
#include "screens/account/uframeY1.h"
#include "screens/account/uframeY2.h"
#include "screens/advertiser/creation/uframeQ0.h"
#include "screens/advertiser/creation/uframeQ1.h"
#include "screens/advertiser/creation/uframeQ10.h"
#include "screens/advertiser/creation/uframeQ11.h"
#include "screens/advertiser/creation/uframeQ12.h"
#include "screens/advertiser/creation/uframeQ2.h"
#include "screens/advertiser/creation/uframeQ3.h"
#include "screens/advertiser/creation/uframeQ4.h"
#include "screens/advertiser/creation/uframeQ5.h"
#include "screens/advertiser/creation/uframeQ6.h"
#include "screens/advertiser/creation/uframeQ6A.h"
#include "screens/advertiser/creation/uframeQ7.h"
#include "screens/advertiser/creation/uframeQ8.h"
#include "screens/advertiser/creation/uframeQ9.h"
#include "screens/advertiser/uframeA6.h"
#include "screens/advertiser/uframeD.h"
#include "screens/advertiser/uframeD1.h"
#include "screens/advertiser/uframeF.h"
#include "screens/advertiser/uframeM2A1.h"
#include "screens/advertiser/uframeM2A2.h"
#include "screens/advertiser/uframeP.h"
#include "screens/advertiser/uframeP1.h"
#include "screens/advertiser/uframeP12.h"
#include "screens/advertiser/uframeP2.h"
#include "screens/advertiser/uframeP3.h"
#include "screens/discovery/uframeA.h"
#include "screens/discovery/uframeB.h"
#include "screens/discovery/uframeB1.h"
#include "screens/discovery/uframeB1B.h"
#include "screens/discovery/uframeB1B1.h"
#include "screens/discovery/uframeC.h"
#include "screens/discovery/uframeK.h"
#include "screens/discovery/uframeK3.h"

#include <QHash>

#include <algorithm>

namespace {

// A constructor's address cannot be taken, so this wrapper gives the screen classes one common
// function signature for the table. Screen must derive from TPageFrame and accept the shell and
// the owner in this order.
template <class Screen> TPageFrame *create(IShell &shell, QWidget *owner) { return new Screen(shell, owner); }

struct ScreenRow {
    const char *code;
    // A plain function pointer keeps the row usable in a constexpr table, which a std::function
    // member would not allow. Find wraps it in a FrameFactory on the way out.
    TPageFrame *(*create)(IShell &shell, QWidget *owner);
};

// One row per built screen, by code.
// clang-format off
constexpr ScreenRow kScreens[] = {
    {"A",    create<TframeA>},
    {"A6",   create<TFrameA6>},
    {"B",    create<TframeB>},
    {"B1",   create<TframeB1>},
    {"B1B",  create<TFrameB1B>},
    {"B1B1", create<TFrameB1B1>},
    {"C",    create<TFrameC>},
    {"D",    create<TFrameD>},
    {"D1",   create<TFrameD1>},
    {"F",    create<TFrameF>},
    {"H",    create<TFrameH>},
    {"K",    create<TFrameK>},
    {"K3",   create<TFrameK3>},
    {"M2A1", create<TFrameM2A1>},
    {"M2A2", create<TFrameM2A2>},
    {"P",    create<TFrameP>},
    {"P1",   create<TFrameP1>},
    {"P12",  create<TFrameP12>},
    {"P2",   create<TFrameP2>},
    {"P3",   create<TFrameP3>},
    {"Q0",   create<TFrameQ0>},
    {"Q1",   create<TFrameQ1>},
    {"Q2",   create<TFrameQ2>},
    {"Q3",   create<TFrameQ3>},
    {"Q4",   create<TFrameQ4>},
    {"Q5",   create<TFrameQ5>},
    {"Q6",   create<TFrameQ6>},
    {"Q6A",  create<TFrameQ6A>},
    {"Q7",   create<TFrameQ7>},
    {"Q8",   create<TFrameQ8>},
    {"Q9",   create<TFrameQ9>},
    {"Q10",  create<TFrameQ10>},
    {"Q11",  create<TFrameQ11>},
    {"Q12",  create<TFrameQ12>},
    {"W2",   create<TFrameW2>},
    {"X",    create<TFrameX>},
    {"X1",   create<TFrameX1>},
    {"X2",   create<TFrameX2>},
    {"X3",   create<TFrameX3>},
    {"Y1",   create<TFrameY1>},
    {"Y2",   create<TFrameY2>},
};
// clang-format on

QHash<QString, FrameFactory> &standIns()
{
    // Created on the first call, so it does not depend on the order in which globals of different
    // source files are set up.
    static QHash<QString, FrameFactory> replaced;
    return replaced;
}

} // namespace

namespace screentable {

FrameFactory Find(const QString &code)
{
    // The key's presence decides, not the factory's content. After ReplaceForTest("D", {}) this
    // returns an empty function for "D", although the table has a row for it.
    if (const auto standIn = standIns().constFind(code); standIn != standIns().constEnd())
        return *standIn;
    // The whole code must match, with case: "B1" does not stop at the "B1B" row. The order of the
    // rows therefore has no effect on the result.
    const auto row = std::find_if(std::begin(kScreens), std::end(kScreens),
                                  [&code](const ScreenRow &r) { return code == QLatin1String(r.code); });
    // Calling an empty FrameFactory throws std::bad_function_call, so a caller has to test the
    // result first.
    return row != std::end(kScreens) ? FrameFactory(row->create) : FrameFactory();
}

QStringList Codes()
{
    QStringList codes;
    for (const ScreenRow &row : kScreens)
        codes.append(QString::fromLatin1(row.code));
    // Sorted as text, not by number: Q10, Q11 and Q12 land between Q1 and Q2, while the table has
    // them after Q9.
    codes.sort();
    return codes;
}

void ReplaceForTest(const QString &code, FrameFactory factory) { standIns().insert(code, std::move(factory)); }

void RestoreForTest(const QString &code) { standIns().remove(code); }

void RestoreAllForTest() { standIns().clear(); }

} // namespace screentable
