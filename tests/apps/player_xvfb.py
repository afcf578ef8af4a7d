#!/usr/bin/env python3
"""Shows an App under Xvfb with OpenGL and checks the grabbed pixels."""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import zlib

PLAYER = sys.argv[1]

MAIN_QML = """
import QtQuick 2.15
import QtQuick.Window 2.15
import Velmora.Ombrix 1.0

App {
    id: app
    width: 100
    height: 100

    Rectangle { x: 20; y: 20; width: 50; height: 50; color: "#ff0000" }

    Connections {
        target: app.Window.window
        function onFrameSwapped() {
            if (done)
                return;
            done = true;
            console.log("GRAB " + Ombrix.grabWindowToFile("%(path)s"));
            Qt.quit();
        }
    }
    property bool done: false
}
"""


def read_png(path):
    """Decodes an 8-bit RGB or RGBA PNG; returns (width, height, channels, rows)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), "unexpected PNG format %r" % (header,)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def pixel(png, x, y):
    width, height, channels, rows = png
    return tuple(rows[y][x * channels:x * channels + 3])


def main():
    if not shutil.which("xvfb-run"):
        print("xvfb-run is missing")
        return 1
    root = tempfile.mkdtemp(dir=os.environ.get("TMPDIR"))
    folder = os.path.join(root, "app")
    os.makedirs(folder)
    grab = os.path.join(root, "grab.png")
    with open(os.path.join(folder, "appinfo.json"), "w") as f:
        f.write("{}")
    with open(os.path.join(folder, "main.qml"), "w") as f:
        f.write(MAIN_QML % {"path": grab})
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "xcb"
    env.pop("QT_QUICK_BACKEND", None)
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    # Under the sanitizers: the software GL driver mallocs heavily (slow unwinding makes a frame
    # take minutes) and leaks at unload; our own leaks are checked by the offscreen tests.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0:fast_unwind_on_malloc=1"
    env.pop("LSAN_OPTIONS", None)
    child = subprocess.Popen(["xvfb-run", "-a", PLAYER, folder], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, start_new_session=True)
    try:
        _, err = child.communicate(timeout=90)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        child.communicate()
        print("timed out")
        return 1
    err = err.decode("utf-8", "replace")
    if child.returncode != 0 or "GRAB true" not in err:
        sys.stderr.write(err[-4000:])
        print("exit %d" % child.returncode)
        return 1
    png = read_png(grab)
    white, red = pixel(png, 5, 5), pixel(png, 45, 45)
    print("size %dx%d, (5,5) %r, (45,45) %r" % (png[0], png[1], white, red))
    return 0 if white == (255, 255, 255) and red == (255, 0, 0) else 1


if __name__ == "__main__":
    sys.exit(main())
