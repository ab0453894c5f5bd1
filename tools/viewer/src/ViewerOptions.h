#ifndef TOLKMAPS_VIEWER_VIEWEROPTIONS_H
#define TOLKMAPS_VIEWER_VIEWEROPTIONS_H

#include <QSize>
#include <QString>
#include <QStringList>

namespace tolkmaps::viewer {

// What tolkmaps-viewer is told: the command line, and the map service from
// the environment (TOLKMAPS_CONFIG_HOST, TOLKMAPS_CONSUMER_KEY,
// TOLKMAPS_CONSUMER_SECRET, TOLKMAPS_CA_FILE), as ./run.sh sets it.
struct ViewerOptions {
    QString place;
    QString design;
    QSize size{1280, 800};
    // Write the window to this PNG once the map is complete, then quit.
    QString screenshot;
    // Show the sample objects over West Oakland from the start.
    bool objects = false;
    double timeoutSeconds = 120.0;
    // Replay this NMEA log as the device's position and follow it.
    QString nmea;
    // Degrees of tilt to start with instead of the place's; below 0: the place's.
    double tilt = -1.0;
    // The kit's data folder (indoor detail files under "detail/"); empty:
    // the kit's own.
    QString data;
    // Start over West Oakland's post office at level 17, its floors shown.
    bool indoor = false;

    QString configHost;
    QString consumerKey;
    QString consumerSecret;
    QString caFile;

    // Reads the arguments (the program name first); on a bad one `error`
    // says why and the result is not to be used.
    static ViewerOptions parse(const QStringList& arguments, QString* error);
};

}  // namespace tolkmaps::viewer

#endif
