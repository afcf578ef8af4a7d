pragma Singleton
import QtQml 2.2

// Each entry: { deviceId, displayName }.
QtObject {
    property var availableCameras: []
}
