#pragma once

#include "common/uCommon.h"
#include "ui/pageframe.h"

#include <QJsonObject>
#include <QList>

class QLabel;
class QListWidget;
class QScrollArea;
class QTimer;
class TTapButton;

// The walking distance of the look-around list in metres: 100, 250 or 500 (500 at start).
extern int walkingdistance;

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

    // Blocks built so far; the rest of a long list is built in steps after the first screenful.
    int BuiltCount() const { return m_next; }
    bool BuildingDone() const { return m_next >= m_results.size(); }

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
    QScrollArea *VertScrollBox1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LoadingLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void AskList();
    void BuildMore(bool firstScreenful);
    void ScheduleMore();
    void PressDistanceButton();
    void ShowLocationSwitch();
    void SwitchSensor(bool on);
    void RebuildForWidth();
    void SetHeader();

    QList<tItem> m_results; // what the blocks are built from (itemlist is shared with others)
    int m_next = 0;
    int m_y = 5;
    int m_builtWidth = 0;
    bool m_refreshAfterReply = false;
    QWidget *m_holder = nullptr;
    QWidget *m_listPadding = nullptr;
    QWidget *m_content = nullptr;
    QTimer *m_buildTimer = nullptr;
    QTimer *m_resizeTimer = nullptr;
};
