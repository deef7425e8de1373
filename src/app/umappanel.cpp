/*
 * Drives one map page whose behaviour depends on `mapdata.map_usage`, so that value must be set
 * before `ShowMap` runs. `ShowMap` picks the start centre, draws the circles and marker, and
 * builds the map view and geocoder on its first call. From then on the view reports zoom and
 * centre through signals, which keep `ZoomLevel`, `centerlat` and `centerlong` current. A tap on
 * the pick button writes that centre to the search area, the ad or the story. A new search area
 * also starts a reverse geocode and a download of the static picture. Search area positions are
 * kept in radians, while the map works in degrees.
 */
#include "app/umappanel.h"

#include "app/UMain.h"
#include "app/shellservices.h"
#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uitextref.h"
#include "listing/listingstate.h"
#include "net/geocoder.h"
#include "net/maptiles.h"
#include "net/outsideservices.h"
#include "net/requestglobals.h"
#include "ui/mapview.h"
#include "ui/pageframe.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {
// A QPointer goes back to null when the panel is destroyed, so `Current()` cannot hand out a
// dangling pointer.
QPointer<TMapPanel> g_panel;
// Not owned. Null stands for `currentcl`; a story set here has to stay alive while use 30 can
// still read or write it.
tCouleurLocale *g_placedStory = nullptr;

const QColor kPickBlue{0x00, 0x00, 0xff};
const QString kDefaultPickCaption = QStringLiteral("Use this center location as new search location");

double toDegrees(double radians) { return radians / M_PI * 180.0; }
double toRadians(double degrees) { return degrees / 180.0 * M_PI; }

// Returns a reference, so an assignment through it changes the caller's story itself and not a
// copy.
tCouleurLocale &placedStory() { return g_placedStory ? *g_placedStory : currentcl; }

// Six decimals, right-aligned in ten characters, then trimmed: the static map's coordinate form.
QString staticCoordinate(double degrees) { return QString::asprintf("%10.6f", degrees).trimmed(); }

// "city, street" of an ad for the address bar; a missing part leaves no stray comma.
QString addressText(const tItem &item)
{
    // City "Utrecht" with an empty street gives "Utrecht"; with street "Domplein" it gives
    // "Utrecht, Domplein".
    QStringList parts;
    for (const QString &part : {item.city_name.trimmed(), item.street.trimmed()})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(", "));
}

// A `uiscale` of zero or less counts as 1, so sizes never collapse to nothing.
double scale() { return uiscale > 0 ? uiscale : 1.0; }
// Rounds to the nearest pixel, halves away from zero: 58 at scale 1.25 is 72.5 and becomes 73.
int scaled(double v) { return int(std::lround(v * scale())); }

// The panel's buttons: white with a thin grey edge.
TTapButton *whiteButton(QWidget *parent, const QString &name, const QString &text, const QColor &stroke, int radius)
{
    auto *button = new TTapButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFill(Qt::white);
    button->setStroke(stroke, 1);
    button->setCornerRadius(radius);
    return button;
}
} // namespace

TMapPanel *TMapPanel::Of(TForm1 *form) { return form ? form->mapPanel() : nullptr; }

TMapPanel *TMapPanel::Current() { return g_panel; }

void TMapPanel::SetPlacedStory(tCouleurLocale *story) { g_placedStory = story; }

TMapPanel::TMapPanel(TForm1 &form, QWidget *parent)
    : QWidget(parent), m_form(&form), m_net(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("MapPanelContent"));
    // The panel built last is the one `Current()` returns.
    g_panel = this;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A use that keeps the previous centre opens at the search area on the first visit, not at 0,0.
    const QPointF search = searchCentreDegrees();
    // The point carries longitude in x and latitude in y, hence the crossed order here and
    // wherever `searchCentreDegrees` is used.
    centerlat = search.y();
    centerlong = search.x();
    buildControls();
}

// ---- controls ----------------------------------------------------------------------------

void TMapPanel::buildControls()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    TopBar = new QWidget(this);
    TopBar->setObjectName(QStringLiteral("TopBar"));
    TopBar->setAutoFillBackground(true);
    QPalette barPal = TopBar->palette();
    barPal.setColor(QPalette::Window, QColor(0xf4, 0xf1, 0xe8));
    TopBar->setPalette(barPal);
    auto *bar = new QHBoxLayout(TopBar);
    auto *coords = new QVBoxLayout;
    coords->setSpacing(0);
    lblLat = new QLabel(TopBar);
    lblLat->setObjectName(QStringLiteral("lblLat"));
    lblLong = new QLabel(TopBar);
    lblLong->setObjectName(QStringLiteral("lblLong"));
    for (QLabel *l : {lblLat, lblLong}) {
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        coords->addWidget(l);
    }
    bar->addLayout(coords);
    sEdit = new QLineEdit(TopBar);
    sEdit->setObjectName(QStringLiteral("sEdit"));
    sEdit->setPlaceholderText(QStringLiteral("City, street"));
    sEdit->setClearButtonEnabled(true);
    sEdit->setInputMethodHints(Qt::ImhNoPredictiveText);
    // Routes the field's key presses through `eventFilter`, which turns Enter into a search.
    sEdit->installEventFilter(this);
    bar->addWidget(sEdit, 1);
    Button4 = whiteButton(TopBar, QStringLiteral("Button4"), QStringLiteral("search"), QColor(0xa8, 0xa8, 0xa8), 6);
    bar->addWidget(Button4);
    column->addWidget(TopBar);

    ButtonRow = new QWidget(this);
    ButtonRow->setObjectName(QStringLiteral("ButtonRow"));
    auto *row = new QHBoxLayout(ButtonRow);
    CornerButton1 =
        whiteButton(ButtonRow, QStringLiteral("CornerButton1"), kDefaultPickCaption, QColor(0xb0, 0xb8, 0xd0), 10);
    CornerButton1->setIconResource(QStringLiteral(":/ui/icons/back.svg"));
    CornerButton1->setTextColor(kPickBlue);
    CornerButton1->setIconFraction(0.5);
    row->addWidget(CornerButton1);
    column->addWidget(ButtonRow);

    MapArea = new QWidget(this);
    MapArea->setObjectName(QStringLiteral("MapArea"));
    auto *area = new QVBoxLayout(MapArea);
    area->setContentsMargins(0, 0, 0, 0);
    column->addWidget(MapArea, 1);

    // The diagnostic log of the map: kept, not shown.
    mapmemo = new QPlainTextEdit(this);
    mapmemo->setObjectName(QStringLiteral("mapmemo"));
    mapmemo->setReadOnly(true);
    // The oldest lines drop out beyond 500, because each reported map move adds lines to this log.
    mapmemo->setMaximumBlockCount(500);
    mapmemo->hide();

    connect(Button4, &TTapButton::tapped, this, &TMapPanel::Button4Click);
    connect(CornerButton1, &TTapButton::tapped, this, &TMapPanel::CornerButton1Click);
    applyScale();
}

void TMapPanel::applyScale()
{
    const double s = scale();
    TopBar->setFixedHeight(scaled(58));
    TopBar->layout()->setContentsMargins(scaled(8), scaled(6), scaled(8), scaled(6));
    TopBar->layout()->setSpacing(scaled(8));
    ui::SetScaledFont(lblLat, 10, s);
    ui::SetScaledFont(lblLong, 10, s);
    const QFontMetrics fm(lblLat->font());
    // Sized for the longest longitude at the five decimals `showCoordinates` prints, so the search
    // field keeps its place whatever the position.
    const int coordWidth = fm.horizontalAdvance(QStringLiteral("Long: -180.00000")) + 4;
    lblLat->setFixedWidth(coordWidth);
    lblLong->setFixedWidth(coordWidth);
    ui::SetScaledFont(sEdit, 18, s);
    sEdit->setFixedHeight(scaled(42));
    ui::SetScaledFont(Button4, 15, s);
    Button4->setFixedSize(scaled(72), scaled(42));
    ButtonRow->setFixedHeight(scaled(54));
    ButtonRow->layout()->setContentsMargins(scaled(8), scaled(5), scaled(8), scaled(5));
    ui::SetScaledFont(CornerButton1, 15, s);
}

void TMapPanel::resizeEvent(QResizeEvent *) { applyScale(); }

bool TMapPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the address field searches, and goes no further.
    if (watched == sEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Button4Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMapPanel::mapLog(const QString &line) { mapmemo->appendPlainText(line); }

void TMapPanel::showCoordinates()
{
    lblLat->setText(QStringLiteral("Lat: ") + FormatNumber(centerlat, 5));
    lblLong->setText(QStringLiteral("Long: ") + FormatNumber(centerlong, 5));
}

// `searchfor` holds radians; the result is in degrees, as the map view expects.
QPointF TMapPanel::searchCentreDegrees() const { return {toDegrees(searchfor.long_), toDegrees(searchfor.lat)}; }

// ---- showing -----------------------------------------------------------------------------

void TMapPanel::startCentreForUse(int usage)
{
    const QPointF search = searchCentreDegrees();
    switch (usage) {
    case 1:
        sEdit->clear();
        centerlat = search.y();
        centerlong = search.x();
        break;
    case 2: {
        // `laststatus` names the page that `CornerButton1Click` goes back to. For "P3" the
        // position comes from `contactitem`, otherwise from `edititem`; `placeMarkerForUse` makes
        // the same choice, and the two must agree or the marker and the centre drift apart.
        const bool fromPieceEditor = m_form->laststatus == QLatin1String("P3");
        tItem &item = fromPieceEditor ? contactitem : edititem;
        sEdit->setText(addressText(item));
        // A latitude within 0.001 degrees of zero counts as not set. The search centre is then
        // written into the ad itself, so the marker drawn afterwards lands on the same spot.
        if (!fromPieceEditor && std::abs(item.gpslat) < 0.001) {
            item.gpslat = search.y();
            item.gpslong = search.x();
        }
        centerlat = item.gpslat;
        centerlong = item.gpslong;
        // Replaces the 11 that `ShowMap` has just set. This works because `ShowMap` hands
        // `ZoomLevel` to the view only after this method returns.
        if (fromPieceEditor)
            ZoomLevel = 14;
        break;
    }
    case 3:
    case 10: {
        sEdit->clear();
        double lat = 0, lon = 0;
        // Takes the centre from the routine that also places the marker, so the map opens with the
        // marker in the middle.
        placeMarkerForUse(usage, lat, lon);
        centerlat = lat;
        centerlong = lon;
        break;
    }
    case 30:
        sEdit->clear();
        // A story without a position opens at the search centre, where its marker goes too.
        if (std::abs(placedStory().gpslat) < 0.001) {
            placedStory().gpslat = search.y();
            placedStory().gpslong = search.x();
        }
        centerlat = placedStory().gpslat;
        centerlong = placedStory().gpslong;
        break;
    default: break; // the map's previous centre
    }
}

// The position of the thing placed or shown by a use (degrees); false when the use has none.
bool TMapPanel::placeMarkerForUse(int usage, double &lat, double &lon)
{
    switch (usage) {
    case 2: {
        const bool fromPieceEditor = m_form->laststatus == QLatin1String("P3");
        const tItem &item = fromPieceEditor ? contactitem : edititem;
        lat = item.gpslat;
        lon = item.gpslong;
        return true;
    }
    case 3:
    case 10: {
        // The block that opened the map put the position there (degrees); otherwise the ad or
        // story on screen (radians).
        if (mapdata.showlat != 0 || mapdata.showlong != 0) {
            lat = mapdata.showlat;
            lon = mapdata.showlong;
            return true;
        }
        const bool story = usage == 10;
        // An index outside `cllist`, such as -1, falls back to `currentcl`, so the list is not
        // read out of range.
        const tCouleurLocale &shownStory =
            currentclnumber >= 0 && currentclnumber < cllist.size() ? cllist.at(currentclnumber) : currentcl;
        lat = toDegrees(story ? shownStory.gpslat : selecteditem.gpslat);
        lon = toDegrees(story ? shownStory.gpslong : selecteditem.gpslong);
        return true;
    }
    case 30:
        // The same default as in `startCentreForUse`, repeated because `DefineMarkers` is public
        // and can reach this point without it.
        if (std::abs(placedStory().gpslat) < 0.001) {
            const QPointF search = searchCentreDegrees();
            placedStory().gpslat = search.y();
            placedStory().gpslong = search.x();
        }
        lat = placedStory().gpslat;
        lon = placedStory().gpslong;
        return true;
    default: return false;
    }
}

// The argument is ignored; the use comes from `mapdata`. The order matters: the centre is settled
// first, since for uses 2 and 30 that may also fill in a missing position, and the markers are
// then drawn from the result.
void TMapPanel::ShowMap(int)
{
    mapmemo->clear();
    sEdit->setAccessibleName(shellservices::Caption(uitext(147)));
    ui::SetClearButtonText(sEdit, shellservices::Caption(uitext(1104)));
    // Each visit starts at 11 again, whatever zoom the user left behind. It has to come before
    // `startCentreForUse`, which may raise it to 14.
    ZoomLevel = 11;
    const int usage = mapdata.map_usage;
    // Uses 1, 2 and 30 pick a position; 3 and 10 only show one, with its coordinates.
    const bool picks = usage == 1 || usage == 2 || usage == 30;
    if (picks)
        CornerButton1->setText(shellservices::Caption(usage == 1 ? 127 : 128));
    // Any other use leaves the rows and labels as the previous visit had them.
    if (picks || usage == 3 || usage == 10) {
        ButtonRow->setVisible(picks);
        lblLat->show();
        lblLong->show();
        TopBar->show();
        sEdit->setVisible(picks);
        Button4->setVisible(picks);
    }
    startCentreForUse(usage);
    showCoordinates();
    if (mapview2) {
        DefineMarkers();
        // The zoom's events store the map's old centre in centerlat/centerlong: keep the new one.
        const double lat = centerlat, lon = centerlong;
        mapview2->setZoom(ZoomLevel);
        mapview2->setCenter(lat, lon);
    } else {
        createMapView();
    }
    m_form->form2visible = picks;
    m_form->AniAan(-1);
}

// Runs once, from the first `ShowMap`. Until then `mapview2` and the geocoder are null, which is
// why other methods test them before use. The first zoom, centre and markers are set before the
// view's signals are connected, so whatever those calls emit does not overwrite the stored centre.
void TMapPanel::createMapView()
{
    const outsideservices::Addresses services = outsideservices::Current();
    mapview2 = new TMapView(MapArea);
    MapArea->layout()->addWidget(mapview2);
    auto *tiles = new TTileSource(this); // outlives the view, which never reads it after it is gone
    tiles->setUrlTemplate(services.tiles);
    tiles->setCacheFolder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/tiles"));
    mapview2->setTiles(tiles);
    connect(tiles, &TTileSource::tileArrived, mapview2, &TMapView::tilesArrived);
    mapview2->setAttribution(services.attribution);
    mapview2->setZoom(ZoomLevel);
    mapview2->setCenter(centerlat, centerlong);
    DefineMarkers();
    // Every pan or zoom ends with the stored centre and the circle following the map.
    connect(mapview2, &TMapView::zoomChanged, this, [this](double) { mapview2->getZoomLevel(); });
    // The view answers requests by signal, in a chain: a zoom change asks for the level, the level
    // is stored, then the centre is asked for. `ZoomLevel` must be stored before that last
    // request, because the centre's handler calls `UpdateMarkers`, which sizes the circle from it.
    connect(mapview2, &TMapView::zoomLevel, this, [this](double zoom) {
        ZoomLevel = zoom;
        mapview2->getCenterCoordinate();
    });
    connect(mapview2, &TMapView::moveEnd, this, [this] { mapview2->getCenterCoordinate(); });
    // A pick saves `centerlat` and `centerlong`, so this handler is what makes a dragged map
    // count.
    connect(mapview2, &TMapView::centerCoordinate, this, [this](double lat, double lon) {
        mapLog(QStringLiteral("getCenterCoord"));
        centerlat = lat;
        centerlong = lon;
        UpdateMarkers();
    });

    TMSFNCGeocoding1 = new TGeocoder(this);
    TMSFNCGeocoding1->setLanguage(profile.language);
    connect(TMSFNCGeocoding1, &TGeocoder::GeocodingResult, this, &TMapPanel::GeocodingResult);
    connect(TMSFNCGeocoding1, &TGeocoder::ReverseGeocodingResult, this, &TMapPanel::ReverseGeocodingResult);
}

// ---- markers and circles -----------------------------------------------------------------

float TMapPanel::calcCenterRadius(double azoom)
{
    // Indexed by zoom level. From level 1 on the radius halves at each step, or nearly so, while
    // the map's scale doubles, so the circle keeps about the same size on screen. Level 11 gives
    // 512 and level 14 gives 64.
    static const float kRadius[20] = {1000000, 512000, 256000, 128000, 64000, 32000, 16000, 8000, 4096, 2048,
                                      1024,    512,    256,    128,    64,    32,    16,    8,    4,    2};
    // NaN and infinity have no integer value to index with, so they are turned away before the
    // rounding.
    if (!std::isfinite(azoom))
        return 1;
    const long long zoom = RoundHalfEven(azoom);
    // Keeps the index inside the 20 entries; a level of -1 or 20 yields radius 1.
    if (zoom < 0 || zoom > 19)
        return 1;
    return kRadius[zoom];
}

// Rebuilds everything on the map, including removal of markers added by an address search. The
// indexes in `cSearch`, `c15km` and `ItemMarker` refer to the cleared lists, so all three are
// assigned anew here.
void TMapPanel::DefineMarkers()
{
    if (!mapview2)
        return;
    mapLog(QStringLiteral("Define Markers"));
    mapview2->beginUpdate();
    mapview2->clearMarkers();
    mapview2->clearCircles();
    const QPointF search = searchCentreDegrees();

    TMapCircle around;
    around.lat = search.y();
    around.lon = search.x();
    around.radius = double(RoundHalfEven(calcCenterRadius(ZoomLevel)));
    around.strokeColor = QColor(0xff, 0xff, 0x00);
    around.fillColor = QColor(0xff, 0x00, 0x00);
    around.fillOpacity = 0.35; // the map stays readable under the search spot
    around.strokeWidth = 2;
    cSearch = mapview2->addCircle(around);

    TMapCircle wide;
    wide.lat = search.y();
    wide.lon = search.x();
    // Fixed at every zoom: `UpdateMarkers` resizes only the circle at `cSearch`.
    wide.radius = 15000;
    wide.strokeColor = QColor(0xc0, 0xc0, 0xc0);
    wide.fillColor = QColor(0xc0, 0xc0, 0xc0);
    wide.fillOpacity = 0.2;
    wide.strokeWidth = 2;
    c15km = mapview2->addCircle(wide);

    // Stays -1 when the use has nothing to place, as with use 1.
    ItemMarker = -1;
    double lat = 0, lon = 0;
    if (placeMarkerForUse(mapdata.map_usage, lat, lon)) {
        TMapMarker marker;
        marker.lat = lat;
        marker.lon = lon;
        if (mapdata.map_usage == 3 && !selecteditem.title.isEmpty() && mapdata.showlat == 0)
            marker.title = selecteditem.title;
        ItemMarker = mapview2->addMarker(marker);
    }
    mapview2->endUpdate();
}

// Runs each time the view reports its centre, so it only changes the search circle's radius in
// place. Clearing and redrawing here would remove the marker of a found address at the next pan.
void TMapPanel::UpdateMarkers()
{
    if (!mapview2)
        return;
    mapLog(QStringLiteral("Update Markers. usage=") + QString::number(mapdata.map_usage));
    mapview2->beginUpdate();
    // The circle is looked up by index at each call and skipped when the view returns none.
    if (TMapCircle *circle = mapview2->circle(cSearch))
        circle->radius = double(RoundHalfEven(calcCenterRadius(ZoomLevel)));
    mapview2->endUpdate();
}

// ---- picking -----------------------------------------------------------------------------

void TMapPanel::CornerButton1Click()
{
    switch (mapdata.map_usage) {
    case 1:
        // Back to the radians `searchfor` is kept in: 52 degrees becomes about 0.90757. This must
        // precede `Get_Map`, which reads the new centre from there.
        searchfor.lat = toRadians(centerlat);
        searchfor.long_ = toRadians(centerlong);
        Log(QStringLiteral("New search centre %1, %2").arg(centerlat, 0, 'f', 6).arg(centerlong, 0, 'f', 6));
        m_form->ShowPage(m_form->laststatus, false);
        if (TMSFNCGeocoding1) {
            TMSFNCGeocoding1->ClearResults();
            // Set before the request goes out, because `ReverseGeocodingResult` drops answers that
            // arrive while it is false.
            m_reversePending = true;
            TMSFNCGeocoding1->ReverseGeocode(centerlat, centerlong);
        }
        Get_Map(1);
        shellservices::SendRequest(25);
        break;
    case 2:
        // From the contact editor the position goes into its copy, which it hands on at Back.
        edititem.gpslat = centerlat;
        edititem.gpslong = centerlong;
        // The ad positions stay in degrees, without the conversion used for the search area.
        pieceitem.gpslat = centerlat;
        pieceitem.gpslong = centerlong;
        contactitem.gpslat = centerlat;
        contactitem.gpslong = centerlong;
        if (m_form->laststatus == QLatin1String("Q3"))
            updateQ3Label();
        m_form->ShowPage(m_form->laststatus, false);
        break;
    case 30:
        placedStory().gpslat = centerlat;
        placedStory().gpslong = centerlong;
        m_form->ShowPage(m_form->laststatus, false);
        break;
    default: break;
    }
}

// The guided step shows the picked position in its label "lat=...  long=...".
void TMapPanel::updateQ3Label()
{
    // There is nothing to update when the step has no frame.
    TPageFrame *step = m_form->FrameOf(QStringLiteral("Q3"));
    if (!step)
        return;
    const QString text =
        QStringLiteral("lat=") + FormatNumber(centerlat, 6) + QStringLiteral("  long=") + FormatNumber(centerlong, 6);
    // The label is recognised by its text, not by an object name. The new text must therefore keep
    // starting with "lat=", or the next pick would no longer find it.
    for (QLabel *label : step->findChildren<QLabel *>())
        if (label->text().startsWith(QLatin1String("lat=")))
            label->setText(text);
}

// ---- address search ----------------------------------------------------------------------

void TMapPanel::Button4Click()
{
    const QString text = sEdit->text().trimmed();
    if (text.isEmpty() || !TMSFNCGeocoding1)
        return;
    // An address search cancels interest in a reverse lookup still under way, so its late answer
    // no longer changes `gpszipcode`.
    m_reversePending = false;
    TMSFNCGeocoding1->Geocode(text);
}

void TMapPanel::GeocodingResult(const QList<TGeoItem> &items)
{
    if (items.isEmpty() || !mapview2)
        return; // an unknown address leaves the map as it is
    // Only the first match is used; further ones are ignored.
    const TGeoItem &first = items.first();
    TMapMarker marker;
    marker.lat = first.lat;
    marker.lon = first.lon;
    marker.title = first.address;
    // The index is not kept, so repeated searches add up their markers until `DefineMarkers`
    // clears them.
    mapview2->addMarker(marker);
    // Centre first, then zoom: the zoom's events read the map's centre back into `centerlat` and
    // `centerlong`, and that should already be the found address when the user taps the pick
    // button.
    mapview2->setCenter(first.lat, first.lon);
    mapview2->setZoom(16);
}

void TMapPanel::ReverseGeocodingResult(const QList<TGeoItem> &items)
{
    if (!m_reversePending || items.isEmpty())
        return;
    m_reversePending = false;
    const TGeoItem &first = items.first();
    // The trim removes the joining space when the city or the postal code is missing.
    const QString place = (first.city + QLatin1Char(' ') + first.postalCode).trimmed();
    mapLog(QStringLiteral("Postcode=") + place);
    // Written before the flag. The release store below ensures that a thread which sees the flag
    // through an acquire load also sees this text; swapping the two would lose that.
    gpszipcode = place;
    idle.GPS_have_new_zipcode.store(true, std::memory_order_release);
    m_form->WakeIdle();
}

// ---- the static search-area picture ------------------------------------------------------

QString TMapPanel::SearchMapFile() { return datadir + QStringLiteral("searchmap.png"); }

QString TMapPanel::StaticMapUrl(double latDeg, double longDeg)
{
    const outsideservices::Addresses services = outsideservices::Current();
    // 5.25 is padded to "  5.250000" and trimmed to "5.250000". The decimal mark is a point in any
    // locale, which matters because a comma separates the two coordinates.
    const QString lat = staticCoordinate(latDeg);
    const QString lon = staticCoordinate(longDeg);
    // The address is used as the settings give it (the public service is https).
    const QString text = services.staticmap + QStringLiteral("/maps/api/staticmap?") + QStringLiteral("center=") + lat
                         + QLatin1Char(',') + lon + QStringLiteral("&zoom=") + QStringLiteral("9")
                         + QStringLiteral("&size=") + QStringLiteral("256") + QLatin1Char('x') + QStringLiteral("256")
                         + QStringLiteral("&maptype=") + QStringLiteral("roadmap") + QStringLiteral("&scale=2")
                         + QStringLiteral("&markers=color:red|label:.|") + lat + QLatin1Char(',') + lon
                         + QStringLiteral("&format=png") + QStringLiteral("&sensor=false") + QStringLiteral("&key=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(services.staticmapkey));
    // Full encoding also escapes the "|" characters in the marker parameter, which may not appear
    // raw in a URL.
    return QUrl(text, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
}

bool TMapPanel::mapBusy() const { return m_form->getmapbusy; }

void TMapPanel::setMapBusy(bool busy) { m_form->getmapbusy = busy; }

// The argument is ignored. The busy flag is raised first, and each path from there on must lower
// it, either directly or through `endStaticMap`.
void TMapPanel::Get_Map(int)
{
    if (mapBusy())
        return;
    setMapBusy(true);
    // This limit is in radians, about 0.057 degrees. Below it the centre counts as unset and is
    // filled from `mapdata`, which holds degrees.
    if (std::abs(searchfor.lat) < 0.001) {
        searchfor.lat = toRadians(mapdata.searchlat);
        searchfor.long_ = toRadians(mapdata.searchlong);
        if (std::abs(searchfor.lat) < 0.001) {
            m_form->Toast(QStringLiteral("No Position"), 1);
            // Cleared directly, so this exit does not emit `staticMapFinished`.
            setMapBusy(false);
            return;
        }
    }
    if (!outsideservices::StaticMapAvailable(outsideservices::Current())) {
        Log(QStringLiteral("Get_map: no static map service set"));
        endStaticMap(false);
        return;
    }
    const QString url = StaticMapUrl(toDegrees(searchfor.lat), toDegrees(searchfor.long_));
    QNetworkRequest request{QUrl(url)};
    outsideservices::PrepareRequest(request, 20000);
    ++staticMapDownloads;
    // The logged address is cut at "&key=", which keeps the service key out of the log. This
    // relies on `StaticMapUrl` putting the key last.
    Log(QStringLiteral("Get_map ") + url.left(url.indexOf(QStringLiteral("&key="))));
    QNetworkReply *reply = m_net->get(request);
    outsideservices::BoundReplySize(reply);
    // With the panel as context object, the handler is not called once the panel is gone.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { staticMapArrived(reply); });
}

// Every end of a download clears the busy flag, or no later pick would get its picture.
void TMapPanel::endStaticMap(bool saved)
{
    // Lowered before the signal, so a slot that calls `Get_Map` directly is not turned away as
    // busy.
    setMapBusy(false);
    emit staticMapFinished(saved);
}

void TMapPanel::staticMapArrived(QNetworkReply *reply)
{
    // Covers every return below. The deletion waits for the event loop, so the reply can still be
    // read in this method.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        Log(QStringLiteral("Get_map err 1: ") + reply->errorString());
        endStaticMap(false);
        return;
    }
    // Asks for one byte more than allowed, so a reply of exactly the limit passes and a longer one
    // shows itself by its size.
    const QByteArray bytes = reply->read(outsideservices::kMaxReplyBytes + 1);
    QImage picture;
    // An error page or a cut-off picture never replaces the one the home screen shows.
    if (bytes.size() > outsideservices::kMaxReplyBytes || !picture.loadFromData(bytes)) {
        Log(QStringLiteral("Get_map err 2: the reply is no picture"));
        endStaticMap(false);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the old picture only at `commit()`, so a
    // failed write leaves the previous one intact.
    QSaveFile file(SearchMapFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Log(QStringLiteral("Get_map err 2: ") + file.errorString());
        endStaticMap(false);
        return;
    }
    // Emitted after the commit, so a slot that loads the path finds the complete new picture; the
    // busy flag is still up at this moment.
    emit searchMapSaved(SearchMapFile());
    endStaticMap(true);
}
