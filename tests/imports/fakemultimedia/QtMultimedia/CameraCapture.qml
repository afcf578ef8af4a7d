import QtQml 2.2

// Records every requested location; a test answers with the signals.
QtObject {
    property string capturedImagePath: ""
    property var locations: []

    signal imageMetadataAvailable(int requestId, string key, var value)
    signal imageSaved(int requestId, string path)
    signal captureFailed(int requestId, string message)

    function captureToLocation(location) {
        locations = locations.concat([location]);
        return locations.length;
    }
}
