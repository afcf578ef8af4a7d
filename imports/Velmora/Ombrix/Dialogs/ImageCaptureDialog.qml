import QtQuick 2.3
import QtQuick.Controls 1.2
import QtMultimedia 5.0
import QtQuick.Dialogs 1.2
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Controls 1.0

// Takes one still photo into capturePath and closes as accepted once the camera has saved it.
Dialog {
    id: dialog

    // A Dialog is no Item and has no parent of its own: the app names the item it covers.
    property Item parent: null
    property string capturePath: Ombrix.standardPaths.writableLocation(StandardPaths.PicturesLocation)
    property string imagePath: ""
    property url imageUrl
    readonly property bool fullScreen: Qt.platform.os === "android"
    readonly property real sizeRatio: fullScreen ? 1.0 : 0.95

    // True from a capture request until the camera saves, fails or the dialog hides: one at a time.
    property bool _capturing: false

    // The location of a photo taken at `date`: "IMG-yyyyMMdd-HHmmss.jpg" in capturePath, with
    // "-2", "-3", ... before the extension while the name is taken. ASCII digits in every locale.
    function _captureLocation(date) {
        var stem = capturePath + "/IMG-" + date.toLocaleString(Qt.locale("C"), "yyyyMMdd-HHmmss");
        var location = stem + ".jpg";
        for (var n = 2; Ombrix.fileInfo(location).exists; n++)
            location = stem + "-" + n + ".jpg";
        return location;
    }

    visible: false
    title: qsTr("Capture")
    width: parent ? parent.width * sizeRatio : 600
    height: parent ? parent.height * sizeRatio : 400
    standardButtons: StandardButton.NoButton

    onVisibleChanged: {
        if (!visible)
            _capturing = false;
    }

    Item {
        anchors.fill: parent

        Item {
            anchors {
                left: parent.left
                right: parent.right
                top: parent.top
                margins: -12
            }
            height: dialog.height

            Rectangle {
                id: dialogItem
                objectName: "dialogItem"

                function capture() {
                    if (camera.availability !== Camera.Available) {
                        console.warn("No camera available");
                        return;
                    }
                    if (dialog._capturing)
                        return;
                    dialog._capturing = true;
                    camera.imageCapture.captureToLocation(dialog._captureLocation(new Date()));
                }

                anchors.fill: parent
                color: "grey"

                Camera {
                    id: camera
                    objectName: "camera"

                    cameraState: dialog.visible ? Camera.ActiveState : Camera.UnloadedState
                    captureMode: Camera.CaptureStillImage

                    exposure {
                        exposureCompensation: -1
                        exposureMode: Camera.ExposurePortrait
                    }

                    imageCapture {
                        onImageMetadataAvailable: console.log("Image Metadata Callback : " + key + " = " + value)
                        onCapturedImagePathChanged: console.log("Camera image path changed: ",
                                                                camera.imageCapture.capturedImagePath)
                        onImageSaved: {
                            dialog._capturing = false;
                            // A photo that arrives after the dialog closed is kept but changes nothing:
                            // clicking Ok on a hidden dialog would accept it after its rejection.
                            if (!dialog.visible) {
                                console.log("Image saved after the dialog closed:", path);
                                return;
                            }
                            dialog.imagePath = path;
                            dialog.imageUrl = Ombrix.resolvedPathUrl(path);
                            console.debug("onImageSaved", path);
                            dialog.click(StandardButton.Ok);
                        }
                        onCaptureFailed: {
                            dialog._capturing = false;
                            console.warn("Capture failed:", message);
                        }
                    }

                    onError: console.warn("Camera error:", errorString)
                }

                VideoOutput {
                    id: videoOutput
                    objectName: "videoOutput"

                    anchors.fill: parent
                    source: camera
                    focus: visible
                    fillMode: VideoOutput.PreserveAspectFit

                    ImageButton {
                        objectName: "closeButton"

                        anchors {
                            top: parent.top
                            right: parent.right
                            margins: 10
                        }
                        source: "images/close.png"
                        visible: dialog.modality === Qt.WindowModal
                        onClicked: dialog.click(StandardButton.Cancel)
                    }

                    ImageButton {
                        objectName: "settingsButton"

                        anchors {
                            left: parent.left
                            bottom: parent.bottom
                            margins: 10
                        }
                        source: "images/gear.png"
                        visible: !cameraPropertiesPanel.visible
                        onClicked: cameraPropertiesPanel.show()
                    }

                    ImageButton {
                        objectName: "shutterButton"

                        anchors {
                            horizontalCenter: parent.horizontalCenter
                            bottom: parent.bottom
                            bottomMargin: 20
                        }
                        width: 60 * Ombrix.displayScaleFactor
                        height: 40 * Ombrix.displayScaleFactor
                        source: "images/camera.png"
                        onClicked: dialogItem.capture()
                    }
                }

                Rectangle {
                    id: cameraPropertiesPanel
                    objectName: "cameraPropertiesPanel"

                    function show() {
                        opacity = 1;
                    }

                    function hide() {
                        opacity = 0;
                    }

                    anchors {
                        top: dialogItem.top
                        bottom: dialogItem.bottom
                    }
                    width: 200 * Ombrix.displayScaleFactor
                    color: "#80808080"
                    opacity: 0
                    visible: opacity > 0
                    x: visible ? 0 : -width

                    Behavior on x {
                        NumberAnimation {
                            duration: 200
                        }
                    }

                    Behavior on opacity {
                        NumberAnimation {
                            duration: 200
                        }
                    }

                    Rectangle {
                        id: configTitleArea

                        anchors {
                            left: parent.left
                            right: parent.right
                            top: parent.top
                        }
                        height: configCloseButton.height + configCloseButton.anchors.margins * 2
                        color: "#60000000"
                    }

                    // Always shown: it is the only control that hides the panel.
                    ImageButton {
                        id: configCloseButton
                        objectName: "configCloseButton"

                        anchors {
                            top: parent.top
                            right: parent.right
                            margins: 5
                        }
                        source: "images/close.png"
                        onClicked: cameraPropertiesPanel.hide()
                    }

                    Flickable {
                        anchors {
                            left: parent.left
                            right: parent.right
                            bottom: parent.bottom
                            top: configTitleArea.bottom
                            margins: 5
                        }
                        clip: true
                        contentWidth: cameraProperties.width
                        contentHeight: cameraProperties.height

                        CameraProperties {
                            id: cameraProperties
                            objectName: "cameraProperties"

                            width: parent.parent.width
                            camera: camera
                            videoOutput: videoOutput
                        }
                    }
                }
            }
        }
    }
}
