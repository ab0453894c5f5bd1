import QtPositioning
import QtQuick
import TolkMaps

// West Oakland with a marker and a route, the credits over the corner.
Window {
    width: 800
    height: 600
    visible: true
    title: "hello-map-qml"

    MapView {
        id: map
        objectName: "map"
        anchors.fill: parent
        target: QtPositioning.coordinate(37.8076, -122.3005)
        zoom: 16

        MapPolyline {
            strokeColor: Qt.rgba(30 / 255, 110 / 255, 230 / 255, 1)
            path: [QtPositioning.coordinate(37.8062, -122.3035), QtPositioning.coordinate(37.8072, -122.3008),
                   QtPositioning.coordinate(37.8093, -122.2985)]
        }
        MapMarker {
            coordinate: QtPositioning.coordinate(37.8076, -122.3005)
            selected: true
            infoWindow: Rectangle {
                width: hello.implicitWidth + 16
                height: hello.implicitHeight + 10
                radius: 4
                border.color: "#999"
                Text { id: hello; anchors.centerIn: parent; text: "Hello\nfrom hello-map-qml" }
            }
        }
    }

    Text {
        anchors { right: parent.right; bottom: parent.bottom; margins: 4 }
        text: map.attribution.join(" · ")
    }
}
