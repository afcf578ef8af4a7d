import QtQuick 2.3
import QtQuick.Controls 1.2
import QtMultimedia 5.0
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Controls 1.0

// The settings column of one camera and its preview.
Column {
    id: configColumn

    property Camera camera: null
    property VideoOutput videoOutput: null

    width: parent ? parent.width : 0
    spacing: 8

    Component.onCompleted: {
        if (!camera)
            console.error("No Camera");
    }

    CameraPropertyChooser {
        objectName: "flashChooser"

        label: qsTr("Flash")
        value: camera.flash.mode
        model: ListModel {
            ListElement { icon: "images/camera_flash_auto.png"; value: Camera.FlashAuto; label: qsTr("Auto") }
            ListElement { icon: "images/camera_flash_off.png"; value: Camera.FlashOff; label: qsTr("Off") }
            ListElement { icon: "images/camera_flash_redeye.png"; value: Camera.FlashRedEyeReduction; label: qsTr("Red Eye") }
            ListElement { icon: "images/camera_flash_fill.png"; value: Camera.FlashFill; label: qsTr("Fill") }
        }
        onSelected: camera.flash.mode = value
    }

    CameraPropertyChooser {
        objectName: "whiteBalanceChooser"

        label: qsTr("White Balance")
        value: camera.imageProcessing.whiteBalanceMode
        model: ListModel {
            ListElement {
                icon: "images/camera_auto_mode.png"
                value: CameraImageProcessing.WhiteBalanceAuto
                label: qsTr("Auto")
            }
            ListElement {
                icon: "images/camera_white_balance_sunny.png"
                value: CameraImageProcessing.WhiteBalanceSunlight
                label: qsTr("Sunlight")
            }
            ListElement {
                icon: "images/camera_white_balance_cloudy.png"
                value: CameraImageProcessing.WhiteBalanceCloudy
                label: qsTr("Cloudy")
            }
            ListElement {
                icon: "images/camera_white_balance_incandescent.png"
                value: CameraImageProcessing.WhiteBalanceTungsten
                label: qsTr("Tungsten")
            }
            ListElement {
                icon: "images/camera_white_balance_flourescent.png"
                value: CameraImageProcessing.WhiteBalanceFluorescent
                label: qsTr("Fluorescent")
            }
        }
        onSelected: camera.imageProcessing.whiteBalanceMode = value
    }

    CameraPropertySlider {
        objectName: "contrastSlider"

        label: qsTr("Contrast")
        value: camera.imageProcessing.contrast
        onValueChanged: camera.imageProcessing.contrast = value
    }

    CameraPropertySlider {
        objectName: "saturationSlider"

        label: qsTr("Saturation")
        value: camera.imageProcessing.saturation
        onValueChanged: camera.imageProcessing.saturation = value
    }

    CameraPropertySlider {
        objectName: "sharpeningSlider"

        label: qsTr("Sharpening")
        value: camera.imageProcessing.sharpeningLevel
        onValueChanged: camera.imageProcessing.sharpeningLevel = value
    }

    CameraPropertySection {
        text: qsTr("Orientation")
    }

    Switch {
        objectName: "orientationSwitch"

        checked: videoOutput.autoOrientation
        onCheckedChanged: videoOutput.autoOrientation = checked
    }

    CameraPropertyText {
        objectName: "orientationText"

        text: qsTr("Orientation:") + videoOutput.orientation.toString() + " " + videoOutput.autoOrientation.toString()
    }

    CameraPropertySection {
        text: qsTr("Camera")
    }

    CameraComboBox {
        objectName: "cameraComboBox"

        width: configColumn.width
        camera: configColumn.camera
    }
}
