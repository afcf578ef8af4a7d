import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "Packages"

    property int port: 0
    property int otherPort: 0
    property string portalFolder: testEnv.tempPath + "/packageportal"
    property string root: testEnv.homePath + "/Velmora/Zintara"
    property string sentinel: testEnv.tempPath + "/sentinel.txt"
    property QtObject portal: null

    Component { id: portalComponent; Portal {} }
    Component { id: appPackageComponent; AppPackage {} }
    Component { id: itemPackageComponent; ItemPackage {} }
    Component { id: appInfoComponent; AppInfo {} }

    function initTestCase() {
        verify(helper.generatePackages(portalFolder));
        verify(helper.writeImage(portalFolder + "/items/thumbjpg/thumbnail/thumbnail.jpg", "JPG"));
        port = helper.startPortal(portalFolder);
        verify(port > 0);
        otherPort = helper.startOtherPortal(testEnv.tempPath + "/otherportal");
        verify(otherPort > 0);
        portal = portalComponent.createObject(testCase, { portalUrl: "http://127.0.0.1:" + port, token: "t0k" });
        verify(helper.writeFile(sentinel, "sentinel"));
    }

    function cleanupTestCase() {
        helper.stopPortal();
        helper.stopOtherPortal();
    }

    function init() {
        helper.setFaults({});
        helper.clearRequestLog();
        ["Apps", "Data", "Modules", ".cache"].forEach(function (name) { helper.removePath(root + "/" + name); });
    }

    function record(object, names) {
        var log = [];
        names.forEach(function (name) {
            object[name].connect(function () { log.push(name); });
        });
        return log;
    }

    function requestedPaths() {
        return helper.requestLog().map(function (entry) { return entry.path; });
    }

    function itemRequests(id) {
        return requestedPaths().filter(function (path) {
            return path.indexOf("/content/items/" + id) >= 0;
        });
    }

    function readJson(path) {
        var text = helper.readFile(path);
        return text === "" ? null : JSON.parse(text);
    }

    function hiddenEntries(folder) {
        return helper.entries(folder).filter(function (name) { return name.charAt(0) === "."; });
    }

    function newItemPackage() {
        return createTemporaryObject(itemPackageComponent, testCase, { portal: portal });
    }

    function newAppPackage(itemId) {
        var info = createTemporaryObject(appInfoComponent, testCase);
        info.itemId = itemId;
        var pkg = createTemporaryObject(appPackageComponent, testCase, { portal: portal });
        pkg.appInfo = info;
        return pkg;
    }

    function downloadItem(id, expected) {
        var pkg = newItemPackage();
        var error = null;
        pkg.downloadError.connect(function (e) { error = { code: e.code, message: e.message, details: e.details }; });
        var log = record(pkg, ["itemIdChanged", "statusChanged", "downloadStarted", "downloadComplete", "downloadError"]);
        pkg.download(id);
        tryVerify(function () { return pkg.status === ItemPackage.Ready || pkg.status === ItemPackage.Error; }, 20000);
        compare(pkg.status, expected, error ? JSON.stringify(error) : "");
        return { pkg: pkg, log: log, error: error };
    }

    function test_appWithDependencies() {
        verify(helper.mkpath(root + "/Data/dep0001"));
        var pkg = newAppPackage("app0001");
        var messages = [];
        pkg.statusMessageChanged.connect(function () { messages.push(pkg.statusMessage); });
        var log = record(pkg, ["appInfoChanged", "statusChanged", "statusMessageChanged", "errorChanged"]);
        var percentages = [];
        pkg.progress.connect(function (p, s) { percentages.push(p); compare(s, 0); });
        pkg.download();
        compare(pkg.status, ItemPackage.Downloading);
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);

        compare(log, ["statusChanged", "appInfoChanged", "statusMessageChanged", "statusMessageChanged",
                      "statusChanged"]);
        compare(messages, ["Downloading dependency 2 of 3\r\nDependency two",
                           "Downloading dependency 3 of 3\r\nDependency three"]);
        verify(percentages.length > 0);
        verify(percentages.every(function (p) { return p >= 0 && p <= 100; }));
        compare(itemRequests("dep0001"), []);
        verify(helper.isDir(root + "/Modules/dep0002"));
        verify(!helper.exists(root + "/Data/dep0002"));
        verify(helper.isDir(root + "/Data/dep0003"));
        verify(!helper.exists(root + "/Modules/dep0003"));
        compare(helper.readFile(root + "/Modules/dep0002/qmldir"), "module Two\n");
        compare(pkg.appInfo.title, "Package app");
        compare(pkg.appInfo.dependencies.length, 3);

        // Layout of the installed app.
        var app = root + "/Apps/app0001";
        compare(helper.entries(app), ["appinfo.json", "iteminfo.json", "main.qml", "old-only.txt", "sub", "thumbnail.png"]);
        compare(helper.readFile(app + "/sub/notes.txt"), "notes\n");
        var info = readJson(app + "/iteminfo.json");
        compare(info.id, "app0001");
        compare(info.thumbnail, "thumbnail/thumbnail.png");
        compare(helper.fileTime(app + "/iteminfo.json"), 1700000000);
        compare(helper.imageFormat(app + "/thumbnail.png"), "png");
        compare(helper.entries(root + "/.cache/packages"), []);
        compare(hiddenEntries(root + "/Apps"), []);
        compare(hiddenEntries(root + "/Data"), []);
        compare(hiddenEntries(root + "/Modules"), []);

        // Dependencies are in place now: only the app item is fetched again, and a smaller
        // archive replaces the whole folder.
        helper.clearRequestLog();
        helper.setFaults({ dataFile: { app0001: "data-small.zip" } });
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);
        verify(requestedPaths().every(function (path) { return path.indexOf("/content/items/app0001") >= 0; }),
               JSON.stringify(requestedPaths()));
        compare(helper.entries(app), ["appinfo.json", "iteminfo.json", "main.qml", "thumbnail.png"]);
        compare(hiddenEntries(root + "/Apps"), []);
        compare(messages.length, 2);
    }

    function test_localDescription_data() {
        return [
            { tag: "template", id: "tmpl0001", folder: "Templates" },
            { tag: "tool", id: "tool0001", folder: "Toolbox" }
        ];
    }

    function test_localDescription(data) {
        // A local folder without an item id: its name is the item id; its type picks the folder.
        var local = testEnv.tempPath + "/local/" + data.id;
        verify(helper.writeFile(local + "/appinfo.json", JSON.stringify({ title: data.tag, type: data.tag })));
        var info = createTemporaryObject(appInfoComponent, testCase, { path: local });
        var pkg = createTemporaryObject(appPackageComponent, testCase, { portal: portal });
        pkg.appInfo = info;
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);
        verify(helper.exists(root + "/" + data.folder + "/" + data.id + "/main.qml"));
        verify(!helper.exists(root + "/Apps/" + data.id));
        compare(readJson(root + "/" + data.folder + "/" + data.id + "/iteminfo.json").id, data.id);
        helper.removePath(root + "/" + data.folder);
    }

    function test_appWithoutDependencies() {
        var pkg = newAppPackage("app0002");
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);
        compare(pkg.statusMessage, "");
        verify(helper.exists(root + "/Apps/app0002/main.qml"));
        // No thumbnail: no request for one, no file.
        compare(itemRequests("app0002").filter(function (p) { return p.indexOf("/info/") >= 0; }), []);
        verify(!helper.exists(root + "/Apps/app0002/thumbnail.png"));
    }

    function test_itemInfoWithoutModified() {
        downloadItem("nomod001", ItemPackage.Ready);
        compare(helper.fileTime(root + "/Data/nomod001/iteminfo.json"), 0);
    }

    function test_thumbnails_data() {
        return [
            { tag: "jpg converted", id: "thumbjpg", faults: {}, files: ["thumbnail.png"], thumbnail: "thumbnail/thumbnail.png" },
            { tag: "png renamed", id: "thumbago", faults: {}, files: ["thumbnail.png"], thumbnail: "thumbnail/thumbnail.png" },
            { tag: "JPG kept", id: "thumbJPG", faults: {}, files: ["thumbnail.JPG"], thumbnail: "thumbnail/thumbnail.JPG" },
            { tag: "none", id: "thumbnone", faults: {}, files: [], thumbnail: "" },
            { tag: "404", id: "thumbago", faults: { thumbnail: { thumbago: "404" } }, files: [], thumbnail: "thumbnail/ago.png" },
            { tag: "error body", id: "thumbjpg", faults: { thumbnail: { thumbjpg: "missing" } }, files: [], thumbnail: "thumbnail/thumbnail.jpg" },
            { tag: "truncated", id: "thumbago", faults: { thumbnail: { thumbago: "truncate" } }, files: [], thumbnail: "thumbnail/ago.png" }
        ];
    }

    function test_thumbnails(data) {
        helper.setFaults(data.faults);
        downloadItem(data.id, ItemPackage.Ready);
        var folder = root + "/Data/" + data.id;
        var thumbnails = helper.entries(folder).filter(function (name) { return name.indexOf("thumbnail") === 0; });
        compare(thumbnails, data.files);
        compare(readJson(folder + "/iteminfo.json").thumbnail, data.thumbnail);
        if (data.files.length > 0 && data.id === "thumbjpg")
            compare(helper.imageFormat(folder + "/thumbnail.png"), "png");
        // The thumbnail carries the item's time, as "iteminfo.json" does.
        data.files.forEach(function (name) { compare(helper.fileTime(folder + "/" + name), 1700000000, name); });
    }

    function test_failedThumbnailKeepsPackageFile_data() {
        return [ { tag: "404", mode: "404" }, { tag: "500", mode: "500" }, { tag: "truncated", mode: "truncate" },
                 { tag: "error body", mode: "missing" } ];
    }

    function test_failedThumbnailKeepsPackageFile(data) {
        // A failed thumbnail download leaves the archive's own file alone.
        helper.setFaults({ thumbnail: { thumbkeep: data.mode } });
        downloadItem("thumbkeep", ItemPackage.Ready);
        var folder = root + "/Data/thumbkeep";
        compare(helper.entries(folder), ["a.txt", "iteminfo.json", "thumbnail.png"]);
        compare(helper.imageFormat(folder + "/thumbnail.png"), "png");
        compare(readJson(folder + "/iteminfo.json").thumbnail, "thumbnail/ago.png");
    }

    function test_tilePackage() {
        var result = downloadItem("tile0001", ItemPackage.Ready);
        compare(result.log, ["itemIdChanged", "statusChanged", "downloadStarted", "statusChanged", "downloadComplete"]);
        var folder = root + "/Data/tile0001";
        compare(helper.entries(folder), ["iteminfo.json", "world.tpk"]);
        compare(helper.fileSize(folder + "/world.tpk"), 23 * 64);
        compare(helper.entries(root + "/.cache/packages"), []);
        compare(hiddenEntries(root + "/Data"), []);
    }

    function test_archiveEntryOutsideFolder() {
        downloadItem("slip0001", ItemPackage.Ready);
        compare(helper.readFile(root + "/Data/slip0001/inside.txt"), "inside\n");
        verify(!helper.exists(root + "/Data/zipslip-esc.txt"));
        verify(!helper.exists(root + "/zipslip-esc.txt"));
    }

    function test_moduleThenData() {
        var pkg = newItemPackage();
        pkg.download("dep0002");
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);
        pkg.download("dep0003");
        tryCompare(pkg, "status", ItemPackage.Downloading);
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);
        verify(helper.isDir(root + "/Modules/dep0002"));
        verify(helper.isDir(root + "/Data/dep0003"));
        verify(pkg.exists("dep0002"));
        verify(pkg.exists("dep0003"));
    }

    function test_exists() {
        var pkg = newItemPackage();
        var during = null;
        pkg.downloadStarted.connect(function () { during = pkg.exists("dep0001"); });
        pkg.download("dep0001");
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);
        compare(during, false);
        verify(pkg.exists("dep0001"));
        verify(helper.writeFile(root + "/Data/fileitem", "not a folder"));
        verify(!pkg.exists("fileitem"));
        ignoreWarning(/Invalid item id:/);
        verify(!pkg.exists("../Data"));
    }

    function test_leftoversOfAnInterruptedRun() {
        // A run that died between its two renames left the old version aside and its staging
        // folder behind; another item's staging folder is not this item's.
        var data = root + "/Data";
        verify(helper.writeFile(data + "/.dep0001.old.k2/old.txt", "old version"));
        verify(helper.writeFile(data + "/.dep0001.x1/main.qml", "half"));
        verify(helper.writeFile(data + "/.dep00011.x3/other.txt", "other"));
        helper.setFaults({ data: { dep0001: "404" } });
        downloadItem("dep0001", ItemPackage.Error);
        compare(helper.entries(data + "/dep0001"), ["old.txt"]);
        compare(helper.readFile(data + "/dep0001/old.txt"), "old version");
        compare(hiddenEntries(data), [".dep00011.x3"]);

        helper.setFaults({});
        verify(helper.writeFile(data + "/.dep0001.old.k4/older.txt", "older version"));
        downloadItem("dep0001", ItemPackage.Ready);
        verify(!helper.exists(data + "/dep0001/old.txt"));
        compare(hiddenEntries(data), [".dep00011.x3"]);
    }

    function test_newDescriptionDuringRun_data() {
        return [ { tag: "app item", phase: "app" }, { tag: "dependency", phase: "dependency" } ];
    }

    function test_newDescriptionDuringRun(data) {
        // The run installs the app it started with, all of its dependencies included, and ends
        // describing it; a description given meanwhile is what the next download() fetches.
        var pkg = newAppPackage("app0001");
        var other = createTemporaryObject(appInfoComponent, testCase);
        other.itemId = "app0002";
        var given = false;
        var give = function () {
            if (!given) {
                given = true;
                pkg.appInfo = other;
            }
        };
        if (data.phase === "dependency")
            pkg.statusMessageChanged.connect(give);
        pkg.download();
        if (data.phase === "app")
            give();
        ignoreWarning(/Download in progress/);
        pkg.download();
        tryVerify(function () { return pkg.status === ItemPackage.Ready || pkg.status === ItemPackage.Error; }, 20000);
        compare(pkg.status, ItemPackage.Ready, pkg.error.message);
        verify(given);
        compare(pkg.appInfo.title, "Package app");
        compare(pkg.appInfo.dependencies.length, 3);
        verify(helper.exists(pkg.appInfo.path + "/appinfo.json"), pkg.appInfo.path);
        verify(helper.isDir(root + "/Data/dep0001"));
        verify(helper.isDir(root + "/Modules/dep0002"));
        verify(helper.isDir(root + "/Data/dep0003"));
        compare(itemRequests("app0002"), []);

        pkg.download();
        compare(pkg.status, ItemPackage.Downloading);
        tryVerify(function () { return pkg.status === ItemPackage.Ready || pkg.status === ItemPackage.Error; }, 20000);
        compare(pkg.status, ItemPackage.Ready, pkg.error.message);
        compare(pkg.appInfo.title, "Lone app");
        verify(helper.exists(root + "/Apps/app0002/main.qml"));
        compare(itemRequests("app0001/data").length, 1);
    }

    function test_portalChangesDuringRun_data() {
        var rows = [];
        ["app", "dependency", "item"].forEach(function (phase) {
            ["signIn", "portal"].forEach(function (change) {
                rows.push({ tag: phase + " " + change, phase: phase, change: change });
            });
        });
        return rows;
    }

    function test_portalChangesDuringRun(data) {
        // A run keeps the address and the token it started with: the first host sees its own
        // token only, and the portal changed to gets no request of the run.
        var first = createTemporaryObject(portalComponent, testCase,
                                          { portalUrl: "http://127.0.0.1:" + port, token: "tokFirst" });
        var second = createTemporaryObject(portalComponent, testCase,
                                           { portalUrl: "http://127.0.0.1:" + otherPort, token: "tokSecond" });
        var otherRequests = helper.otherRequestLog().length;
        var pkg;
        if (data.phase === "item") {
            pkg = createTemporaryObject(itemPackageComponent, testCase, { portal: first });
        } else {
            var info = createTemporaryObject(appInfoComponent, testCase);
            info.itemId = "app0001";
            pkg = createTemporaryObject(appPackageComponent, testCase, { portal: first });
            pkg.appInfo = info;
        }
        var changed = false;
        var change = function () {
            if (changed)
                return;
            changed = true;
            if (data.change === "portal") {
                pkg.portal = second;
            } else {
                first.portalUrl = second.portalUrl;
                first.token = second.token;
            }
        };
        if (data.phase === "app")
            pkg.progress.connect(change);
        else if (data.phase === "dependency")
            pkg.statusMessageChanged.connect(change);
        else
            pkg.downloadStarted.connect(change);
        if (data.phase === "item")
            pkg.download("thumbago");
        else
            pkg.download();
        tryVerify(function () { return pkg.status === ItemPackage.Ready || pkg.status === ItemPackage.Error; }, 20000);
        verify(changed);
        compare(helper.requestLog().filter(function (entry) { return entry.form.token !== "tokFirst"; }), []);
        compare(helper.otherRequestLog().length, otherRequests);
        compare(pkg.status, ItemPackage.Ready);
        if (data.phase === "item") {
            verify(helper.exists(root + "/Data/thumbago/thumbnail.png"));
        } else {
            compare(itemRequests("dep0003/data").length, 1);
            verify(helper.exists(root + "/Apps/app0001/thumbnail.png"));
        }
    }

    function test_retryFromStatusHandler() {
        // A retry started while the error is being reported must not take the error object away
        // from the receivers still to come.
        helper.setFaults({ info: { dep0001: "404" } });
        var pkg = newItemPackage();
        var retried = false;
        pkg.statusChanged.connect(function () {
            if (pkg.status === ItemPackage.Error && !retried) {
                retried = true;
                helper.setFaults({});
                pkg.download("dep0001");
            }
        });
        var errors = [];
        pkg.downloadError.connect(function (e) { errors.push([e.code, e.message]); });
        pkg.download("dep0001");
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);
        verify(retried);
        compare(errors, [[404, "Error downloading:"]]);
    }

    function test_downloadInProgress() {
        var pkg = newItemPackage();
        var ids = [];
        pkg.itemIdChanged.connect(function () { ids.push(pkg.itemId); });
        pkg.download("dep0001");
        ignoreWarning(/Download in progress/);
        pkg.download("dep0003");
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);
        compare(ids, ["dep0001"]);
        compare(itemRequests("dep0003"), []);
    }

    function test_itemFailures_data() {
        var rows = [];
        ["info", "data"].forEach(function (stage) {
            [["missing", 0, "Item does not exist or is inaccessible."], ["404", 404, "Error downloading:"],
             ["500", 500, "Error downloading:"], ["truncate", 2, "Error downloading:"]].forEach(function (mode) {
                var faults = {};
                faults[stage] = { dep0001: mode[0] };
                rows.push({ tag: stage + " " + mode[0], id: "dep0001", faults: faults, code: mode[1], message: mode[2],
                            details: mode[2] === "Error downloading:" ? "http://127.0.0.1:" : "" });
            });
        });
        ["../esc", "../../evil.tpk", "", "a/b", "a b", "x%2F.."].forEach(function (id) {
            rows.push({ tag: "id " + JSON.stringify(id), id: id, faults: {}, code: 0, message: "Invalid item id:",
                        details: id, hostile: true });
        });
        [["name0001", "../x.tpk"], ["name0002", ".."], ["name0003", "a\\b"], ["name0004", ""],
         ["name0005", "iteminfo.json"], ["name0006", "thumbnail.png"], ["name0007", ".thumbnail.download"]].forEach(function (row) {
            rows.push({ tag: "name " + JSON.stringify(row[1]), id: row[0], faults: {}, code: 0,
                        message: "Invalid file name:", details: row[1], noData: true });
        });
        rows.push({ tag: "crc", id: "crc0001", faults: {}, code: 0, message: "Error unpacking:", details: "crc0001" });
        return rows;
    }

    function test_itemFailures(data) {
        helper.setFaults(data.faults);
        var folder = root + "/Data/" + data.id;
        if (!data.hostile)
            verify(helper.writeFile(folder + "/old.txt", "old version"));
        if (data.hostile)
            ignoreWarning(/Invalid item id:/);
        var result = downloadItem(data.id, ItemPackage.Error);
        compare(result.log.slice(-2), ["statusChanged", "downloadError"]);
        compare(result.log.filter(function (name) { return name === "downloadError"; }).length, 1);
        compare(result.error.code, data.code);
        compare(result.error.message, data.message);
        if (data.details.indexOf("http") === 0)
            compare(result.error.details.indexOf(data.details), 0, result.error.details);
        else
            compare(result.error.details, data.details);
        wait(50);
        compare(result.log.filter(function (name) { return name === "downloadError"; }).length, 1);

        if (data.hostile) {
            compare(requestedPaths(), []);
        } else {
            compare(helper.entries(folder), ["old.txt"]);
            compare(helper.readFile(folder + "/old.txt"), "old version");
        }
        if (data.noData)
            compare(itemRequests(data.id + "/data"), []);
        compare(hiddenEntries(root + "/Data"), []);
        compare(helper.entries(root + "/.cache/packages"), []);
        compare(helper.readFile(sentinel), "sentinel");
        verify(!helper.exists(root + "/esc"));
        verify(!helper.exists(root + "/evil.tpk"));
        verify(!helper.exists(root + "/Data/x.tpk"));
    }

    function test_appFailures_data() {
        return [
            { tag: "app info", faults: { info: { app0001: "missing" } }, code: 0, message: "Item does not exist or is inaccessible." },
            { tag: "app data", faults: { data: { app0001: "500" } }, code: 500, message: "Error downloading:" },
            { tag: "dependency data", faults: { data: { dep0002: "404" } }, code: 404, message: "Error downloading:" },
            { tag: "dependency info", faults: { info: { dep0003: "missing" } }, code: 0, message: "Item does not exist or is inaccessible." }
        ];
    }

    function test_appFailures(data) {
        helper.setFaults(data.faults);
        var app = root + "/Apps/app0001";
        verify(helper.writeFile(app + "/old.txt", "old version"));
        var pkg = newAppPackage("app0001");
        var log = record(pkg, ["statusChanged", "errorChanged"]);
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Error, 20000);
        compare(log.slice(-2), ["errorChanged", "statusChanged"]);
        compare(pkg.error.code, data.code);
        compare(pkg.error.message, data.message);
        if (data.tag.indexOf("app") === 0) {
            compare(helper.entries(app), ["old.txt"]);
        }
        compare(hiddenEntries(root + "/Apps"), []);
        compare(helper.entries(root + "/.cache/packages"), []);

        // Writing appInfo again returns to Null with an empty error.
        pkg.appInfo = pkg.appInfo;
        compare(pkg.status, ItemPackage.Null);
        compare(pkg.error.code, 0);
        compare(pkg.error.message, "");
    }

    function test_hostileDependencyId() {
        // A downloaded app names a dependency with a path in its id.
        helper.setFaults({ dataFile: { app0001: "data-hostile.zip" } });
        var pkg = newAppPackage("app0001");
        ignoreWarning(/Invalid item id:/);
        ignoreWarning(/Invalid item id:/);
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Error, 20000);
        compare(pkg.error.message, "Invalid item id:");
        compare(pkg.error.details, "../../evil");
        verify(requestedPaths().every(function (path) { return path.indexOf("evil") < 0; }));
        verify(!helper.exists(root + "/evil"));
    }
}
