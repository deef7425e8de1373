#pragma once

#include "common/uCommon.h"
#include "ui/pageframe.h"

#include <QList>
#include <QStringList>

#include <functional>

class QLabel;
class TBlockList;

// Page "K3": the agenda of one ad, opened from the ad's detail page. The ad's title block at the
// top, then every coming event of the ad, each headed by its date and place.
class TFrameK3 : public TPageFrame {
    Q_OBJECT
public:
    TFrameK3(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void LeavePage() override;

    void ShowList();
    void Hidedata();
    // Reads the reply of the ad's agenda and shows it.
    void ParseAgenda(const QString &reply, bool answered);

    const QList<tItem> &Events() const { return m_events; }

    // Tests answer the exchange themselves: params in, reply out (empty: no reply).
    using AgendaFetcher = std::function<QString(const QStringList &params)>;
    static void SetFetcherForTest(AgendaFetcher fetcher);

    // not used
    double localDate = 0;
    int getmonth = 0;
    int kyear = 0;
    int kmonth = 0;

    QWidget *Rectangle2 = nullptr;
    QLabel *Label7 = nullptr;
    QWidget *Rectangle1 = nullptr;        // the ad's title block
    TBlockList *VertScrollBox1 = nullptr; // its state label is "Label2"

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void AskAgenda();
    void ShowTitle();
    void FrameResized();

    QList<tItem> m_events;
    tItem m_ad;
    int m_titleWidth = 0;
    QWidget *m_holder = nullptr;
};
