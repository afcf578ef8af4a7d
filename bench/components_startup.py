#!/usr/bin/env python3
"""Launch to the first frame of a page with every Controls and Dialogs type (the dialogs then opened
once, Qt's camera module), and on to the player's exit, against the same page made of plain Qt
types, both shown by ombrix-player on an X server of their own with software OpenGL."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 10

if not os.environ.get("OMBRIX_BENCH_XVFB"):
    if not shutil.which("xvfb-run"):
        print("xvfb-run is missing")
        sys.exit(1)
    env = dict(os.environ, OMBRIX_BENCH_XVFB="1")
    sys.exit(subprocess.call(["xvfb-run", "-a", sys.executable, os.path.abspath(__file__)], env=env))

build = os.environ["OMBRIX_BUILD_DIR"]
player = os.path.join(build, "bin", "ombrix-player")

HEAD = """import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 1.4
import QtQuick.Dialogs 1.2
import QtGraphicalEffects 1.0
import QtMultimedia 5.5
import Velmora.Ombrix 1.0
%(imports)s
App {
    id: app
    width: 400
    height: 300
    // The dialogs open on the page's first frame; the next frame marks the end, and the app then
    // quits with the dialogs still open.
    Connections {
        target: app.Window.window
        function onFrameSwapped() {
            if (chooser.visible) {
                console.log("BENCH-FRAME");
                Qt.quit();
                return;
            }
            chooser.open();
            capture.open();
            app.Window.window.update();
        }
    }
%(body)s
}
"""

OURS = HEAD % {"imports": "import Velmora.Ombrix.Controls 1.0\nimport Velmora.Ombrix.Dialogs 1.0", "body": """
    CalloutRectangle { x: 50; y: 50; width: 100; height: 50; originX: 200; originY: 200 }
    ImageButton { id: button; x: 200; y: 20; source: "qrc:/imports/Velmora/Ombrix/Dialogs/images/gear.png" }
    Fader { target: button }
    ImageChooserDialog { id: chooser }
    ImageCaptureDialog { id: capture }
"""}

PLAIN = HEAD % {"imports": "", "body": """
    Item {
        x: 50; y: 50; width: 100; height: 50
        RectangularGlow { anchors.fill: body; glowRadius: 6; spread: 0.3; color: "#80000000"; cornerRadius: 12 }
        Rectangle { id: body; anchors.fill: parent; radius: 6; border.color: "darkgrey" }
        Canvas { width: 200; height: 200; onPaint: { var c = getContext("2d"); c.moveTo(0, 0); c.lineTo(10, 10); c.stroke(); } }
    }
    Item {
        x: 200; y: 20; width: 32; height: 32
        Glow { anchors.fill: parent; radius: 12; samples: 16; spread: 0.75; source: image; color: "#00b2ff" }
        Image { id: image; anchors.fill: parent; source: "qrc:/imports/Velmora/Ombrix/Dialogs/images/gear.png" }
        MouseArea { anchors.fill: parent; hoverEnabled: true }
        NumberAnimation on opacity { to: 0.35; duration: 3000 }
    }
    Dialog {
        id: chooser
        width: 600; height: 400
        GridView { anchors.fill: parent; cellWidth: 130; cellHeight: 145; model: Ombrix.fileFolder(Ombrix.standardPaths.writableLocation(StandardPaths.PicturesLocation)).fileNames(["*.jpg", "*.png"]) }
    }
    Dialog {
        id: capture
        width: 600; height: 400
        standardButtons: StandardButton.NoButton
        Rectangle {
            anchors.fill: parent; color: "grey"
            Camera { id: camera; cameraState: capture.visible ? Camera.ActiveState : Camera.UnloadedState }
            VideoOutput { anchors.fill: parent; source: camera }
            Column { Slider {} Slider {} Slider {} Switch {} ComboBox { model: QtMultimedia.availableCameras } }
        }
    }
"""}

root = tempfile.mkdtemp(dir=os.environ.get("TMPDIR"))
folders = {}
for name, text in (("components", OURS), ("plain", PLAIN)):
    folder = os.path.join(root, name)
    os.makedirs(folder)
    with open(os.path.join(folder, "appinfo.json"), "w") as f:
        f.write("{}")
    with open(os.path.join(folder, "main.qml"), "w") as f:
        f.write(text)
    folders[name] = folder

env = dict(os.environ, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1")
env.pop("QT_QUICK_BACKEND", None)


def run_once(folder):
    # The player's log goes to a file, polled for the mark; a pipe could fill and stall it.
    with tempfile.TemporaryFile() as log:
        start = time.monotonic()
        child = subprocess.Popen([player, folder], env=env, stdout=subprocess.DEVNULL, stderr=log)
        elapsed = None
        while elapsed is None and time.monotonic() - start < 60:
            log.seek(0)
            if b"BENCH-FRAME" in log.read():
                elapsed = time.monotonic() - start
            elif child.poll() is not None:
                break
            else:
                time.sleep(0.002)
        if elapsed is None:
            child.kill()
            child.wait()
            log.seek(0)
            raise SystemExit("%s showed no frame\n%s" % (folder, log.read()[-2000:].decode("utf-8", "replace")))
        # Reaped here, for its peak RSS.
        while True:
            pid, status, usage = os.wait4(child.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() - start > 90:
                child.kill()
                os.wait4(child.pid, 0)
                raise SystemExit("%s did not exit after Qt.quit()" % folder)
            time.sleep(0.002)
        exited = time.monotonic() - start
        child.returncode = 0
        return elapsed, exited, usage.ru_maxrss


times = {name: [] for name in folders}
exits = {name: [] for name in folders}
rss = {name: 0 for name in folders}
for _ in range(RUNS):
    for name, folder in folders.items():
        elapsed, exited, maxrss = run_once(folder)
        times[name].append(elapsed)
        exits[name].append(exited)
        rss[name] = max(rss[name], maxrss)

for name in folders:
    print("%-11s median %.1f ms to the frame, %.1f ms to exit, peak RSS %d KiB"
          % (name, statistics.median(times[name]) * 1000, statistics.median(exits[name]) * 1000, rss[name]))
print("time ratio (components / plain Qt): %.2f (goal <= 1.5)"
      % (statistics.median(times["components"]) / statistics.median(times["plain"])))
print("peak RSS ratio (components / plain Qt): %.2f" % (rss["components"] / rss["plain"]))
