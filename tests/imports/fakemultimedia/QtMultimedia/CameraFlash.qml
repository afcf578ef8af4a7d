import QtQml 2.2

// A flash that keeps its mode when asked for one outside `supportedModes` (all when empty).
QtObject {
    property int mode: 2
    property var supportedModes: []
    property int _accepted: 2

    onModeChanged: {
        if (supportedModes.length > 0 && supportedModes.indexOf(mode) < 0)
            mode = _accepted;
        else
            _accepted = mode;
    }
}
