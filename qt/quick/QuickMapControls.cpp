/*
 * Keeps the map's compass placed and shown according to the UI settings and the controller's
 * padding. The object is a QObject child of the map item. The kit's compass is a child item of the
 * map that stays in place; an item supplied by the application can replace it and is then the one
 * placed and resized. Setting, padding and size changes all lead back to place(). A tap on the
 * kit's compass turns the camera to north.
 */
#include "QuickMapControls.h"

#include <QQuickItem>

#include "ControlImages.h"
#include "ControlLayout.h"
#include "MapController.h"
#include "QIVUISettings.h"
#include "QuickCompass.h"

// Parenting to the map deletes these controls with the map. The settings are owned by this object.
QuickMapControls::QuickMapControls(QQuickItem* map, MapController* controller)
    : QObject(map),
      m_map(map),
      m_controller(controller),
      m_settings(new QIVUISettings(this)),
      m_kitCompass(new QuickCompass(map)) {
    // Over the overlays' and markers' items the application declares.
    m_kitCompass->setZ(1);
    // Only the kit's compass is connected here; an application's compass does its own tap
    // handling.
    connect(m_kitCompass, &QuickCompass::tapped, this, &QuickMapControls::northUp);
    connectSettings();
    // Placed after the connections are made, so the first layout already uses the current
    // settings.
    place();
}

void QuickMapControls::connectSettings() {
    connect(m_settings, &QIVUISettings::compassButtonChanged, this, &QuickMapControls::place);
    connect(m_settings, &QIVUISettings::CompassButtonPadChanged, this, &QuickMapControls::place);
    connect(m_settings, &QIVUISettings::CompassButtonCornerChanged, this, &QuickMapControls::place);
    // A change of button type reloads the compass images from the matching set.
    connect(m_settings, &QIVUISettings::buttonTypeChanged, this,
            [this] { m_kitCompass->loadImages(ControlImages::setFor(m_settings->buttonType())); });
    connect(m_controller, &MapController::paddingChanged, this, &QuickMapControls::place);
}

QQuickItem* QuickMapControls::compass() const {
    // QPointer clears itself if the application's item is destroyed, and the kit's compass then
    // takes its place again.
    return m_ownCompass ? m_ownCompass.data() : static_cast<QQuickItem*>(m_kitCompass);
}

void QuickMapControls::setCompass(QQuickItem* compass) {
    if (compass == this->compass()) return;
    if (m_ownCompass) {
        // The previous item is unhooked and hidden, not deleted, because the application still
        // owns it.
        disconnect(m_ownCompass, nullptr, this, nullptr);
        m_ownCompass->setVisible(false);
    }
    // Passing the kit's compass has the same effect as passing null.
    m_ownCompass = compass == m_kitCompass ? nullptr : compass;
    // The kit's compass is hidden here; place() then makes whichever compass is shown visible if
    // the settings say so.
    m_kitCompass->setVisible(false);
    if (m_ownCompass) {
        m_ownCompass->setParentItem(m_map);
        // z 1 matches the kit's compass, so it stays above the overlay and marker items.
        m_ownCompass->setZ(1);
        connect(m_ownCompass, &QQuickItem::widthChanged, this, &QuickMapControls::place);
        connect(m_ownCompass, &QQuickItem::heightChanged, this, &QuickMapControls::place);
    }
    place();
    emit compassChanged();
}

void QuickMapControls::place() {
    QQuickItem* shown = compass();
    // Only the shown compass is changed here; the other one stays hidden from setCompass().
    shown->setVisible(m_settings->compassButton());
    const QSize view = m_map->size().toSize();
    const QSize control = shown->size().toSize();
    // Sizes are rounded to whole points before layout.
    shown->setPosition(ControlLayout::place(view, control, m_controller->padding(), m_settings->CompassButtonPad(),
                                            m_settings->CompassButtonCorner(), ControlLayout::kCompass));
}

void QuickMapControls::follow(double bearing) { m_kitCompass->setBearing(bearing); }

void QuickMapControls::northUp() {
    // Keeps target, zoom and tilt, and changes only the bearing.
    QIVCameraPosition camera = m_controller->camera();
    camera.setBearing(0.0);
    m_controller->followCamera(camera);
}
