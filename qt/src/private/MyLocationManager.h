#ifndef TOLKMAPS_QT_MYLOCATIONMANAGER_H
#define TOLKMAPS_QT_MYLOCATIONMANAGER_H

#include <QGeoPositionInfo>
#include <QObject>
#include <QPointer>
#include <optional>

class QCompass;
class QGeoPositionInfoSource;

// The device's position and heading: positions from the system's location
// service (or an NMEA log replayed at its own pace), the heading from the
// compass sensor when the machine has one and from the course over ground
// otherwise. Positions closer than 5 m to the last one and headings within
// 5 degrees of the last one are left out, and so is any heading before the
// first position. Nothing is asked of the system until start. GUI thread.
class MyLocationManager : public QObject {
    Q_OBJECT

public:
    static constexpr double kDistanceFilterMetres = 5.0;
    static constexpr double kHeadingFilterDegrees = 5.0;
    // Metres of error per unit of dilution of precision, for NMEA fixes.
    static constexpr double kRangeErrorMetres = 5.0;

    explicit MyLocationManager(QObject* parent = nullptr);
    ~MyLocationManager() override;

    // Replays the NMEA log at `path` instead of the system's service, and
    // takes the heading from its course; false when the file cannot be read.
    bool replayNmeaLog(const QString& path);
    void start();
    void stop();
    bool isActive() const { return m_active; }

    // Metres around a fix that the device may be in: the mean of its
    // horizontal and vertical accuracies, of the one it has when it lacks
    // the other, 0 when it has neither.
    static double accuracyRadius(const QGeoPositionInfo& fix);

signals:
    void didUpdateLocations(const QGeoPositionInfo& location);
    // Degrees clockwise from north that the device faces.
    void didUpdateHeading(double degrees);

private:
    void useSource(QGeoPositionInfoSource* source);
    void positionUpdated(const QGeoPositionInfo& fix);
    void compassReadingChanged();
    void headingFound(double degrees);

    QPointer<QGeoPositionInfoSource> m_source;
    QCompass* m_compass = nullptr;
    // The compass gives headings; else the course over ground does.
    bool m_compassHeading = false;
    QGeoPositionInfo m_current;
    std::optional<double> m_heading;
    bool m_active = false;
};

#endif
