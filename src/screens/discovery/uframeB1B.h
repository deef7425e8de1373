#pragma once

#include "common/uCommon.h"
#include "screens/screenstate.h"
#include "ui/pageframe.h"

#include <QJsonObject>
#include <QList>

class QLabel;
class TBlockList;
class TTapButton;

// Page "B1B": the ads found for the current search, nearest first. Mode 1 (an ordinary search)
// shows a full title block per ad, mode 2 (look around) a compact line per ad within the chosen
// walking distance. While "use my position" is on, the search centre follows the device.
class TFrameB1B : public TPageFrame {
    Q_OBJECT
public:
    TFrameB1B(IShell &shell, QWidget *owner = nullptr);
    ~TFrameB1B() override;

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void EmptyResultList() override;
    void LeavePage() override;
    QString HelpMode() const override;

    void Hidedata();
    // A data-query reply (queries 12 and 13) and the list reply of the HTTP channel.
    void ParseData2(const QString &answer);
    // The list could not be fetched: says so, with a button that asks again.
    void ShowLoadFailed();
    void ParseData(const QString &answer);
    void CalcList();
    void SortList();
    void ShowList();
    void FrameResized();
    void SpeedButton1Click(TTapButton *button);
    void SwitchLocationTap();
    // A new fix of the location module: moves the search centre after two readings in a row
    // farther than a third of the search radius from it.
    void FollowLocation();

    // One ad of a reply; `lookAround` also reads the category texts of the look-around list.
    static tItem ReadResultItem(const QJsonObject &o, bool lookAround);

    // The list of the current mode: the title blocks, or the look-around lines.
    TBlockList *ShownList() const;
    // Blocks built so far; the rest of a long list is built in steps after the first screenful.
    int BuiltCount() const;
    bool BuildingDone() const;

    double nearbylat = 0;
    double nearbylong = 0;
    int havenewsearchpos = 0;
    bool updatebusy = false;
    // The position (radians) the list was built for.
    double listlat = 0;
    double listlong = 0;

    QWidget *Rectangle2 = nullptr;
    QLabel *Label7 = nullptr;
    TTapButton *SwitchLocation = nullptr;
    QWidget *Rectangle1 = nullptr;
    TTapButton *SpeedButton1 = nullptr; // 100 m
    TTapButton *SpeedButton3 = nullptr; // 250 m
    TTapButton *SpeedButton2 = nullptr; // 500 m
    // Each list shows "No items found" (its state label, named "Label1") when it is empty.
    TBlockList *VertScrollBox1 = nullptr;
    TBlockList *ListBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void AskList();
    int BuildBlock(QWidget *page, int top, int index) const;
    void PressDistanceButton();
    void ShowLocationSwitch();
    void SwitchSensor(bool on);
    void SetHeader();

    QList<tItem> m_results; // what the blocks are built from (itemlist is shared with others)
    bool m_refreshAfterReply = false;
    QWidget *m_holder = nullptr;
    QWidget *m_listPadding = nullptr;
};
