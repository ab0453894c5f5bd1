/*
 * Wraps a position source and a compass, and filters what they report before passing it on. The
 * constructor takes the system's default source, and replayNmeaLog can swap in a log replay.
 * positionUpdated drops fixes that moved too little and emits the rest. headingFound, fed by the
 * compass or otherwise by the fix's course, drops small turns. start and stop switch both inputs,
 * guarded by m_active.
 */
#include "MyLocationManager.h"

#include <QCompass>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QtDebug>
#include <cmath>

MyLocationManager::MyLocationManager(QObject* parent) : QObject(parent) {
    // The default source may be null when no positioning backend exists; useSource and start allow
    // for that.
    useSource(QGeoPositionInfoSource::createDefaultSource(this));
    m_compass = new QCompass(this);
    // False without a compass backend; headings then come from the course.
    m_compassHeading = m_compass->connectToBackend();
    connect(m_compass, &QCompass::readingChanged, this, &MyLocationManager::compassReadingChanged);
}

MyLocationManager::~MyLocationManager() {
    stop();
}

bool MyLocationManager::replayNmeaLog(const QString& path) {
    auto* log = new QFile(path);
    if (!log->open(QIODevice::ReadOnly)) {
        qWarning("requestLocation fail. (%s: %s)", qPrintable(path),
                 qPrintable(log->errorString()));
        // The file has no parent yet, so it is deleted by hand; once setParent runs, the replay
        // owns it.
        delete log;
        return false;
    }
    auto* replay = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, this);
    log->setParent(replay);
    replay->setDevice(log);
    replay->setUserEquivalentRangeError(kRangeErrorMetres);
    // The old source is stopped before it is deleted, and the replay starts only if updates were
    // running before.
    const bool wasActive = m_active;
    stop();
    delete m_source;
    useSource(replay);
    // The log's course replaces the compass, even on a machine that has one.
    m_compassHeading = false;
    if (wasActive) start();
    return true;
}

void MyLocationManager::useSource(QGeoPositionInfoSource* source) {
    m_source = source;
    if (!m_source) return;
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            &MyLocationManager::positionUpdated);
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [](QGeoPositionInfoSource::Error error) {
                // The last position stays.
                qWarning("requestLocation fail. (error %d)", int(error));
            });
}

void MyLocationManager::start() {
    if (m_active) return;
    m_active = true;
    if (m_source) m_source->startUpdates();
    if (m_compassHeading) m_compass->start();
}

void MyLocationManager::stop() {
    if (!m_active) return;
    m_active = false;
    if (m_source) m_source->stopUpdates();
    m_compass->stop();
}

double MyLocationManager::accuracyRadius(const QGeoPositionInfo& fix) {
    double sum = 0.0;
    int count = 0;
    for (const auto attribute :
         {QGeoPositionInfo::HorizontalAccuracy, QGeoPositionInfo::VerticalAccuracy}) {
        // Missing accuracies come as NaN.
        const double value = fix.attribute(attribute);
        // Negative values count as missing: accuracies of 10 and NaN give 10, while 10 and 20 give
        // 15.
        if (!std::isfinite(value) || value < 0.0) continue;
        sum += value;
        ++count;
    }
    return count == 0 ? 0.0 : sum / count;
}

void MyLocationManager::positionUpdated(const QGeoPositionInfo& fix) {
    if (!fix.coordinate().isValid()) return;
    // The first valid fix always passes the distance filter.
    const bool first = !m_current.isValid();
    // A dropped fix leaves m_current unchanged, so steps of 3 m are measured from the last kept
    // fix and pass once they add up to 5 m.
    if (!first && fix.coordinate().distanceTo(m_current.coordinate()) < kDistanceFilterMetres)
        return;
    m_current = fix;
    emit didUpdateLocations(fix);
    // The course is used only when there is no compass.
    if (!m_compassHeading && fix.hasAttribute(QGeoPositionInfo::Direction)) {
        headingFound(fix.attribute(QGeoPositionInfo::Direction));
    }
}

void MyLocationManager::compassReadingChanged() {
    if (m_compass->reading()) headingFound(m_compass->reading()->azimuth());
}

void MyLocationManager::headingFound(double degrees) {
    // Without a position there is nowhere to show a heading.
    if (!m_current.isValid() || !std::isfinite(degrees)) return;
    if (m_heading &&
        std::fabs(std::remainder(degrees - *m_heading, 360.0)) < kHeadingFilterDegrees) {
        return;
    }
    m_heading = degrees;
    emit didUpdateHeading(degrees);
}
