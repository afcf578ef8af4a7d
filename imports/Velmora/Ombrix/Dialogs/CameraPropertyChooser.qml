import QtQuick 2.3
import QtQuick.Layouts 1.1
import Velmora.Ombrix 1.0

// A labelled choice: collapsed, the current row's icon and label; expanded, a grid of all rows.
Column {
    id: propertyItem

    property alias label: labelText.text
    property alias model: view.model
    property var value
    property var currentItem: model ? model.get(view.currentIndex) : undefined
    property int collapsedHeight: Ombrix.displayScaleFactor * 30
    property int itemWidth: width / columns
    property int itemHeight: itemWidth * 0.5
    property int columns: 2
    property bool expanded: false

    signal selected(var value)

    function indexForValue(value) {
        for (var i = 0; model && i < model.count; i++) {
            if (model.get(i).value == value)
                return i;
        }
        return 0;
    }

    width: parent ? parent.width : 0
    spacing: 5

    CameraPropertySection {
        id: labelText

        active: propertyItem.expanded

        MouseArea {
            anchors.fill: parent
            onClicked: propertyItem.expanded = !propertyItem.expanded
        }
    }

    Item {
        objectName: "summary"

        width: propertyItem.width
        height: propertyItem.collapsedHeight
        visible: !propertyItem.expanded

        Row {
            anchors.fill: parent

            Image {
                height: parent.height
                width: height
                source: propertyItem.currentItem ? propertyItem.currentItem.icon : ""
                fillMode: Image.PreserveAspectFit
            }

            Text {
                objectName: "summaryText"

                anchors.verticalCenter: parent.verticalCenter
                text: propertyItem.currentItem ? propertyItem.currentItem.label : ""
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                color: "white"
                style: Text.Sunken
                styleColor: "black"
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: propertyItem.expanded = true
        }
    }

    GridView {
        id: view
        objectName: "view"

        visible: propertyItem.expanded
        width: propertyItem.width
        height: visible ? Math.ceil((model ? model.count : 0) / propertyItem.columns) * propertyItem.itemHeight
                          + 2 * anchors.margins : 0
        cellWidth: propertyItem.itemWidth
        cellHeight: propertyItem.itemHeight
        // A grid snaps by rows: its counterpart of a list's one-item snapping.
        snapMode: GridView.SnapOneRow
        currentIndex: propertyItem.indexForValue(propertyItem.value)
        highlightFollowsCurrentItem: true
        highlight: Rectangle {
            color: "#80000000"
            radius: 5
        }
        delegate: propertyItemDelegate

        Behavior on height {
            NumberAnimation {
                duration: 200
            }
        }
    }

    Component {
        id: propertyItemDelegate

        Item {
            width: propertyItem.itemWidth
            height: propertyItem.itemHeight

            Image {
                anchors {
                    left: parent.left
                    right: parent.right
                    top: parent.top
                    bottom: itemLabelText.top
                }
                source: icon
                fillMode: Image.PreserveAspectFit
            }

            Text {
                id: itemLabelText

                anchors {
                    left: parent.left
                    right: parent.right
                    bottom: parent.bottom
                }
                text: label
                horizontalAlignment: Text.AlignHCenter
                color: "white"
                style: parent.GridView.isCurrentItem ? Text.Raised : Text.Sunken
                styleColor: "black"
            }

            MouseArea {
                anchors.fill: parent
                onClicked: propertyItem.selected(value)
                onDoubleClicked: {
                    propertyItem.selected(value);
                    propertyItem.expanded = false;
                }
            }
        }
    }
}
