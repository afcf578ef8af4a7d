import QtQuick 2.2
import QtQuick.Controls 1.1
import QtQuick.Controls.Styles 1.1
import Velmora.Ombrix 1.0

// Fades `target` out a while after start(); start() and stop() show it fully again.
Item {
    id: fader

    property QtObject target: parent
    property bool enabled: true
    property int timeoutDuration: 3000
    property int animationDuration: 3000
    property real minumumOpacity: 0.35
    property real maximumOpacity: 1

    function start() {
        if (!enabled)
            return;
        fadeTimer.stop();
        fadeAnimation.stop();
        if (target)
            target.opacity = maximumOpacity;
        fadeTimer.start();
    }

    function stop() {
        fadeTimer.stop();
        fadeAnimation.stop();
        if (target)
            target.opacity = maximumOpacity;
    }

    onEnabledChanged: {
        if (enabled)
            start();
        else
            stop();
    }

    Component.onCompleted: {
        if (enabled)
            start();
    }

    PropertyAnimation {
        id: fadeAnimation

        target: fader.target
        property: "opacity"
        to: fader.minumumOpacity
        duration: fader.animationDuration
        easing.type: Easing.OutCubic
    }

    Timer {
        id: fadeTimer

        interval: fader.timeoutDuration
        repeat: false
        onTriggered: fadeAnimation.restart()
    }
}
