import QtQuick 2.15
import QtQuick.Window 2.15
import Velmora.Ombrix 1.0

Window {
    id: window
    width: 480
    height: 320
    visible: true
    title: "Ombrix"

    Rectangle {
        anchors.fill: parent
        color: "#eceff1"

        Column {
            anchors.centerIn: parent
            spacing: 12

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Hello from Ombrix"
                font.pixelSize: 28
                color: "#263238"
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Velmora.Ombrix 1.0 is loaded"
                font.pixelSize: 16
                color: "#546e7a"
            }
        }
    }
}
