#!/usr/bin/env python3
"""Runs ombrix-player once per case, each in its own HOME, and checks what the app saw."""
import json
import os
import signal
import subprocess
import sys
import tempfile

PLAYER = sys.argv[1]
failures = []

FACTS_QML = """
import QtQuick 2.15
import QtQuick.Window 2.15
import Velmora.Ombrix 1.0

App {
    id: app
    width: 200
    height: 100

    function fact(key, value) { console.log("FACT " + JSON.stringify({ key: key, value: value })); }

    %(body)s

    Timer {
        interval: 0
        running: true
        onTriggered: {
            var w = app.Window.window;
            fact("visibility", w.visibility);
            fact("flags", w.flags >>> 0);
            fact("minimumWidth", w.minimumWidth);
            fact("minimumHeight", w.minimumHeight);
            %(later)s
            Qt.quit();
        }
    }
}
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(path, value):
    write(path, json.dumps(value))


def make_app(home, name, body="", later="", appinfo=None, iteminfo=None, main=None):
    folder = os.path.join(home, "apps", name)
    write_json(os.path.join(folder, "appinfo.json"), appinfo if appinfo is not None else {"title": name})
    if iteminfo is not None:
        write_json(os.path.join(folder, "iteminfo.json"), iteminfo)
    write(os.path.join(folder, "main.qml"), main if main is not None else FACTS_QML % {"body": body, "later": later})
    return folder


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as error:
        return "unreadable: %s" % error


def new_root():
    root = tempfile.mkdtemp(prefix="case-", dir=os.environ.get("TMPDIR"))
    home = os.path.join(root, "home")
    os.makedirs(home)
    os.makedirs(os.path.join(root, "config"))
    return root, home


def run(root, args, env_extra=None, timeout=30):
    env = dict(os.environ)
    env["HOME"] = os.path.join(root, "home")
    env["XDG_CONFIG_HOME"] = os.path.join(root, "config")
    env.update(env_extra or {})
    child = subprocess.Popen([PLAYER] + args, env=env, cwd=root, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, start_new_session=True)
    try:
        _, err = child.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        _, err = child.communicate()
    err = err.decode("utf-8", "replace")
    facts = {}
    for line in err.splitlines():
        at = line.find("FACT ")
        if at >= 0:
            item = json.loads(line[at + 5:])
            facts[item["key"]] = item["value"]
    return child.returncode, err, facts


def check(case, condition, what, err=""):
    if not condition:
        failures.append("%s: %s" % (case, what))
        if err:
            sys.stderr.write("---- %s stderr ----\n%s\n" % (case, err[-4000:]))


def lines_with(err, text):
    return [line for line in err.splitlines() if text in line]


# Window state and flags: (case, args, INI "show" setting, visibility, flags)
WINDOWED, MINIMIZED, MAXIMIZED, FULLSCREEN = 2, 3, 4, 5
SHOW_CASES = [
    ("default", [], None, WINDOWED, 0x80000001),
    ("maximized upper case", ["--show=MAXIMIZED"], None, MAXIMIZED, 0x80000001),
    ("the word default", ["--show=default"], None, WINDOWED, 0x80000001),
    ("another word", ["--show=other"], None, WINDOWED, 0x80000001),
    ("normal", ["--show=normal"], None, WINDOWED, 0x80000001),
    ("empty value takes the setting", ["--show="], "fullscreen", FULLSCREEN, 0x80000001),
    ("setting ignored with a value", ["--show=maximized"], "fullscreen", MAXIMIZED, 0x80000001),
    ("frameless maximized", ["--frameless", "--show=maximized"], None, MAXIMIZED, 0x800),
]
for case, args, setting, visibility, flags in SHOW_CASES:
    root, home = new_root()
    folder = make_app(home, "show")
    if setting:
        write(os.path.join(root, "config", "Velmora", "ombrix-player.conf"), "[General]\nshow=%s\n" % setting)
    rc, err, facts = run(root, [folder] + args)
    check(case, rc == 0, "exit %d" % rc, err)
    check(case, facts.get("visibility") == visibility, "visibility %r" % facts.get("visibility"), err)
    check(case, facts.get("flags") == flags, "flags %r" % facts.get("flags"), err)

# Minimum size from display.desktop: a text of digits counts, a negative value is ignored.
root, home = new_root()
folder = make_app(home, "minimum", appinfo={"display": {"desktop": {"minimumWidth": "320", "minimumHeight": -5}}})
rc, err, facts = run(root, [folder])
check("minimum size", rc == 0 and facts.get("minimumWidth") == 320 and facts.get("minimumHeight") == 0,
      "%d %r" % (rc, facts), err)

# Root-context values, arguments of the root App, a nested App, the folder refusing changes.
root, home = new_root()
folder = make_app(home, "facts", body="""
    Nested { id: nested }
    Component.onCompleted: {
        fact("productVersion", productVersion);
        fact("buildNum", buildNum);
        fact("arguments", app.arguments);
        fact("nestedArguments", nested.inner.arguments);
        fact("cd", app.folder.cd(".."));
        fact("write", app.folder.writeTextFile("written.txt", "x"));
        fact("folderPath", app.folder.path);
        fact("backButtonAction", app.backButtonAction);
        fact("title", app.info.title);
    }
""", appinfo={"title": "Facts"})
write(os.path.join(folder, "Nested.qml"),
      "import QtQuick 2.15\nimport Velmora.Ombrix 1.0\nItem { property alias inner: inner\n App { id: inner } }\n")
rc, err, facts = run(root, [folder, "--show=normal"])
check("facts", rc == 0, "exit %d" % rc, err)
check("facts", facts.get("productVersion") == "1.2.15" and facts.get("buildNum") == "1.2.15",
      "versions %r" % facts, err)
check("facts", facts.get("arguments") == [PLAYER, folder, "--show=normal"], "arguments %r" % facts.get("arguments"))
check("facts", facts.get("nestedArguments") == [] and lines_with(err, "App is not the root object"),
      "nested %r" % facts.get("nestedArguments"), err)
check("facts", facts.get("cd") is False and facts.get("folderPath") == folder, "cd %r" % facts, err)
check("facts", facts.get("write") is False and not os.path.exists(os.path.join(folder, "written.txt")),
      "write %r" % facts.get("write"), err)
check("facts", facts.get("backButtonAction") == 0, "backButtonAction %r" % facts.get("backButtonAction"))

# Dependencies, their folders, the Modules fall-back and hostile ids and names.
root, home = new_root()
base = os.path.join(home, "Velmora", "Zintara")
data, modules, settings = (os.path.join(base, n) for n in ("Data", "Modules", "Settings"))
write_json(os.path.join(data, "def", "iteminfo.json"), {"title": "Def", "name": "data.tpk"})
write_json(os.path.join(modules, "mod", "iteminfo.json"), {"title": "Mod"})
write_json(os.path.join(data, "hostile", "iteminfo.json"), {"name": "../../evil"})
folder = make_app(home, "deps", appinfo={"dependencies": [
    "abc", {"itemId": "def"}, {"name": "x"}, {"itemId": "mod"}, "../../evil", {"itemId": "hostile"}]},
    iteminfo={"id": "../../evil"}, body="""
    Component.onCompleted: {
        var names = [];
        for (var i = 0; i < app.dependencies.length; ++i)
            names.push(app.dependencies[i].name);
        fact("names", names);
        fact("byName", app.dependency("ABC").itemId);
        fact("byItemId", app.dependency("itemId", "def").name);
        fact("none", app.dependency("x") === null);
        var def = app.dependency("def");
        fact("defFolder", def.folderPath);
        fact("defData", def.dataPath);
        fact("abcData", app.dependency("abc").dataPath);
        fact("modFolder", app.dependency("mod").folderPath);
        fact("hostileData", app.dependency("hostile").dataPath);
        fact("type", def.type);
        fact("typeString", def.typeString);
        app.settings.setValue("k", "v");
    }
""")
rc, err, facts = run(root, [folder])
check("dependencies", rc == 0, "exit %d" % rc, err)
check("dependencies", facts.get("names") == ["abc", "def", "mod", "hostile"], "names %r" % facts.get("names"), err)
check("dependencies", facts.get("byName") == "abc" and facts.get("byItemId") == "def" and facts.get("none") is True,
      "look-ups %r" % facts)
check("dependencies", facts.get("defFolder") == os.path.join(data, "def")
      and facts.get("defData") == os.path.join(data, "def", "data.tpk")
      and facts.get("abcData") == os.path.join(data, "abc"), "paths %r" % facts)
check("dependencies", facts.get("modFolder") == os.path.join(modules, "mod"), "modules %r" % facts.get("modFolder"))
check("dependencies", facts.get("hostileData") == os.path.join(data, "hostile"), "name %r" % facts.get("hostileData"))
check("dependencies", facts.get("type") == 0 and facts.get("typeString") == "Undefined", "type %r" % facts)
check("dependencies", len(lines_with(err, "Invalid item id")) >= 2, "no invalid-id warnings", err)
check("dependencies", lines_with(err, "Invalid file name"), "no file-name warning", err)
check("dependencies", read_json(os.path.join(settings, "deps.json")) == {"k": "v"}, "settings file")
outside = []
for dirpath, dirnames, filenames in os.walk(root):
    for name in dirnames + filenames:
        if "evil" in name:
            outside.append(os.path.join(dirpath, name))
check("dependencies", not outside, "hostile names reached %r" % outside)

# Settings named after the item id, after exit. A value set while the app is destroyed reaches the
# file only when the player deletes its view (a running loop writes the others by itself).
root, home = new_root()
settings = os.path.join(home, "Velmora", "Zintara", "Settings")
body = ('Component.onCompleted: app.settings.setValue("answer", 42)\n'
        'Component.onDestruction: app.settings.setValue("closed", true)')
saved = {"answer": 42, "closed": True}
folder = make_app(home, "withid", iteminfo={"id": "0123"}, body=body)
rc, err, facts = run(root, [folder])
check("settings by id", rc == 0 and read_json(os.path.join(settings, "0123.json")) == saved,
      "exit %d %r" % (rc, read_json(os.path.join(settings, "0123.json"))), err)
folder = make_app(home, "demo", iteminfo={"title": "no id"}, body=body)
rc, err, facts = run(root, [folder])
check("settings by folder", rc == 0 and read_json(os.path.join(settings, "demo.json")) == saved,
      "exit %d %r" % (rc, read_json(os.path.join(settings, "demo.json"))), err)

# --home and --import (a module in a folder of its own).
root, home = new_root()
imports = os.path.join(root, "imports")
write(os.path.join(imports, "Extra", "qmldir"), "module Extra\nThing 1.0 Thing.qml\n")
write(os.path.join(imports, "Extra", "Thing.qml"), "import QtQuick 2.15\nItem { property string word: \"imported\" }\n")
main = (FACTS_QML % {"body": 'Thing { id: thing }\nComponent.onCompleted: { fact("word", thing.word);'
                     ' fact("home", Ombrix.userHomePath); }', "later": ""}).replace(
    "import Velmora.Ombrix 1.0", "import Velmora.Ombrix 1.0\nimport Extra 1.0")
folder = make_app(home, "imports", main=main)
other_home = os.path.join(root, "other-home")
os.makedirs(other_home)
rc, err, facts = run(root, [folder, "--import", os.path.relpath(imports, root), "--home=" + other_home])
check("import and home", rc == 0 and facts.get("word") == "imported", "exit %d %r" % (rc, facts), err)
check("import and home", facts.get("home") == other_home, "home %r" % facts.get("home"), err)

# --home holds from the start: an app that never reads Ombrix.userHomePath keeps its settings and
# resolves "~" under that folder.
root, home = new_root()
folder = make_app(home, "homeearly", body='Component.onCompleted: { app.settings.setValue("early", 1);'
                  ' fact("tilde", Ombrix.resolvedPath("~/x")); }')
other_home = os.path.join(root, "other-home")
os.makedirs(other_home)
rc, err, facts = run(root, [folder, "--home", other_home])
saved = read_json(os.path.join(other_home, "Velmora", "Zintara", "Settings", "homeearly.json"))
check("home from the start", rc == 0 and saved == {"early": 1}, "exit %d settings %r" % (rc, saved), err)
check("home from the start", not os.path.exists(os.path.join(home, "Velmora", "Zintara", "Settings", "homeearly.json")),
      "settings under HOME", err)
check("home from the start", facts.get("tilde") == os.path.join(other_home, "x"), "tilde %r" % facts.get("tilde"), err)

# Qt.quit() from Component.onCompleted ends the player with 0.
root, home = new_root()
folder = make_app(home, "quit", main="import QtQuick 2.15\nimport Velmora.Ombrix 1.0\n"
                                     "App { Component.onCompleted: Qt.quit() }\n")
rc, err, facts = run(root, [folder], timeout=20)
check("quit while loading", rc == 0, "exit %d" % rc, err)

# Qt.exit(code) ends the player with that code, the settings written as on a quit.
root, home = new_root()
folder = make_app(home, "leave", main="import QtQuick 2.15\nimport Velmora.Ombrix 1.0\n"
                                      "App { Component.onCompleted: Qt.exit(3); id: app\n"
                                      "Component.onDestruction: app.settings.setValue('left', true) }\n")
rc, err, facts = run(root, [folder], timeout=20)
check("exit with a code", rc == 3, "exit %d" % rc, err)
saved = read_json(os.path.join(home, "Velmora", "Zintara", "Settings", "leave.json"))
check("exit with a code", isinstance(saved, dict) and saved.get("left") is True, "settings %r" % (saved,), err)

# An app that opens windows of its own and logs on its way out: its windows go with its view at
# exit, and the settings still reach their file.
root, home = new_root()
folder = make_app(home, "windows", main="import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                        "import Velmora.Ombrix 1.0\nApp { id: app\n"
                                        "Window { width: 50; height: 50; visible: true }\n"
                                        "Window { width: 50; height: 50 }\n"
                                        "Component.onDestruction: missingFunction()\n"
                                        "Component.onCompleted: { app.settings.setValue('windows', 2); Qt.quit() } }\n")
rc, err, facts = run(root, [folder], timeout=20)
check("app with windows", rc == 0, "exit %d" % rc, err)
saved = read_json(os.path.join(home, "Velmora", "Zintara", "Settings", "windows.json"))
check("app with windows", saved == {"windows": 2}, "settings %r" % (saved,), err)

# Qt.quit() ends the player while a modal dialog is shown (it refuses the view's close event) and
# after one was closed by a button; a hang fails at the time limit.
root, home = new_root()
DIALOG_QML = """import QtQuick 2.15
import QtQuick.Dialogs 1.2
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Dialogs 1.0
App { id: app; width: 200; height: 100
%s
Timer { interval: 50; running: true; onTriggered: { dialog.open(); %s } } }
"""
DIALOG_CASES = [
    ("quit with a dialog open", "Dialog { id: dialog; title: 'x' }", "Qt.quit()"),
    ("quit with the chooser open", "ImageChooserDialog { id: dialog; parent: app }", "Qt.quit()"),
    ("quit after the chooser's Cancel",
     "ImageChooserDialog { id: dialog; parent: app; onRejected: Qt.quit() }",
     "dialog.click(StandardButton.Cancel)"),
]
for case, dialog, action in DIALOG_CASES:
    folder = make_app(home, "dialog", main=DIALOG_QML % (dialog, action))
    rc, err, facts = run(root, [folder], timeout=15)
    check(case, rc == 0, "exit %d" % rc, err)

# The component modules from the player's ":/imports": an app uses the public types without a
# single QML warning, and an internal type is unknown to it.
root, home = new_root()
components = make_app(home, "components", main=(FACTS_QML % {"body": """
    CalloutRectangle { width: 50; height: 20; originX: 10; originY: 90 }
    ImageButton { id: button }
    Fader { target: button }
    ImageChooserDialog { id: chooser }
    Component.onCompleted: fact("chooser", chooser.title)
""", "later": ""}).replace("import Velmora.Ombrix 1.0",
                           "import Velmora.Ombrix 1.0\nimport Velmora.Ombrix.Controls 1.0\nimport Velmora.Ombrix.Dialogs 1.0"))
rc, err, facts = run(root, [components])
check("component modules", rc == 0 and facts.get("chooser") == "Images", "exit %d %r" % (rc, facts), err)
warnings = [line for line in err.splitlines()
            if "onWarnings" in line or ".qml:" in line or "Error:" in line or "is not installed" in line]
check("component modules", not warnings, "warnings %r" % warnings, err)
internal = make_app(home, "internal", main="import QtQuick 2.15\nimport Velmora.Ombrix 1.0\n"
                                          "import Velmora.Ombrix.Dialogs 1.0\nApp { CameraProperties {} }\n")
rc, err, facts = run(root, [internal])
check("internal type", rc == 255 and lines_with(err, "CameraProperties is not a type"), "exit %d" % rc, err)

# Failures: no window, the exit status and the message.
root, home = new_root()
os.makedirs(os.path.join(home, "apps", "noinfo"))
write(os.path.join(home, "apps", "noinfo", "main.qml"), "import QtQuick 2.15\nItem {}\n")
broken = make_app(home, "broken", main="import QtQuick 2.15\nItem { oops }\n")
nomain = make_app(home, "nomain", appinfo={"mainFile": ""})
FAILURES = [
    ("missing path", [os.path.join(home, "nothing")], 255, "Start path not found"),
    ("no appinfo.json", [os.path.join(home, "apps", "noinfo")], 255, "Unable to load applet"),
    ("main.qml does not parse", [broken], 255, "Unable to load applet"),
    ("empty main file name", [nomain], 255, "Unable to load applet"),
    ("unknown option", [broken, "--bogus"], 1, "ombrix-player: Unknown option 'bogus'."),
    ("show without value", [broken, "--show"], 1, "Missing value after '--show'."),
]
for case, args, status, text in FAILURES:
    rc, err, facts = run(root, args)
    check(case, rc == status, "exit %d" % rc, err)
    check(case, lines_with(err, text), "no %r" % text, err)
    if case == "main.qml does not parse":
        # The compile error itself reaches the log through the view's warnings.
        check(case, [line for line in lines_with(err, "onWarnings") if "main.qml:2:13: Expected token" in line],
              "no compile error line", err)

for failure in failures:
    print("FAIL " + failure)
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
