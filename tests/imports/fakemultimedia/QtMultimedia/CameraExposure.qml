import QtQml 2.2

QtObject {
    property real exposureCompensation: 0
    property int exposureMode: 0
}
