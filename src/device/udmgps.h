#pragma once

// The location module: switches the device's position source on and off, keeps the last fix
// where screens read it, and signals the banners the shell shows (waiting for a fix, permission
// refused).
//
// Which source is used comes from the settings file, section "location":
//   source   = device (the platform's default position source; the default)
//            | nmea   (replays the NMEA file named by `nmeafile`, for demos and tests)
//            | none   (no position: searches stay at the stored search position)
//   nmeafile = path of the NMEA file; a relative path is taken from the data folder.

#include <QObject>
#include <QPointer>
#include <QString>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

class TdmGPS : public QObject {
    Q_OBJECT
public:
    explicit TdmGPS(QObject *parent = nullptr);
    ~TdmGPS() override;

    // Puts the state back to "no fix, sensor off".
    void DataModuleCreate();
    // Switches the position source on or off; true when that worked.
    bool turn_on_gps(bool turnon);
    // A new position (degrees) from the source.
    void LocationSensor1LocationChanged(double newlat, double newlong);

    // True when (fixlat, fixlong) holds a real position: (0, 0) means no fix yet, and screens
    // treat anything within 0.01 degrees of it the same way.
    bool HasFix() const;

    // Replaces the settings' choice of source (tests). The module takes ownership; nullptr
    // means "no source available".
    void SetSourceForTest(QGeoPositionInfoSource *source);

    // The source the settings ask for, or nullptr when there is none (or "none" is chosen).
    static QGeoPositionInfoSource *CreateConfiguredSource(const QString &settingsPath, QObject *parent);

    // Last fix (degrees) and the local time it arrived (day count); state of the sensor.
    double fixlat = 0;
    double fixlong = 0;
    double fixtime = 0;
    bool sensoron = false;
    bool fixtoggle = false;

signals:
    // A banner of the kind (TErrorKind) goes on or off; the main window shows it.
    void ErrorBanner(int errorKind, bool on);
    // Emitted after every fix, once the fields above hold it.
    void LocationChanged();
    // Emitted when the sensor was switched off because of an error.
    void SensorStopped();

private:
    QGeoPositionInfoSource *source();
    void positionUpdated(const QGeoPositionInfo &info);
    void sourceError(int error);
    void refuse(const QString &message);

    QPointer<QGeoPositionInfoSource> m_source;
    bool m_sourceChosen = false;
};

// The one location module of the program (nullptr before it is created).
extern TdmGPS *dmGPS;
// The location module, created on first use when the main window has not made one yet.
TdmGPS *EnsureGPS();
