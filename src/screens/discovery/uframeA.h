#pragma once

// The home screen (page "A"): keyword search with live suggestions, the look-around and what's-new
// buttons, the picture of the search area, a strip with one random ad near the search position
// and the bar of icon buttons to the other parts of the guide.

#include "common/uCommon.h"
#include "screens/screenstate.h"
#include "ui/pageframe.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;
class TCornerButton;
class TImage;
class TRectangle;
class TSearchEdit;
class TTapButton;
class Tdmhttp;

namespace homescreen {
// Lines of the suggestion lookup for an upper-cased, trimmed text: "q=1", "a=" the text
// URL-encoded, "b=" the search language and "c=".."f=" the search box in 1/10000 radians.
QStringList SuggestionRequest(const QString &text);
// Lines of the random-ad command: "z=getitemsllrandom", the box around the search position,
// the profile's language and user id.
QStringList RandomAdsRequest();
// Whether typing `text` asks the server again, given the text asked for before and whether the
// list shows lines: always for a text below two characters or shorter than before, otherwise
// only while the list shows something and the text changed. Text typed behind a text that found
// nothing asks nothing.
bool MustAskSuggestions(const QString &text, const QString &before, bool listHasLines);
// A promotion code: two letters, three digits, two letters, without I, O and 0.
QString NewPromoCode();
// Reads the ads of a random-ads reply (members "1".."n", each the JSON text of one ad).
QList<tItem> ParseRandomAds(const QString &reply);

// The download of the search-area picture (the map unit's Get_Map(1)): it stores
// "searchmap.png" in the data folder and then calls TframeA::ShowSearchMap on the home screen.
// Until the map unit sets it, the home screen keeps its neutral picture.
void SetSearchMapDownload(std::function<void()> download);
} // namespace homescreen

class TframeA : public TPageFrame {
    Q_OBJECT
public:
    TframeA(IShell &shell, QWidget *owner = nullptr);
    ~TframeA() override;

    // The home screen, when it exists.
    static TframeA *instance();

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void HideSearchComponents() override;

    // The keyword taken from a suggestion; empty while the user types.
    QString keyword;
    // The upper-cased, trimmed edit text for which suggestions were last considered.
    QString lasttext;
    bool wordlistbusy = false;
    // The suggestions, in the order of the list's lines.
    QList<TWordlist> wordlist;

    void FrameResized();
    void sEditTyping();
    void GetWordList(const QString &atext);
    void processWordList(const QString &reply);
    void ParseJsonList2(const QString &reply);
    // The lookup got no answer, or one that is no list: the list says so, a tap on that line asks
    // again, and it asks again by itself once the server answers.
    void WordListFailed();
    bool wordListFailed() const { return m_wordListFailed; }
    void ListBox1ItemClick(QListWidgetItem *item);
    void sEditKeyDown(); // the Enter key
    void sEditClickFind();
    void sEditClickClear();
    void sEditEnter(); // the edit receives the focus
    void DoSearchByKeyword();
    void GotoAgenda();
    void ParseData(const QString &reply);
    void CalcDX();
    void ShowRandom();
    void HideRandom();
    void iconenuitlijnen();
    void SetMapSizeAndPos();
    void GeneratePromo();
    void Timer1Timer();
    // Shows "searchmap.png" from the data folder in Image8, or the neutral picture while there
    // is none. The picture is decoded at its display size off the user-interface thread.
    void ShowSearchMap();

    // Components, named as the tests and the rest of the program know them.
    QWidget *LeftRect = nullptr;
    QWidget *RightRect = nullptr;
    TSearchEdit *sEdit = nullptr;
    QListWidget *ListBox1 = nullptr;
    TCornerButton *CornerButton7 = nullptr;
    TCornerButton *CornerButton1 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label5 = nullptr;
    TImage *Image8 = nullptr;
    QWidget *Image8Overlay = nullptr;
    QWidget *LogoMark = nullptr; // decoration of the free space of a wide screen
    TRectangle *RectRandom = nullptr;
    TRectangle *rectButtons = nullptr;
    TTapButton *imgBtn1 = nullptr;
    TTapButton *imgbtn2 = nullptr;
    TTapButton *imgbtn3 = nullptr;
    TTapButton *imgBtn6 = nullptr;
    TTapButton *imgbtn7 = nullptr;
    TTapButton *imgbtn5 = nullptr;
    QWidget *att1 = nullptr;
    QWidget *att3 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSearch();
    void buildRightArea();
    void buildBar();
    TTapButton *barButton(const QString &name, const QString &icon);
    void registerReceivers();
    void layoutSuggestionList();
    void layoutBarButton(TTapButton *button, int x, int width, int height);
    void chooseLine(int row);
    void takeFirstSuggestion();
    void areaTapped();
    void go(const QString &code, const QString &returnpage = QString());
    void updatePlaceLabel();
    void askWhenChannelFree();
    void watchTransport();
    void showNeutralMap();
    // The search-area picture read in the background by load number `load`.
    void searchMapRead(int load, const QImage &picture);
    int stripHeight() const;
    QFont suggestionFont(bool suggestion) const;
    QString typedText() const;
    double scale() const;

    void retryWordList();
    void clearSuggestions();
    void forgetWordListFailure();

    QString m_askedFor; // the text of the last suggestion request sent
    bool m_wordListFailed = false;
    bool m_askWaiting = false; // a request waits until the lookup channel is free
    QPointer<Tdmhttp> m_watched;
    bool m_mapFromFile = false;
    int m_mapLoads = 0; // newer loads replace older ones that are still decoding
};
