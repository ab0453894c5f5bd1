/*
 * Keeps a map view's compass, scale bar, my-location button and floor picker shown, hidden, placed
 * and styled as the view's settings say. The constructor makes the four controls on the view and
 * wires each settings signal, and the view's padding signal, to a show or place method. Every
 * placement goes through ControlLayout::place with the view's size and padding and the control's
 * pad and corner from the settings. The floor picker is then moved off the my-location button.
 * follow is the per-frame path that turns the compass and re-measures the scale bar.
 */
#include "MapControls.h"

#include "CompassImageView.h"
#include "ControlImages.h"
#include "ControlLayout.h"
#include "IndoorFloorListView.h"
#include "MyLocationImageView.h"
#include "QIVMapView.h"
#include "QIVUISettings.h"
#include "ScaleBarView.h"

namespace {

// Points between the floor picker and a control it stands above.
constexpr int kFloorPickerGap = 10;

}  // namespace

// This object is a QObject child of the view, so it lives as long as the view does.
MapControls::MapControls(QIVMapView* view, QIVUISettings* settings)
    : QObject(view),
      m_view(view),
      m_settings(settings),
      m_scaleBar(new ScaleBarView(view)),
      m_compass(new CompassImageView(view)),
      m_myLocationButton(new MyLocationImageView(view)),
      m_floorPicker(new IndoorFloorListView(view)) {
    // Visibility and button style are set now; positions wait for place(), since the view has no
    // size yet.
    connectSettings();
    applyButtonType();
    showCompass();
    showScaleBar();
    showMyLocationButton();
}

void MapControls::connectSettings() {
    QIVUISettings* s = m_settings;
    connect(s, &QIVUISettings::compassButtonChanged, this, &MapControls::showCompass);
    connect(s, &QIVUISettings::CompassButtonPadChanged, this, &MapControls::placeCompass);
    connect(s, &QIVUISettings::CompassButtonCornerChanged, this, &MapControls::placeCompass);
    connect(s, &QIVUISettings::scaleBarChanged, this, &MapControls::showScaleBar);
    connect(s, &QIVUISettings::scaleBarPadChanged, this, &MapControls::placeScaleBar);
    connect(s, &QIVUISettings::scaleBarCornerChanged, this, &MapControls::placeScaleBar);
    connect(s, &QIVUISettings::myLocationButtonChanged, this, &MapControls::showMyLocationButton);
    connect(s, &QIVUISettings::MyLocationButtonPadChanged, this,
            &MapControls::placeMyLocationButton);
    connect(s, &QIVUISettings::MyLocationButtonCornerChanged, this,
            &MapControls::placeMyLocationButton);
    connect(s, &QIVUISettings::buttonTypeChanged, this, &MapControls::applyButtonType);
    // The picker may stand above the my-location button.
    connect(s, &QIVUISettings::myLocationButtonChanged, this, &MapControls::placeFloorPicker);
    // These picker connections come after the button's own slots on the same signals, and Qt calls
    // slots in connection order. So the picker is placed against the button's new visibility and
    // position.
    connect(s, &QIVUISettings::MyLocationButtonPadChanged, this, &MapControls::placeFloorPicker);
    connect(s, &QIVUISettings::MyLocationButtonCornerChanged, this, &MapControls::placeFloorPicker);
    connect(s, &QIVUISettings::indoorPickerChanged, this, &MapControls::showFloorPicker);
    connect(s, &QIVUISettings::indoorPickerPadChanged, this, &MapControls::placeFloorPicker);
    connect(s, &QIVUISettings::indoorPickerCornerChanged, this, &MapControls::placeFloorPicker);
    // Padding shrinks the area the controls are laid out in, so every control moves.
    connect(m_view, &QIVMapView::paddingChanged, this, &MapControls::place);
}

// The floor picker goes last because it reads the my-location button's geometry, which the step
// before has just set.
void MapControls::place() {
    placeCompass();
    placeScaleBar();
    placeMyLocationButton();
    placeFloorPicker();
}

void MapControls::placeCompass() {
    m_compass->move(ControlLayout::place(
        m_view->size(), m_compass->size(), m_view->padding(), m_settings->CompassButtonPad(),
        m_settings->CompassButtonCorner(), ControlLayout::kCompass));
}

void MapControls::placeScaleBar() {
    m_scaleBar->move(ControlLayout::place(m_view->size(), m_scaleBar->size(), m_view->padding(),
                                          m_settings->scaleBarPad(), m_settings->scaleBarCorner(),
                                          ControlLayout::kScaleBar));
}

void MapControls::placeMyLocationButton() {
    m_myLocationButton->move(ControlLayout::place(
        m_view->size(), m_myLocationButton->size(), m_view->padding(),
        m_settings->MyLocationButtonPad(), m_settings->MyLocationButtonCorner(),
        ControlLayout::kMyLocationButton));
}

void MapControls::placeFloorPicker() {
    QPointF pad = m_settings->indoorPickerPad();
    // A pad with either part zero or negative counts as unset, and the whole default pad is used.
    // For example (0, 20) becomes kFloorPicker.pad.
    if (pad.x() <= 0 || pad.y() <= 0) pad = ControlLayout::kFloorPicker.pad;
    const qint64 corner = m_settings->indoorPickerCorner();
    QRect picker(ControlLayout::place(m_view->size(), m_floorPicker->size(), m_view->padding(), pad, corner,
                                      ControlLayout::kFloorPicker),
                 m_floorPicker->size());
    // Where the picker would cover the shown my-location button, it stands
    // just above it (below it in a top corner).
    const QRect button = m_myLocationButton->geometry();
    if (m_myLocationButton->isVisible() && picker.intersects(button)) {
        // Corner -1 stands for the picker's default corner. Only corners 2 and 3 are treated as
        // bottom corners.
        const qint64 shownCorner = corner == -1 ? ControlLayout::kFloorPicker.corner : corner;
        const bool bottomCorner = shownCorner == 2 || shownCorner == 3;
        // With the button's top at 500, the picker's bottom edge goes to 490. When the button is
        // hidden or not overlapped, the picker keeps its computed place.
        if (bottomCorner) picker.moveBottom(button.top() - kFloorPickerGap);
        else picker.moveTop(button.bottom() + kFloorPickerGap);
    }
    m_floorPicker->move(picker.topLeft());
}

// Placing comes before showing so the picker is laid out at the size its new floor list gives it.
void MapControls::showFloors(const QList<int>& floors, int selected) {
    m_floorPicker->setFloors(floors, selected);
    placeFloorPicker();
    showFloorPicker();
}

void MapControls::showFloorPicker() {
    // An empty floor list hides the picker even when the setting asks for it. A shown picker is
    // raised above the view's other children.
    m_floorPicker->setVisible(m_settings->indoorPicker() && m_floorPicker->count() > 0);
    if (m_floorPicker->isVisible()) m_floorPicker->raise();
}

void MapControls::showCompass() {
    m_compass->setVisible(m_settings->compassButton());
}

void MapControls::showScaleBar() {
    m_scaleBar->setVisible(m_settings->scaleBar());
}

void MapControls::showMyLocationButton() {
    m_myLocationButton->setVisible(m_settings->myLocationButton());
}

void MapControls::applyButtonType() {
    // A single image set, chosen from the button type, styles both the compass and the my-location
    // button.
    const int set = ControlImages::setFor(m_settings->buttonType());
    m_compass->initializeButtonType(set);
    m_myLocationButton->initializeButtonType(set);
}

void MapControls::follow(double bearing, double metresPerPoint) {
    // The compass turns even while hidden, so it is already right when shown again. The scale bar
    // is not updated while it is switched off.
    m_compass->setAngle(bearing);
    if (!m_settings->scaleBar()) return;
    const QSize before = m_scaleBar->size();
    m_scaleBar->updateScaleBar(metresPerPoint);
    // A bar in a right corner keeps its right edge there.
    if (m_scaleBar->size() != before) placeScaleBar();
}
