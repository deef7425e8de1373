/*
 * Shows the ad's position and opens the map picker to change it. FillFromItem starts the m_watch
 * timer and LeavePage stops it; in between, each tick brings the label and "Next" in line with
 * `edititem`, which the picker changes without telling this page.
 */
#include "screens/advertiser/creation/uframeQ3.h"

#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "common/uitextref.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"

#include <QLabel>
#include <cmath>

namespace {

// Both axes must be within 0.01 degrees of zero, about 1.1 km at the equator. A place at latitude
// 51.44 and longitude 0.005 therefore still counts as a position.
bool AtNoPosition() { return std::abs(edititem.gpslat) < 0.01 && std::abs(edititem.gpslong) < 0.01; }

} // namespace

TFrameQ3::TFrameQ3(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ3"), 5)
{
    Label2 = AddText(QStringLiteral("Label2"));
    Label3 = AddText(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: #1F5FBF; font-weight: bold;"));
    CornerButton1 = accountform::MainButton(Card(), QStringLiteral("CornerButton1"));
    CornerButton1->setFill(QColor(0xFF, 0xFF, 0xFF));
    CornerButton1->setStroke(QColor(0x1E, 0x90, 0xFF), 2);
    CornerButton1->setTextColor(QColor(0x1E, 0x90, 0xFF));
    AddRow(CornerButton1);
    connect(CornerButton1, &TTapButton::tapped, this, &TFrameQ3::CornerButton1Click);
    m_watch.setInterval(300);
    connect(&m_watch, &QTimer::timeout, this, [this] {
        const QString text = PositionText();
        if (Label3->text() != text)
            Label3->setText(text);
        UpdateNext();
    });
    SetLan();
}

QString TFrameQ3::PositionText()
{
    return QStringLiteral("lat=") + FormatNumber(edititem.gpslat, 6) + QStringLiteral("  long=")
           + FormatNumber(edititem.gpslong, 6);
}

void TFrameQ3::SetStepTexts()
{
    Label1->setText(lan(262));
    Label2->setText(lan(263));
    CornerButton1->setText(lan(1235));
    CornerButton1->setAccessibleName(lan(1235));
    Label3->setAccessibleName(lan(1235));
}

void TFrameQ3::FillFromItem()
{
    Label3->setText(PositionText());
    m_watch.start();
}

void TFrameQ3::LeavePage() { m_watch.stop(); }

int TFrameQ3::Problem() const { return AtNoPosition() ? uitext(239) : 0; }

void TFrameQ3::CornerButton1Click()
{
    if (AtNoPosition()) {
        // `searchfor` holds radians and `edititem` degrees: 0.8978 becomes about 51.44. A position
        // already chosen is left alone, so the picker opens on it.
        edititem.gpslat = searchfor.lat * 180.0 / M_PI;
        edititem.gpslong = searchfor.long_ * 180.0 / M_PI;
    }
    mapdata.map_usage = 2;
    shell().ShowPage(QStringLiteral("WX2"), true, QStringLiteral("Q3"));
}
