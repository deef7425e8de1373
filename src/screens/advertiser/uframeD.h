#pragma once

#include "common/uCommon.h"
#include "ui/pageframe.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

class QLabel;
class TBlockList;
class TTapButton;

// Page "D", My Content: every ad the advertiser owns, as title blocks with what an owner wants
// to see at a glance (kind, time left, publication); a tap opens the hub "D1". The add button
// starts a new ad, the promo button the promotion-code claim. Team members list every ad (or
// their own) one range of 100 at a time, chosen on the range list "A6".
class TFrameD : public TPageFrame {
    Q_OBJECT
public:
    TFrameD(IShell &shell, QWidget *owner = nullptr);
    ~TFrameD() override;

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void LeavePage() override;

    void ShowList();
    void Hidedata();
    void Image2Click();  // add
    void imgBtn1Click(); // promo

    // The list request for the present mode: the user's own ads, or one range for team members.
    static QStringList ListRequest(int astart);
    // One ad of the list reply (lower-case keys; positions arrive in radians, kept in degrees).
    static tItem ReadMyItem(const QJsonObject &o);
    // The ads of a list reply in member order ("1", "2", ...); `readable` is false for a reply
    // that is neither a list nor one of the server's ways of saying "nothing".
    static QList<tItem> ParseList(const QString &answer, bool *readable);
    // The header in all-ads mode: "Alle vermeldingen  (301-400)".
    static QString AllAdsHeader(int astart, int count);

    int astart = 0;

    QWidget *Rectangle2 = nullptr;
    QLabel *Label7 = nullptr;
    TTapButton *Image2 = nullptr;  // add
    TTapButton *imgBtn1 = nullptr; // promo
    // "Loading...", "no ads" and a failed load show in its state label ("Label1").
    TBlockList *VertScrollBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void LoadList();
    int BuildBlock(QWidget *page, int top, int index) const;
    void FrameResized();

    QList<tItem> m_ads; // what the blocks are built from (itemlist is shared with others)
    QWidget *m_holder = nullptr;
    QWidget *m_buttonBar = nullptr;
};
