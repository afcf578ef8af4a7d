import QtQuick 2.3
import QtQuick.Controls 1.2
import QtQuick.Dialogs 1.2
import Velmora.Ombrix 1.0

// Picks one image file from a grid of a folder's images, with entries for the parent folder and
// the sub-folders.
Dialog {
    id: dialog

    // A Dialog is no Item and has no parent of its own: the app names the item it covers.
    property Item parent: null
    property bool showFolders: true
    property var filter: ["*.jpg", "*.png"]
    property string imagePath
    property url imageUrl
    readonly property bool fullScreen: Qt.platform.os === "android"
    readonly property real sizeRatio: fullScreen ? 0.98 : 0.9
    readonly property bool osFrame: modality === Qt.ApplicationModal || Qt.platform.os === "android"
                                    || Qt.platform.os === "ios"

    // The grid's entries: the file names first, then "~" (the parent folder) and "~" + the name of
    // each sub-folder. An entry is a folder entry by its place, so a file named "~a.jpg" stays a file.
    property var _entries: []
    property int _fileCount: 0

    function _refresh() {
        var names = imagesFolder.fileNames(filter);
        var entries = [];
        for (var i = 0; i < names.length; i++)
            entries.push(names[i]);
        standardButtons = names.length > 0 ? StandardButton.Cancel | StandardButton.Ok : StandardButton.Cancel;
        if (showFolders) {
            entries.push("~");
            var folders = imagesFolder.folderNames();
            for (var j = 0; j < folders.length; j++)
                entries.push("~" + folders[j]);
        }
        // Emptied first, so that no delegate of the old list sees the new file count.
        imagesView.model = [];
        _fileCount = names.length;
        _entries = entries;
        imagesView.model = entries;
        // A new model that leaves the index where it was emits no change: select by hand.
        _selectCurrent();
    }

    function _selectCurrent() {
        var index = imagesView.currentIndex;
        if (index < 0 || index >= _entries.length)
            return;
        if (index >= _fileCount) {
            standardButtons = StandardButton.Cancel;
        } else {
            var entry = _entries[index];
            standardButtons = StandardButton.Cancel | StandardButton.Ok;
            imagePath = imagesFolder.filePath(entry);
            imageUrl = imagesFolder.fileUrl(entry);
        }
    }

    visible: false
    title: qsTr("Images")
    standardButtons: StandardButton.Ok | StandardButton.Cancel
    width: parent ? parent.width * sizeRatio : 600
    height: parent ? parent.height * sizeRatio : 400

    onVisibleChanged: {
        if (visible)
            _refresh();
    }

    Item {
        anchors.fill: parent

        Item {
            anchors {
                left: parent.left
                right: parent.right
                top: parent.top
                margins: -12
            }
            height: dialog.height

            GridView {
                id: imagesView
                objectName: "imagesView"

                anchors {
                    fill: parent
                    margins: 10
                    bottomMargin: 50
                }
                clip: true
                focus: true
                highlightFollowsCurrentItem: true
                cellWidth: Ombrix.displayScaleFactor * 130
                cellHeight: cellWidth * 1.12
                delegate: imageDelegate
                highlight: highlightDelegate

                onCurrentIndexChanged: dialog._selectCurrent()
            }
        }
    }

    FileFolder {
        id: imagesFolder

        path: Ombrix.standardPaths.writableLocation(StandardPaths.PicturesLocation)
        onPathChanged: dialog._refresh()
    }

    Component {
        id: imageDelegate

        Item {
            id: imageItem

            property bool isSubFolder: index >= dialog._fileCount
            property string subFolderName: isSubFolder ? modelData.substring(1) : ""

            width: imagesView.cellWidth
            height: imagesView.cellHeight

            Rectangle {
                anchors {
                    left: parent.left
                    right: parent.right
                    top: parent.top
                    margins: 5
                }
                height: width
                color: "transparent"
                border.color: "lightgrey"
                border.width: imageItem.isSubFolder ? 0 : 1

                Image {
                    anchors {
                        fill: parent
                        margins: 2
                    }
                    fillMode: Image.PreserveAspectFit
                    // Kept at the cell's size, however large the image.
                    sourceSize.width: imagesView.cellWidth
                    sourceSize.height: imagesView.cellWidth
                    source: !imageItem.isSubFolder ? imagesFolder.fileUrl(modelData)
                          : imageItem.subFolderName.length > 0 ? "images/folder_open.png"
                          : "images/folder_open-arrow_up.png"
                }
            }

            Text {
                id: imageText

                anchors {
                    left: parent.left
                    right: parent.right
                    bottom: parent.bottom
                    margins: 5
                }
                text: imageItem.isSubFolder ? imageItem.subFolderName : modelData
                // A file name is shown as it is, never as markup.
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "black"
                font.pointSize: 12
                minimumPointSize: 10
                fontSizeMode: Text.Fit
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                visible: text.length > 0
            }

            MouseArea {
                anchors.fill: parent

                onClicked: imagesView.currentIndex = index
                onDoubleClicked: {
                    imagesView.currentIndex = index;
                    if (!imageItem.isSubFolder)
                        dialog.click(StandardButton.Ok);
                    else if (imageItem.subFolderName.length > 0)
                        imagesFolder.cd(imageItem.subFolderName);
                    else
                        imagesFolder.cdUp();
                }
            }
        }
    }

    Component {
        id: highlightDelegate

        Rectangle {
            color: "lightsteelblue"
            radius: 5
        }
    }
}
