import QtQuick 2.2
import QtGraphicalEffects 1.0
import Velmora.Ombrix 1.0

// A rounded rectangle with a glow and a tail pointing at (originX, originY) of its parent.
Rectangle {
    id: calloutRectangle

    property real originX: 0
    property real originY: 0
    property real tailWidth: Ombrix.displayScaleFactor * 20
    property color tailColor: color
    property alias glow: rectangularGlow

    function updateTail() {
        var x = calloutRectangle.x;
        var y = calloutRectangle.y;
        var width = calloutRectangle.width;
        var height = calloutRectangle.height;
        var borderWidth = border.width;

        var p1 = Qt.point(originX, originY);
        var p2 = Qt.point(x + width / 2, y + height / 2);
        var topLeft = Qt.point(x, y);
        var topRight = Qt.point(x + width, y);
        var bottomRight = Qt.point(x + width, y + height);
        var bottomLeft = Qt.point(x, y + height);

        var edgePt;
        var horzEdge;
        var borderShift;
        var p3 = intersect(p1, p2, topLeft, topRight);
        if (p3) {
            edgePt = Qt.point(originX, y);
            horzEdge = true;
            borderShift = 1;
        }
        if (!p3) {
            p3 = intersect(p1, p2, bottomLeft, bottomRight);
            edgePt = Qt.point(originX, y + height);
            horzEdge = true;
            borderShift = -1;
        }
        if (!p3) {
            p3 = intersect(p1, p2, topLeft, bottomLeft);
            edgePt = Qt.point(x, originY);
            horzEdge = false;
            borderShift = 1;
        }
        if (!p3) {
            p3 = intersect(p1, p2, topRight, bottomRight);
            edgePt = Qt.point(x + width, originY);
            horzEdge = false;
            borderShift = -1;
        }

        internal.x2 = originX;
        internal.y2 = originY;

        if (horzEdge) {
            var xEdgePos = originX < x ? -1 : (originX > x + width ? 1 : 0);
            var x1 = xEdgePos < 0 ? x + radius
                   : xEdgePos > 0 ? x + width - radius - 2 * tailWidth
                   : edgePt.x - tailWidth;
            var x3 = x1 + 2 * tailWidth;
            internal.x1 = Math.max(x + radius, x1);
            internal.y1 = edgePt.y + borderWidth * borderShift;
            internal.x3 = Math.min(x + width - radius, x3);
            internal.y3 = internal.y1;
        } else {
            var yEdgePos = originY < y ? -1 : (originY > y + height ? 1 : 0);
            var y1 = yEdgePos < 0 ? y + radius
                   : yEdgePos > 0 ? y + height - radius - 2 * tailWidth
                   : edgePt.y - tailWidth;
            var y3 = y1 + 2 * tailWidth;
            internal.y1 = Math.max(y + radius, y1);
            internal.x1 = edgePt.x + borderWidth * borderShift;
            internal.y3 = Math.min(y + height - radius, y3);
            internal.x3 = internal.x1;
        }
    }

    function intersect(pt1, pt2, lpt1, lpt2) {
        var a = diff(pt2, pt1);
        var b = diff(lpt1, lpt2);
        var c = diff(pt1, lpt1);
        var d = a.y * b.x - a.x * b.y;
        if (d === 0)
            return undefined;
        var t = (b.y * c.x - b.x * c.y) * (1 / d);
        if (t < 0 || t > 1)
            return undefined;
        var u = (a.x * c.y - a.y * c.x) * (1 / d);
        if (u < 0 || u > 1)
            return undefined;
        return Qt.point(pt1.x + a.x * t, pt1.y + a.y * t);
    }

    function diff(p1, p2) {
        return Qt.point(p1.x - p2.x, p1.y - p2.y);
    }

    color: "white"
    radius: 6
    border.color: "darkgrey"
    z: rectangularGlow.z + 1

    onOriginXChanged: canvas.requestPaint()
    onOriginYChanged: canvas.requestPaint()
    onTailWidthChanged: canvas.requestPaint()
    onXChanged: canvas.requestPaint()
    onYChanged: canvas.requestPaint()
    onWidthChanged: canvas.requestPaint()
    onHeightChanged: canvas.requestPaint()
    // The tail takes the body's colours and its corner clamps: it follows them as well.
    onColorChanged: canvas.requestPaint()
    onTailColorChanged: canvas.requestPaint()
    onRadiusChanged: canvas.requestPaint()
    Component.onCompleted: canvas.requestPaint()

    Connections {
        target: calloutRectangle.border

        function onColorChanged() { canvas.requestPaint(); }
        function onWidthChanged() { canvas.requestPaint(); }
    }

    QtObject {
        id: internal
        objectName: "internal"

        property real x1: 0
        property real y1: 0
        property real x2: 0
        property real y2: 0
        property real x3: 0
        property real y3: 0
    }

    RectangularGlow {
        id: rectangularGlow

        parent: calloutRectangle.parent
        anchors.fill: calloutRectangle
        visible: calloutRectangle.visible
        glowRadius: 6
        spread: 0.3
        color: "#80000000"
        cornerRadius: calloutRectangle.radius + glowRadius
    }

    // Spans the parent: the triangle is worked out in the parent's coordinates.
    Canvas {
        id: canvas
        objectName: "canvas"

        x: -calloutRectangle.x
        y: -calloutRectangle.y
        width: calloutRectangle.parent ? calloutRectangle.parent.width : 0
        height: calloutRectangle.parent ? calloutRectangle.parent.height : 0

        onPaint: {
            calloutRectangle.updateTail();
            var ctx = getContext("2d");
            ctx.clearRect(0, 0, width, height);
            ctx.beginPath();
            ctx.fillStyle = calloutRectangle.tailColor;
            ctx.moveTo(internal.x1, internal.y1);
            ctx.lineTo(internal.x2, internal.y2);
            ctx.lineTo(internal.x3, internal.y3);
            ctx.fill();
            ctx.strokeStyle = calloutRectangle.border.color;
            ctx.lineWidth = calloutRectangle.border.width;
            ctx.stroke();
        }
    }
}
