#include "MapControls.h"

#include "CompassImageView.h"
#include "ControlImages.h"
#include "ControlLayout.h"
#include "MyLocationImageView.h"
#include "MyLocationLayer.h"
#include "QIVMapView.h"
#include "QIVUISettings.h"
#include "ScaleBarView.h"

MapControls::MapControls(QIVMapView* view, QIVUISettings* settings)
    : QObject(view),
      m_view(view),
      m_settings(settings),
      // The position lies on the map, under the controls.
      m_myLocationLayer(new MyLocationLayer(view)),
      m_scaleBar(new ScaleBarView(view)),
      m_compass(new CompassImageView(view)),
      m_myLocationButton(new MyLocationImageView(view)) {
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
    connect(s, &QIVUISettings::myLocationMarkerChanged, this, [this](const QImage& marker) {
        if (!marker.isNull()) m_myLocationLayer->setDot(marker);
    });
    connect(m_view, &QIVMapView::paddingChanged, this, &MapControls::place);
}

void MapControls::place() {
    m_myLocationLayer->setGeometry(m_view->rect());
    placeCompass();
    placeScaleBar();
    placeMyLocationButton();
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

void MapControls::showCompass() {
    m_compass->setVisible(m_settings->compassButton());
}

void MapControls::showScaleBar() {
    m_scaleBar->setVisible(m_settings->scaleBar());
}

void MapControls::showMyLocationButton() {
    // The button and the position it shows go together.
    m_myLocationButton->setVisible(m_settings->myLocationButton());
    m_myLocationLayer->setVisible(m_settings->myLocationButton());
}

void MapControls::applyButtonType() {
    const int set = ControlImages::setFor(m_settings->buttonType());
    m_compass->initializeButtonType(set);
    m_myLocationButton->initializeButtonType(set);
    // The set's dot replaces the application's, as a new image set does.
    m_myLocationLayer->setDot(
        ControlImages::image(QStringLiteral("icon_current"), set, m_view->devicePixelRatioF()));
}

void MapControls::follow(double bearing, double metresPerPoint) {
    m_compass->setAngle(bearing);
    if (!m_settings->scaleBar()) return;
    const QSize before = m_scaleBar->size();
    m_scaleBar->updateScaleBar(metresPerPoint);
    // A bar in a right corner keeps its right edge there.
    if (m_scaleBar->size() != before) placeScaleBar();
}
