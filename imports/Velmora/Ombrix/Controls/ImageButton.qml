import QtQuick 2.2
import QtGraphicalEffects 1.0

// An image that glows while pressed, hovered or checked.
Rectangle {
    id: imageButton

    property alias source: buttonImage.source
    property alias image: buttonImage
    property alias glow: buttonGlow
    property bool checked: false
    property color checkedColor: "#00b2ff"
    property color pressedColor: "lightgrey"
    property color hoverColor: "grey"
    property color glowColor: "transparent"
    property bool enabled: true

    signal clicked()
    signal doubleClicked()
    signal pressAndHold()

    width: 32
    height: 32
    color: "transparent"

    Glow {
        id: buttonGlow

        anchors.fill: parent
        radius: 12
        samples: 16
        spread: 0.75
        source: buttonImage
        // A transparent colour reads as "#00000000", so the test compares colours, not texts.
        visible: imageButton.enabled && (mouseArea.pressed || mouseArea.hovering || imageButton.checked
                                         || !Qt.colorEqual(imageButton.glowColor, "transparent"))
        color: mouseArea.pressed ? imageButton.pressedColor
             : mouseArea.hovering ? imageButton.hoverColor
             : imageButton.checked ? imageButton.checkedColor
             : imageButton.glowColor
    }

    // Centred by its fill mode: an explicit centre anchor would clash with the fill.
    Image {
        id: buttonImage

        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
    }

    MouseArea {
        id: mouseArea

        property bool hovering: false

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: imageButton.enabled && containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor

        onEntered: hovering = enabled
        onExited: hovering = false
        onClicked: {
            if (imageButton.enabled)
                imageButton.clicked();
        }
        onDoubleClicked: {
            if (imageButton.enabled)
                imageButton.doubleClicked();
        }
        onPressAndHold: {
            if (imageButton.enabled)
                imageButton.pressAndHold();
        }
    }
}
