import QtQuick 2.15

// Named like a portal component but not one: its class name is not "Portal_...".
Item {
    property url portalUrl
    property string token
    readonly property bool signedIn: token !== ""
}
