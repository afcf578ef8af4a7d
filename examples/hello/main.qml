import QtQuick 2.15
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Portal 1.0

App {
    id: app
    width: 560
    height: 420

    // The environment variable OMBRIX_EXAMPLE_PORTAL (a portal address) adds the portal's apps.
    readonly property string portalAddress: Ombrix.pathVariable("OMBRIX_EXAMPLE_PORTAL")

    // Without OMBRIX_EXAMPLE_PORTAL the portal keeps its own default address.
    Portal {
        id: examplePortal
    }

    // Made on the first click: the dialog restores the stored portal choice when it is created.
    property var signInDialog: null

    Component {
        id: signInDialogComponent

        PortalDialog {
            portal: examplePortal
            settings: app.settings
        }
    }

    AppInfoList {
        id: appList
        signinRequired: app.portalAddress === ""
        Component.onCompleted: {
            if (app.portalAddress !== "") {
                examplePortal.portalUrl = app.portalAddress;
                portal = examplePortal;
            }
            refresh(app.portalAddress !== "");
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#eceff1"

        Column {
            id: header
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            spacing: 6

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Hello from Ombrix"
                font.pixelSize: 28
                color: "#263238"
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: app.info.value("title") + " " + app.info.version + " on Velmora.Ombrix " + productVersion
                font.pixelSize: 16
                color: "#546e7a"
            }
        }

        Rectangle {
            id: signInButton
            anchors {
                top: parent.top
                right: parent.right
                margins: 16
            }
            width: signInLabel.implicitWidth + 24
            height: signInLabel.implicitHeight + 12
            radius: 4
            color: signInArea.pressed ? "#37474f" : "#546e7a"

            Text {
                id: signInLabel
                anchors.centerIn: parent
                text: examplePortal.signedIn ? "Signed in" : "Sign in"
                font.pixelSize: 14
                color: "white"
            }

            MouseArea {
                id: signInArea
                anchors.fill: parent
                onClicked: {
                    if (!app.signInDialog)
                        app.signInDialog = signInDialogComponent.createObject(app);
                    app.signInDialog.show();
                }
            }
        }

        ListView {
            id: apps
            anchors {
                top: header.bottom
                left: parent.left
                right: parent.right
                bottom: parent.bottom
                margins: 16
            }
            clip: true
            spacing: 4
            model: appList.filteredApps

            header: Text {
                width: apps.width
                bottomPadding: 8
                text: appList.isRefreshing ? "Searching the portal…" : apps.count + " apps"
                font.pixelSize: 14
                color: "#546e7a"
            }

            delegate: Row {
                spacing: 8
                height: 36

                Image {
                    width: 32
                    height: 32
                    sourceSize.width: 32
                    sourceSize.height: 32
                    fillMode: Image.PreserveAspectFit
                    source: modelData.thumbnail
                    asynchronous: true
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        text: modelData.title !== "" ? modelData.title : modelData.path
                        font.pixelSize: 14
                        color: "#263238"
                    }

                    Text {
                        text: (modelData.isLocal ? "on this machine" : "on the portal")
                              + (modelData.isUpdateAvailable ? ", update available" : "")
                        font.pixelSize: 11
                        color: "#78909c"
                    }
                }
            }

            Text {
                anchors.centerIn: parent
                visible: apps.count === 0 && !appList.isRefreshing
                text: "No apps in " + appList.folderPath(AppInfoList.Apps)
                font.pixelSize: 14
                color: "#78909c"
            }
        }
    }
}
