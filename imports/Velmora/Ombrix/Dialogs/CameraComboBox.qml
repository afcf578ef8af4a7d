import QtQuick 2.5
import QtQuick.Controls 1.4
import QtMultimedia 5.5

// The system's cameras; choosing one switches the camera's device.
ComboBox {
    property Camera camera: null

    model: QtMultimedia.availableCameras
    textRole: "displayName"
    visible: false

    onActivated: {
        camera.stop();
        camera.deviceId = QtMultimedia.availableCameras[index].deviceId;
        camera.start();
    }

    onVisibleChanged: {
        if (!visible)
            return;
        var cameras = QtMultimedia.availableCameras;
        for (var i = 0; i < cameras.length; i++) {
            if (cameras[i].deviceId === camera.deviceId) {
                currentIndex = i;
                break;
            }
        }
    }
}
