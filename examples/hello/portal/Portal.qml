import QtQuick 2.15

// The portal address for the app list; nobody signs in here, so the token stays empty.
Item {
    property url portalUrl
    property string token
    readonly property bool signedIn: token !== ""
}
