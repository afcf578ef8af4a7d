import QtQuick 2.15

// The three properties that native portal access reads.
Item {
    property url portalUrl
    property string token
    readonly property bool signedIn: token !== ""
}
