/*
 * Supplies the images of the map controls. image() prefers a PNG shipped in the kit's resources
 * for the set, and otherwise paints one from that set's palette. Each painter starts from
 * canvas(), so all drawing is in points at the given device pixel ratio. The compass parts, the
 * location button in two states and the position dot each have their own routine.
 */
#include "ControlImages.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "KitResources.h"

// Six colours per set: the face and its pressed shade, the rim, the needle's two halves, and an
// accent for the location button and the dot.
struct ControlImages::Palette {
    QColor face;
    QColor faceFocus;
    QColor rim;
    QColor north;
    QColor south;
    QColor accent;
};

// Maps button type 0 to set 1, type 1 to set 2, and type 2 or more to set 3; for instance 7 gives
// 3.
int ControlImages::setFor(qint64 buttonType) {
    // Taken as unsigned, as the interface does: a negative type is large.
    return int(std::min<quint64>(quint64(buttonType), 2)) + 1;
}

const ControlImages::Palette& ControlImages::palette(int set) {
    static const Palette kLight{QColor(255, 255, 255), QColor(226, 230, 236), QColor(160, 168, 178),
                                QColor(224, 69, 58),   QColor(150, 158, 168), QColor(26, 115, 232)};
    static const Palette kDark{QColor(47, 53, 64),   QColor(70, 78, 92),    QColor(20, 23, 29),
                               QColor(255, 107, 94), QColor(201, 206, 214), QColor(138, 180, 248)};
    static const Palette kBlue{QColor(26, 115, 232),  QColor(15, 91, 191),   QColor(12, 72, 150),
                               QColor(255, 255, 255), QColor(156, 195, 255), QColor(255, 255, 255)};
    // Set 2 is dark, set 3 is blue, and any other number falls back to light.
    return set == 2 ? kDark : set == 3 ? kBlue : kLight;
}

QImage ControlImages::image(const QString& name, int set, qreal scale) {
    // A file found as icons/pt<set>/<name>.png wins. It is only tagged with the scale, not
    // resized, so its logical size is its pixel size divided by the scale.
    const QString supplied =
        KitResources::file(QStringLiteral("icons/pt%1/%2.png").arg(set).arg(name));
    if (!supplied.isEmpty()) {
        QImage loaded(supplied);
        loaded.setDevicePixelRatio(scale);
        return loaded;
    }
    const Palette& colours = palette(set);
    if (name == QLatin1String("compass_bg")) return compassBackground(colours, false, scale);
    if (name == QLatin1String("compass_bg_focus")) return compassBackground(colours, true, scale);
    if (name == QLatin1String("compass_needle")) return compassNeedle(colours, scale);
    if (name == QLatin1String("btn_gps_on")) return locationButton(colours, false, scale);
    if (name == QLatin1String("btn_gps_focus")) return locationButton(colours, true, scale);
    // The dot keeps the blue of the first set on the blue buttons.
    if (name == QLatin1String("icon_current"))
        return positionDot(palette(set == 3 ? 1 : set), scale);
    // An unknown name yields a null image.
    return QImage();
}

QImage ControlImages::canvas(int side, qreal scale) {
    // The buffer is side times scale pixels and carries the ratio, so painters work in points: a
    // side of 40 at scale 2 gives 80 by 80 pixels.
    QImage image(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

QImage ControlImages::compassBackground(const Palette& colours, bool focus, qreal scale) {
    QImage image = canvas(kControlSide, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2.5-point inset on each side leaves room for the rim pen and for the shadow shifted 1.2
    // points down.
    const QRectF disc(2.5, 2.5, kControlSide - 5.0, kControlSide - 5.0);
    // A soft shadow under the disc.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(disc.translated(0, 1.2));
    painter.setBrush(focus ? colours.faceFocus : colours.face);
    painter.setPen(QPen(colours.rim, 1.0));
    painter.drawEllipse(disc);
    return image;
}

QImage ControlImages::compassNeedle(const Palette& colours, qreal scale) {
    QImage image = canvas(kControlSide, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn around the centre so that a rotation about the image's centre turns the needle in
    // place; the north half points up, which matches an angle of zero.
    painter.translate(kControlSide / 2.0, kControlSide / 2.0);
    const double length = 13.0;
    const double half = 4.5;
    QPainterPath north;
    north.moveTo(0, -length);
    north.lineTo(half, 0);
    north.lineTo(-half, 0);
    north.closeSubpath();
    QPainterPath south;
    south.moveTo(0, length);
    south.lineTo(half, 0);
    south.lineTo(-half, 0);
    south.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.north);
    painter.drawPath(north);
    painter.setBrush(colours.south);
    painter.drawPath(south);
    painter.setBrush(colours.rim);
    painter.drawEllipse(QPointF(0, 0), 1.6, 1.6);
    return image;
}

QImage ControlImages::locationButton(const Palette& colours, bool focus, qreal scale) {
    QImage image = canvas(kControlSide, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(2.5, 2.5, kControlSide - 5.0, kControlSide - 5.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(face.translated(0, 1.2), 8, 8);
    // When pressed, the colours swap: an accent face with the face colour as ink, instead of an
    // accent target on the face.
    painter.setBrush(focus ? colours.accent : colours.face);
    painter.setPen(QPen(focus ? colours.accent : colours.rim, 1.0));
    painter.drawRoundedRect(face, 8, 8);
    // A target: a ring, a centre and four ticks.
    const QColor ink = focus ? colours.face : colours.accent;
    const QPointF centre = face.center();
    painter.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 7.0, 7.0);
    for (const QPointF& direction :
         {QPointF(0, -1), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0)}) {
        // Each tick runs from the ring at radius 7 out to radius 11 along one compass direction.
        painter.drawLine(centre + direction * 7.0, centre + direction * 11.0);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(centre, 2.6, 2.6);
    return image;
}

QImage ControlImages::positionDot(const Palette& colours, qreal scale) {
    QImage image = canvas(kDotSide, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kDotSide / 2.0, kDotSide / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 50));
    // Drawn back to front: the shadow, a white disc of radius 9, then the accent core of radius 6.
    painter.drawEllipse(centre + QPointF(0, 0.8), 9.0, 9.0);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 9.0, 9.0);
    painter.setBrush(colours.accent);
    painter.drawEllipse(centre, 6.0, 6.0);
    return image;
}
