import QtQuick 2.0

Item {
    enum FillMode { Stretch = 0, PreserveAspectFit = 1, PreserveAspectCrop = 2 }

    property QtObject source: null
    property int fillMode: 0
    property int orientation: 0
    property bool autoOrientation: false
}
