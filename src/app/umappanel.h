#pragma once

// The map page "WX2": a panel of the main window that serves every map use chosen by
// `mapdata.map_usage` (search area, placing an ad or a story, showing an ad or a story). It owns
// the interactive map, the geocoder and the download of the static search-area picture
// "searchmap.png" that the home screen shows.
//
// The main window makes the panel in its MapPanel, calls ShowMap when the page is entered and
// shows a new search-area picture on the home screen when the panel signals it. Leaving the page
// is the main window's (LeaveMap).
//
// Positions read for the uses that show something: uses 3 and 10 take `mapdata.showlat`/
// `showlong` (degrees) as the opener set them; without them use 3 shows `selecteditem` and use
// 10 the story `cllist[currentclnumber]` (radians). Use 30 places the story set with
// SetPlacedStory (degrees), `currentcl` by default.

#include "common/uCommon.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class TForm1;
class TGeocoder;
class TMapView;
class TTapButton;
struct TGeoItem;

class TMapPanel : public QWidget {
    Q_OBJECT
public:
    // The panel of a main window, created inside its MapPanel on first use.
    static TMapPanel *Of(TForm1 *form);
    // The panel of the one main window, nullptr before the map was first needed.
    static TMapPanel *Current();

    TMapPanel(TForm1 &form, QWidget *parent);

    void ShowMap(int kind);
    void DefineMarkers();
    void UpdateMarkers();
    static float calcCenterRadius(double azoom);
    void CornerButton1Click();
    void Button4Click();
    // Downloads the static search-area picture in the background; a call while one runs is
    // ignored. Returns at once.
    void Get_Map(int welke);
    // The static-map request for the search centre (degrees), key included.
    static QString StaticMapUrl(double latDeg, double longDeg);
    // Where "searchmap.png" is kept.
    static QString SearchMapFile();
    // The story that use 30 places; nullptr restores `currentcl`.
    static void SetPlacedStory(tCouleurLocale *story);

    // Fields of the map, named as the rest of the program knows them.
    TMapView *mapview2 = nullptr;
    TGeocoder *TMSFNCGeocoding1 = nullptr;
    int cSearch = -1; // circle indexes in the map view
    int c15km = -1;
    int ItemMarker = -1;
    double ZoomLevel = 11;
    double centerlat = 0;
    double centerlong = 0;
    // A static-map download runs: the main window's `getmapbusy`.
    bool mapBusy() const;
    int staticMapDownloads = 0; // started downloads, for the log and tests

    // Components.
    QWidget *TopBar = nullptr;
    QLabel *lblLat = nullptr;
    QLabel *lblLong = nullptr;
    QLineEdit *sEdit = nullptr;
    TTapButton *Button4 = nullptr;
    QWidget *ButtonRow = nullptr;
    TTapButton *CornerButton1 = nullptr;
    QWidget *MapArea = nullptr;
    QPlainTextEdit *mapmemo = nullptr;

signals:
    // "searchmap.png" was written anew.
    void searchMapSaved(const QString &path);
    // The static-map download ended (saved or not).
    void staticMapFinished(bool saved);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void buildControls();
    void applyScale();
    void createMapView();
    void mapLog(const QString &line);
    void showCoordinates();
    QPointF searchCentreDegrees() const;
    void startCentreForUse(int usage);
    bool placeMarkerForUse(int usage, double &lat, double &lon);
    void GeocodingResult(const QList<TGeoItem> &items);
    void ReverseGeocodingResult(const QList<TGeoItem> &items);
    void staticMapArrived(QNetworkReply *reply);
    void setMapBusy(bool busy);
    void endStaticMap(bool saved);
    void updateQ3Label();

    TForm1 *m_form = nullptr;
    QNetworkAccessManager *m_net = nullptr;
    bool m_reversePending = false;
};
