/*
 * Keeps the last known position and reports changes and failures of the position source through
 * signals. The source is created at the first turn_on_gps call and stays owned by this object; its
 * updates pass through positionUpdated to LocationSensor1LocationChanged, its errors through
 * sourceError. The flag sensoron ties these together: updates count only while it is set, and
 * every stop or failure clears it.
 */
#include "device/udmgps.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uCommon.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QSettings>
#include <cmath>

TdmGPS *dmGPS = nullptr;

TdmGPS *EnsureGPS()
{
    // The constructor stores the new object in dmGPS itself, so the result is not assigned here.
    // The application object becomes its parent and deletes it.
    if (!dmGPS)
        new TdmGPS(QCoreApplication::instance());
    return dmGPS;
}

TdmGPS::TdmGPS(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmGPS"));
    // The first instance keeps the global pointer; a later one works on its own and does not
    // replace it.
    if (!dmGPS)
        dmGPS = this;
    DataModuleCreate();
}

TdmGPS::~TdmGPS()
{
    if (m_source && sensoron)
        m_source->stopUpdates();
    if (dmGPS == this)
        dmGPS = nullptr;
}

void TdmGPS::DataModuleCreate()
{
    fixlat = 0;
    fixlong = 0;
    fixtime = 0;
    sensoron = false;
    fixtoggle = false;
}

// Zero for both coordinates stands for no fix, so 0.005/0.005 counts as none, while 0.005/5.2 is a
// fix because one coordinate is enough.
bool TdmGPS::HasFix() const { return std::fabs(fixlat) >= 0.01 || std::fabs(fixlong) >= 0.01; }

QGeoPositionInfoSource *TdmGPS::CreateConfiguredSource(const QString &settingsPath, QObject *parent)
{
    // Used when there is no settings file or no such key. Any value other than "none" and "nmea"
    // also leads to the platform's default source.
    QString kind = QStringLiteral("device");
    QString nmea;
    if (!settingsPath.isEmpty() && QFile::exists(settingsPath)) {
        QSettings settings(settingsPath, QSettings::IniFormat);
        kind = settings.value(QStringLiteral("location/source"), kind).toString().trimmed().toLower();
        nmea = settings.value(QStringLiteral("location/nmeafile")).toString().trimmed();
    }
    if (kind == QLatin1String("none"))
        return nullptr;
    if (kind == QLatin1String("nmea")) {
        if (QFileInfo(nmea).isRelative())
            nmea = QDir(datadir).filePath(nmea);
        auto *file = new QFile(nmea);
        if (!file->open(QIODevice::ReadOnly)) {
            Log(QStringLiteral("location: NMEA file not readable: ") + nmea);
            delete file;
            return nullptr;
        }
        auto *replay = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        // Until here the file has no parent, which is why the failure branch deletes it by hand.
        // From now on it lives as long as the source that reads it.
        file->setParent(replay);
        replay->setDevice(file);
        return replay;
    }
    return QGeoPositionInfoSource::createDefaultSource(parent);
}

void TdmGPS::SetSourceForTest(QGeoPositionInfoSource *source)
{
    if (m_source) {
        m_source->stopUpdates();
        delete m_source;
    }
    m_source = source;
    // Set for a null source too, so that a device without one does not repeat the search at every
    // call.
    m_sourceChosen = true;
    if (source) {
        source->setParent(this);
        connect(source, &QGeoPositionInfoSource::positionUpdated, this, &TdmGPS::positionUpdated);
        // The lambda turns the enum into the int that sourceError takes; with this object as
        // context the connection ends when it is destroyed.
        connect(source, &QGeoPositionInfoSource::errorOccurred, this,
                [this](QGeoPositionInfoSource::Error e) { sourceError(static_cast<int>(e)); });
    }
}

QGeoPositionInfoSource *TdmGPS::source()
{
    if (!m_sourceChosen)
        SetSourceForTest(CreateConfiguredSource(cfgfile, this));
    return m_source;
}

bool TdmGPS::turn_on_gps(bool turnon)
{
    QGeoPositionInfoSource *src = source();
    if (!turnon) {
        if (src && sensoron)
            src->stopUpdates(); // only a running source: stopping it twice makes it complain
        // Cleared even without a source; an update still under way is then dropped by
        // positionUpdated.
        sensoron = false;
        emit ErrorBanner(ekWaitGPS, false);
        return true;
    }
    if (!src) {
        // No position source on this device: searches stay at the stored search position.
        // That is not a refusal, so the permission is left as it is.
        Log(QStringLiteral("error gps: no position source available"));
        sensoron = false;
        return false;
    }
    src->startUpdates();
    // Read straight after the start, so that a refusal already known by then reaches the caller as
    // the return value.
    if (src->error() == QGeoPositionInfoSource::AccessError) {
        refuse(QStringLiteral("location permission refused"));
        return false;
    }
    if (src->error() == QGeoPositionInfoSource::ClosedError
        || src->error() == QGeoPositionInfoSource::UnknownSourceError) {
        Log(QStringLiteral("error gps: position source not available"));
        src->stopUpdates();
        sensoron = false;
        return false;
    }
    sensoron = true;
    // An earlier fix survives switching off and on, so the waiting banner is raised only when no
    // position is known at all.
    if (!HasFix())
        emit ErrorBanner(ekWaitGPS, true);
    return true;
}

void TdmGPS::LocationSensor1LocationChanged(double newlat, double newlong)
{
    fixlat = newlat;
    fixlong = newlong;
    fixtime = ToTDateTime(QDateTime::currentDateTime());
    // Flips at every update, even when the coordinates stay the same. All fields are set before
    // the signals, so receivers read the new position.
    fixtoggle = !fixtoggle;
    emit ErrorBanner(ekWaitGPS, false);
    emit LocationChanged();
}

void TdmGPS::positionUpdated(const QGeoPositionInfo &info)
{
    if (!sensoron || !info.isValid())
        return;
    LocationSensor1LocationChanged(info.coordinate().latitude(), info.coordinate().longitude());
}

void TdmGPS::sourceError(int error)
{
    switch (static_cast<QGeoPositionInfoSource::Error>(error)) {
    case QGeoPositionInfoSource::AccessError: refuse(QStringLiteral("location permission refused")); break;
    case QGeoPositionInfoSource::ClosedError:
    case QGeoPositionInfoSource::UnknownSourceError:
        Log(QStringLiteral("error gps: position source closed"));
        if (m_source)
            m_source->stopUpdates();
        // The last position is kept; only the waiting ends and listeners learn that the sensor
        // stopped.
        sensoron = false;
        emit ErrorBanner(ekWaitGPS, false);
        emit SensorStopped();
        break;
    default:
        // A time-out only means no fix yet: keep waiting.
        break;
    }
}

void TdmGPS::refuse(const QString &message)
{
    Log(QStringLiteral("error ios gps: ") + message);
    if (m_source)
        m_source->stopUpdates();
    sensoron = false;
    // The permission state changes before the signals go out, so receivers that check it already
    // see the refusal.
    permissions.Access_fine_location = false;
    gpsnotgranted = true;
    emit ErrorBanner(ekWaitGPS, false);
    emit ErrorBanner(ekGPSNoPermission, true);
    emit SensorStopped();
}
