import QtQuick 2.3
import Velmora.Ombrix 1.0

Text {
    width: parent ? parent.width : 0
    font.pointSize: 14
    color: "white"
    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
}
