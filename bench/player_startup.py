#!/usr/bin/env python3
"""Start-to-exit time and peak memory of ombrix-player against qmlscene on the example app."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 20
build = os.environ["OMBRIX_BUILD_DIR"]
source = os.environ["OMBRIX_SOURCE_DIR"]
player = os.path.join(build, "bin", "ombrix-player")
qmlscene = shutil.which("qmlscene")
if not qmlscene:
    print("qmlscene is missing")
    sys.exit(1)

# The example, quitting on its first frame; productVersion exists only in the player.
folder = os.path.join(tempfile.mkdtemp(dir=os.environ.get("TMPDIR")), "hello")
shutil.copytree(os.path.join(source, "examples", "hello"), folder)
main = os.path.join(folder, "main.qml")
text = open(main, encoding="utf-8").read()
text = text.replace("import QtQuick 2.15", "import QtQuick 2.15\nimport QtQuick.Window 2.15", 1)
text = text.replace(" + productVersion", "")
last = text.rstrip().rfind("}")
text = (text[:last] + "    Connections {\n        target: app.Window.window\n"
        "        function onFrameSwapped() { Qt.quit(); }\n    }\n}\n")
open(main, "w", encoding="utf-8").write(text)

env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
commands = {
    "ombrix-player": [player, folder],
    "qmlscene": [qmlscene, "-I", os.path.join(build, "qml"), main],
}


def run_once(command):
    start = time.monotonic()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("%s exited with %d" % (command[0], os.waitstatus_to_exitcode(status)))
    return elapsed, usage.ru_maxrss


times = {name: [] for name in commands}
rss = {name: 0 for name in commands}
for _ in range(RUNS):
    for name, command in commands.items():
        elapsed, maxrss = run_once(command)
        times[name].append(elapsed)
        rss[name] = max(rss[name], maxrss)

for name in commands:
    print("%-14s median %.1f ms, peak RSS %d KiB" % (name, statistics.median(times[name]) * 1000, rss[name]))
print("time ratio (ours / qmlscene): %.2f (goal <= 1.2)"
      % (statistics.median(times["ombrix-player"]) / statistics.median(times["qmlscene"])))
print("peak RSS ratio (ours / qmlscene): %.2f (goal <= 1.2)" % (rss["ombrix-player"] / rss["qmlscene"]))
