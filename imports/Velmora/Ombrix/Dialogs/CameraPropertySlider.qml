import QtQuick 2.3
import QtQuick.Controls 1.2
import QtMultimedia 5.0
import Velmora.Ombrix 1.0

// A heading above a slider from -1 to 1.
Column {
    property alias value: slider.value
    property alias label: section.text

    width: parent ? parent.width : 0
    spacing: 5

    CameraPropertySection {
        id: section
    }

    Slider {
        id: slider

        width: parent.width
        minimumValue: -1
        maximumValue: 1
        stepSize: 0.2
        tickmarksEnabled: true
        updateValueWhileDragging: true
    }
}
