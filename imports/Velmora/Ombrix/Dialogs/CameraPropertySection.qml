import QtQuick 2.3

// A heading with a thin rule above it.
Text {
    property bool active: false

    width: parent ? parent.width : 0
    font.pointSize: 14
    font.bold: active
    color: "white"
    style: active ? Text.Raised : Text.Sunken
    styleColor: "black"
    wrapMode: Text.WrapAtWordBoundaryOrAnywhere

    Rectangle {
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
            topMargin: -1
        }
        height: 1
        color: "#40ffffff"
    }
}
