/*
 * Parses the viewer's command line with QCommandLineParser and reads the service account from the
 * environment into a ViewerOptions. A failed check sets *error, and parsing goes on. A later
 * failing check overwrites the message, so the caller sees the last one found, and the account
 * check comes last. Only a parse failure returns early, with the remaining fields left at their
 * defaults.
 */
#include "ViewerOptions.h"

#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "DemoPlace.h"

namespace tolkmaps::viewer {

namespace {

bool readSize(const QString& text, QSize* size) {
    // Each side takes 2 to 5 digits and only a lowercase 'x' between them: "1280x800" passes,
    // while "800X600" and "1x1" fail.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$")).match(text);
    // On failure, *size is left untouched.
    if (!match.hasMatch()) return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return true;
}

}  // namespace

ViewerOptions ViewerOptions::parse(const QStringList& arguments, QString* error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A map of the TolkMaps service."));
    parser.addHelpOption();
    // The help text lists every place name. The default is looked up through named(), so it
    // follows the list's spelling, and it becomes the first place's name if no Montevideo entry
    // exists.
    const QCommandLineOption place("place", "Start at a demo place: " +
                                   [] {
                                       QStringList names;
                                       for (const DemoPlace& p : DemoPlace::all()) names << p.name;
                                       return names.join(", ");
                                   }(),
                                   "NAME", DemoPlace::named("Montevideo").name);
    const QCommandLineOption design("design", "Design set to draw.", "NAME");
    const QCommandLineOption size("size", "Window size.", "WIDTHxHEIGHT", "1280x800");
    const QCommandLineOption screenshot("screenshot",
                                        "Write the window to a PNG once the map is complete, then quit.",
                                        "FILE");
    const QCommandLineOption timeout("timeout", "Longest wait for --screenshot, in seconds.",
                                     "SECONDS", "120");
    const QCommandLineOption nmea(
        "nmea", "Replay an NMEA log as the device's position and follow it.", "FILE");
    const QCommandLineOption tilt("tilt", "Start tilted this many degrees (0 .. 60).", "DEGREES");
    const QCommandLineOption objects("objects", "Show the sample objects over West Oakland.");
    const QCommandLineOption data("data", "Data folder of the kit (indoor floors in detail/).", "FOLDER");
    const QCommandLineOption indoor("indoor", "Start over West Oakland's post office with its floors.");
    parser.addOptions({place, design, size, screenshot, timeout, nmea, tilt, objects, data, indoor});

    ViewerOptions options;
    // parse() returns false with error text instead of ending the program the way process() would.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return options;
    }
    // showHelp prints the help and ends the process with status 0.
    if (parser.isSet("help")) parser.showHelp(0);
    options.place = parser.value(place);
    options.design = parser.value(design);
    options.screenshot = parser.value(screenshot);
    options.nmea = parser.value(nmea);
    options.objects = parser.isSet(objects);
    options.data = parser.value(data);
    options.indoor = parser.isSet(indoor);
    // --indoor overrides any --place.
    if (options.indoor) options.place = DemoPlace::named("West Oakland, post office").name;
    bool number = false;
    // The default is "120"; text that is not a number gives number == false and is reported.
    options.timeoutSeconds = parser.value(timeout).toDouble(&number);
    if (!number || options.timeoutSeconds <= 0) *error = "--timeout takes a positive number";
    if (!readSize(parser.value(size), &options.size)) *error = "--size takes WIDTHxHEIGHT";
    // The tilt is read only when given; otherwise it keeps ViewerOptions' default.
    if (parser.isSet(tilt)) {
        options.tilt = parser.value(tilt).toDouble(&number);
        if (!number || options.tilt < 0 || options.tilt > 60) *error = "--tilt takes 0 .. 60 degrees";
    }

    // The environment is read even after a command-line error has been recorded.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    options.configHost = environment.value("TOLKMAPS_CONFIG_HOST");
    options.consumerKey = environment.value("TOLKMAPS_CONSUMER_KEY");
    options.consumerSecret = environment.value("TOLKMAPS_CONSUMER_SECRET");
    options.caFile = environment.value("TOLKMAPS_CA_FILE");
    // Only the key and the secret are required; an empty config host or CA file passes here.
    if (options.consumerKey.isEmpty() || options.consumerSecret.isEmpty()) {
        *error = "TOLKMAPS_CONSUMER_KEY and TOLKMAPS_CONSUMER_SECRET name the service account "
                 "(./run.sh sets them)";
    }
    return options;
}

}  // namespace tolkmaps::viewer
