#pragma once

// The ad detail page "B1B1": one ad in full, with its title block, texts, contact rows that
// open their links, photos, views and likes, and the buttons to the ad page and the gallery.
// It fetches the ad from the server when it comes from a public list, and shows the owner's
// own copy when it comes from the owner's pages.

#include "common/uCommon.h"
#include "ui/pageframe.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QScrollArea;
class TBlockStack;
class TImage;
class TRoundRect;
class TTapButton;

// Reads the reply of "z=getitem" (one JSON object with upper-case keys) into `item`. False for
// a reply that holds no ad ("", "0", "[]", "false", anything that is not an object with an
// "ID"); `item` is then left as it was.
bool ParseGetItemReply(const QString &reply, tItem &item);

class TFrameB1B1 : public TPageFrame {
    Q_OBJECT
public:
    TFrameB1B1(IShell &shell, QWidget *owner = nullptr);
    ~TFrameB1B1() override;

    tItem anitem;                // the ad as shown (fetched, or the owner's copy)
    bool data_available = false; // the page has been built

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void SetReloadFlag() override;
    // Fetches `searchfor.item_id` into `anitem`; false when the reply holds no ad or another ad,
    // or when no answer came (the page then says so and loads again once the server answers).
    bool Get_item_from_db();
    void HideData();
    void FrameResized();
    void CornerButton3Click(); // "About this ad"
    void CornerButton1Click(); // "Etalage"
    void LikeButtonClick();
    void RetryButtonClick();
    // Reply 12 was stored in viewsandlikes.
    void ShowViewsAndLikes();

    // What the page shows now.
    enum class State { Empty, Unavailable, Ad };
    State state() const { return m_state; }

    // Where "z=getitem" goes; the default posts it with Tdmhttp::doHttp. Tests answer it.
    using ItemFetcher = std::function<QString(const QStringList &params)>;
    static void SetItemFetcherForTest(ItemFetcher fetcher);

    // Components, named as tests and the help text know them.
    QScrollArea *VertScrollBox1 = nullptr;
    QWidget *ScrollContent = nullptr;
    TRoundRect *Rectangle5 = nullptr; // light-blue band on the owner's view
    QLabel *Rectangle5Label = nullptr;
    TTapButton *CornerButton3 = nullptr; // "About this ad"
    TTapButton *CornerButton1 = nullptr; // "Etalage"
    QWidget *CountsBar = nullptr;
    QLabel *ViewsLabel = nullptr;
    QLabel *LikesLabel = nullptr;
    TTapButton *LikeButton = nullptr;
    QWidget *StatePanel = nullptr; // empty and not-available states
    QLabel *StateLabel = nullptr;
    TTapButton *RetryButton = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void build(const tItem &item);
    void clearBlocks();
    void showState(State state);
    void placeButtons(int &y);
    int placeCountsBar(int y);
    void updateCounts();
    void sendViewsAndLikes();
    void layoutFrame();
    double sc() const;
    int contentWidth() const;

    State m_state = State::Empty;
    bool m_noAnswer = false;    // the last fetch got no answer from the server at all
    bool m_mustload = false;    // the shell asked for a load after the slide
    bool m_countsKnown = false; // the counts shown belong to the shown ad
    int m_pendingCounts = 0;    // requests 12 sent and not answered yet
    int m_builtWidth = 0;
    TBlockStack *m_stack = nullptr;
};
