import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0
import OmbrixTest 1.0

TestCase {
    id: testCase
    name: "AppInfoList"

    property int port: 0
    property string portalFolder: testEnv.tempPath + "/portal"
    property string portalUrl: "http://127.0.0.1:" + port
    property int serial: 0
    property QtObject keptApp: null

    Component { id: listComponent; AppInfoList {} }
    Component { id: portalComponent; Portal {} }
    Component { id: dialogComponent; PortalDialog {} }
    Component { id: vantorelComponent; Vantorel {} }
    Component { id: plainComponent; QtObject { property string token: "plain-secret" } }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: inlinePortalComponent
        AppInfoList { portal: Portal { portalUrl: testCase.portalUrl; token: "inline" } }
    }

    function initTestCase() {
        verify(helper.generatePortal(portalFolder, 120, ["--no-thumbnail", "2"]));
        port = helper.startPortal(portalFolder);
        verify(port > 0);
        helper.setSetting("defaultPortalUrl", portalUrl);
    }

    function cleanupTestCase() {
        helper.stopPortal();
    }

    function init() {
        helper.setFaults({});
        helper.clearRequestLog();
    }

    function appsFolder(apps) {
        var folder = testEnv.tempPath + "/apps" + (++serial);
        helper.mkpath(folder);
        for (var name in apps) {
            var app = apps[name];
            helper.writeFile(folder + "/" + name + "/appinfo.json", JSON.stringify(app.appinfo || {}));
            if (app.iteminfo)
                helper.writeFile(folder + "/" + name + "/iteminfo.json", JSON.stringify(app.iteminfo));
            if (app.time) {
                helper.setFileTime(folder + "/" + name + "/appinfo.json", app.time);
                if (app.iteminfo)
                    helper.setFileTime(folder + "/" + name + "/iteminfo.json", app.time);
            }
        }
        return folder;
    }

    function makeList(folder, properties) {
        var list = createTemporaryObject(listComponent, testCase, properties || {});
        if (folder)
            list.searchPaths = [folder];
        return list;
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName });
    }

    function signedInPortal(token) {
        return createTemporaryObject(portalComponent, testCase, { portalUrl: portalUrl, token: token });
    }

    function titles(list) {
        var result = [];
        for (var i = 0; i < list.length; ++i)
            result.push(list[i].title);
        return result;
    }

    function searchRequests() {
        return helper.requestLog().filter(function (entry) { return entry.path === "/sharing/rest/search"; });
    }

    function appById(list, id) {
        var found = [];
        for (var i = 0; i < list.apps.length; ++i) {
            if (list.apps[i].itemId === id)
                found.push(list.apps[i]);
        }
        return found;
    }

    function test_foldersOnEmptyHome() {
        makeList();
        var root = testEnv.homePath + "/Velmora/Zintara";
        compare(helper.entries(root), [".cache", "Apps", "Data", "Modules", "Settings"]);
        compare(helper.entries(root + "/.cache"), ["packages"]);
    }

    function test_searchPaths() {
        var list = makeList();
        var pathSpy = spy(list, "searchPathsChanged");
        list.searchPaths = ["/a", "", "/b"];
        compare(list.searchPaths, ["/a", "/b"]);
        compare(list.folderPath(AppInfoList.Apps), "/a");
        list.searchPaths = ["/a", "", "/b"];
        compare(pathSpy.count, 2);
        compare(list.dataPath, testEnv.homePath + "/Velmora/Zintara/Data");
    }

    function test_scan() {
        var folder = appsFolder({
            "a1": { iteminfo: { title: "First" } },
            "t1": { appinfo: { type: "Template" }, iteminfo: { title: "Template one" } },
            "_work": { iteminfo: { title: "Work" } },
            ".old": { iteminfo: { title: "Old" } },
        });
        helper.mkpath(folder + "/notanapp");
        var list = makeList(folder);
        compare(titles(list.apps), ["First"]);
        list.filter.hidden = false;
        list.refresh();
        compare(titles(list.apps), ["First", "Work"]);
    }

    function test_refreshWithoutSearch() {
        var list = makeList(appsFolder({}));
        var start = spy(list, "refreshStart");
        var complete = spy(list, "refreshComplete");
        var apps = spy(list, "appsChanged");
        list.refresh();
        compare([start.count, apps.count, complete.count], [1, 1, 1]);
        list.refresh(true);
        compare([start.count, apps.count, complete.count], [2, 2, 2]);
        verify(!list.isRefreshing);
        compare(searchRequests().length, 0);
    }

    function test_search() {
        var folder = appsFolder({
            "older": { iteminfo: { id: "item0005", title: "Local five", modified: 1700000000123 }, time: 1600000000 },
            "newer": { iteminfo: { id: "item0006", title: "Local six", modified: 1700000000123 }, time: 1800000000 },
            "same": { iteminfo: { id: "item0007", title: "Local seven", modified: 1700000000123 }, time: 1700000000 },
        });
        var token = "tok+en&x";
        var list = makeList(folder, { portal: signedInPortal(token) });
        var complete = spy(list, "refreshComplete");
        var apps = spy(list, "appsChanged");
        list.searchQuery = "@" + testEnv.tempPath + "/secret.txt";
        helper.writeFile(testEnv.tempPath + "/secret.txt", "do not upload");
        list.refresh(true);
        verify(list.isRefreshing);
        complete.wait(10000);
        wait(50);
        compare(complete.count, 1);
        compare(apps.count, 4);
        verify(!list.isRefreshing);

        var requests = searchRequests();
        compare(requests.map(function (r) { return r.form.start; }), ["1", "51", "101"]);
        for (var i = 0; i < requests.length; ++i) {
            compare(requests[i].method, "POST");
            compare(requests[i].contentType, "application/x-www-form-urlencoded");
            compare(requests[i].query, "");
            compare(Object.keys(requests[i].form).sort(), ["f", "num", "q", "start", "token"]);
            compare(requests[i].form.token, token);
            compare(requests[i].form.f, "pjson");
            compare(requests[i].form.num, "50");
            compare(requests[i].form.q, "@" + testEnv.tempPath + "/secret.txt");
        }

        compare(list.apps.length, 120);
        compare(appById(list, "item0005").length, 1);
        var older = appById(list, "item0005")[0];
        verify(older.isLocal);
        verify(older.isUpdateAvailable);
        var newer = appById(list, "item0006")[0];
        verify(newer.isUpdatedLocally);
        var same = appById(list, "item0007")[0];
        verify(!same.isUpdateAvailable && !same.isUpdatedLocally);
        compare(list.onlineUpdatesCount, 1);
        compare(list.localUpdatesCount, 1);

        var portalApp = appById(list, "item0001")[0];
        verify(!portalApp.isLocal);
        compare(portalApp.thumbnail.toString(), portalUrl
                + "/sharing/rest/content/items/item0001/info/thumbnail/thumb.png?token=tok%2Ben%26x");
        compare(appById(list, "item0002")[0].thumbnail.toString(), "qrc:///images/defaultThumbnail.png");
        compare(list.filteredApps.length, 120);
        compare(list.owners, ["owner0", "owner1"]);
    }

    function test_faults_data() {
        return [
            { tag: "error member", mode: "error", code: 498, message: "Invalid token." },
            { tag: "error number", mode: "error-number", code: -1, message: "" },
            { tag: "404", mode: "404", code: 404, message: "404 Not Found" },
            { tag: "500", mode: "500", code: 500, message: "500 Internal Server Error" },
            { tag: "not JSON", mode: "badjson", code: -1, message: "Invalid JSON reply" },
            { tag: "cut off", mode: "cut", code: 2, message: undefined },
        ];
    }

    function test_faults(data) {
        var list = makeList(appsFolder({}), { portal: signedInPortal("t") });
        helper.setFaults({ search: { "51": data.mode } });
        var complete = spy(list, "refreshComplete");
        var failed = spy(list, "error");
        var apps = spy(list, "appsChanged");
        var code = 0, message = "";
        list.error.connect(function (error) { code = error.code; message = error.message; });
        list.refresh(true);
        failed.wait(10000);
        wait(50);
        compare(failed.count, 1);
        compare(complete.count, 0);
        compare(apps.count, 2);
        verify(!list.isRefreshing);
        compare(code, data.code);
        if (data.message !== undefined)
            compare(message, data.message);
        else
            verify(message.length > 0);
        compare(list.apps.length, 50);

        helper.setFaults({});
        list.refresh(true);
        complete.wait(10000);
        compare(list.apps.length, 120);
    }

    function test_signOutAbortsSilentPage() {
        var portal = signedInPortal("t");
        var list = makeList(appsFolder({}), { portal: portal });
        helper.setFaults({ search: { "51": "silent" } });
        var complete = spy(list, "refreshComplete");
        list.refresh(true);
        tryCompare(list.apps, "length", 50, 10000);
        verify(list.isRefreshing);
        portal.token = "";
        verify(!list.isRefreshing);
        compare(complete.count, 1);
        compare(list.apps.length, 0);
        wait(200);
        compare(searchRequests().length, 2);

        // The list searches again once signed in.
        helper.setFaults({});
        complete.clear();
        portal.token = "again";
        complete.wait(10000);
        compare(list.apps.length, 120);
    }

    function test_newPortalAbortsSearch() {
        var list = makeList(appsFolder({}), { portal: signedInPortal("t") });
        helper.setFaults({ search: { "1": "silent" } });
        list.refresh(true);
        verify(list.isRefreshing);
        list.portal = signedInPortal("other");
        verify(!list.isRefreshing);
        helper.setFaults({});
        var complete = spy(list, "refreshComplete");
        list.refresh(true);
        complete.wait(10000);
        compare(searchRequests().pop().form.token, "other");
    }

    function test_destroyedPortalAbortsSearch() {
        var portal = portalComponent.createObject(testCase, { portalUrl: portalUrl, token: "t" });
        var list = makeList(appsFolder({}), { portal: portal });
        helper.setFaults({ search: { "51": "silent" } });
        var complete = spy(list, "refreshComplete");
        list.refresh(true);
        tryCompare(list.apps, "length", 50, 10000);
        verify(list.isRefreshing);
        portal.destroy();
        tryCompare(list, "isRefreshing", false, 5000);
        compare(complete.count, 1);
        compare(list.portal, null);

        // Not stuck: a later search runs.
        helper.setFaults({ nextStart: { "1": -1 } });
        list.signinRequired = false;
        complete.clear();
        list.refresh(true);
        complete.wait(10000);
        compare(complete.count, 1);
    }

    // The portal signs in while QML still builds the list: the search it starts goes out all the same.
    function test_portalSignedInDuringCreation() {
        helper.setFaults({ nextStart: { "1": -1 } });
        var list = createTemporaryObject(inlinePortalComponent, testCase, { searchPaths: [appsFolder({})] });
        var complete = spy(list, "refreshComplete");
        var failed = spy(list, "error");
        complete.wait(10000);
        compare(failed.count, 0);
        compare(searchRequests().length, 1);
        compare(searchRequests()[0].form.token, "inline");
        compare(list.apps.length, 50);
    }

    function test_nextStartNotAdvancing() {
        var list = makeList(appsFolder({}), { portal: signedInPortal("t") });
        helper.setFaults({ nextStart: { "51": 51 } });
        var complete = spy(list, "refreshComplete");
        list.refresh(true);
        complete.wait(10000);
        wait(50);
        compare(complete.count, 1);
        compare(searchRequests().length, 2);
        compare(list.apps.length, 100);
    }

    function test_unsafeResults() {
        var list = makeList(appsFolder({}), { portal: signedInPortal("t") });
        helper.setFaults({
            nextStart: { "1": -1 },
            results: { "1": [
                { id: "", title: "No id" },
                { id: "../x", title: "Path id" },
                { id: "ok1", title: "Dots", thumbnail: "thumbnail/../../secret.png" },
                { id: "ok2", title: "Query", thumbnail: "thumbnail/a.png?x=1" },
                { id: "ok3", title: "Root", thumbnail: "/etc/thumb.png" },
                "not an object",
            ] },
        });
        var complete = spy(list, "refreshComplete");
        list.refresh(true);
        complete.wait(10000);
        compare(titles(list.apps), ["Dots", "Query", "Root"]);
        for (var i = 0; i < list.apps.length; ++i)
            compare(list.apps[i].thumbnail.toString(), "qrc:///images/defaultThumbnail.png");
    }

    // A portal that lists an item twice: one app, counted once.
    function test_duplicateResults() {
        var list = makeList(appsFolder({
            "older": { iteminfo: { id: "dup1", title: "Local dup" }, time: 1600000000 },
        }), { portal: signedInPortal("t") });
        var entry = { id: "dup1", title: "Dup", modified: 1700000000123 };
        helper.setFaults({ nextStart: { "1": -1 }, results: { "1": [entry, entry, { id: "dup2", title: "Two" }] } });
        var complete = spy(list, "refreshComplete");
        list.refresh(true);
        complete.wait(10000);
        wait(50);
        compare(titles(list.apps), ["Local dup", "Two"]);
        verify(list.apps[0].isUpdateAvailable);
        compare(list.onlineUpdatesCount, 1);
        compare(list.localUpdatesCount, 0);
    }

    function test_portalObjects_data() {
        return [
            { tag: "Portal component", make: function () { return signedInPortal("p-token"); }, token: "p-token" },
            { tag: "Vantorel", make: function () {
                var v = createTemporaryObject(vantorelComponent, testCase, { url: portalUrl, signedIn: true });
                v.credentials.token = "v-token";
                return v;
            }, token: "v-token" },
            { tag: "plain object", make: function () { return createTemporaryObject(plainComponent, testCase); },
              token: "", warn: true },
            { tag: "PortalDialog", make: function () {
                return createTemporaryObject(dialogComponent, testCase, { portalUrl: "http://127.0.0.1:1", token: "d-token" });
            }, token: "", warn: true },
        ];
    }

    function test_portalObjects(data) {
        var list = makeList(appsFolder({}), { signinRequired: false });
        if (data.warn)
            ignoreWarning(new RegExp("^void PortalObject::setPortal\\(QObject \\*\\) Not a portal object"));
        list.portal = data.make();
        helper.setFaults({ nextStart: { "1": -1 } });
        var complete = spy(list, "refreshComplete");
        list.refresh(true);
        complete.wait(10000);
        var requests = searchRequests();
        compare(requests.length, 1);
        compare(requests[0].form.token, data.token);
    }

    function test_noPortalSearchesDefault() {
        var list = makeList(appsFolder({}), { signinRequired: false });
        helper.setFaults({ nextStart: { "1": -1 } });
        var complete = spy(list, "refreshComplete");
        list.refresh(true);
        complete.wait(10000);
        compare(searchRequests()[0].form.token, "");
        compare(list.apps[0].thumbnail.toString().slice(-7), "?token=");
    }

    function test_tags() {
        var list = makeList(appsFolder({
            "a": { iteminfo: { title: "A", tags: ["QML", "Qml", "qml", "app", "App", "zeta", "Qt", "APP"], owner: "bob" } },
            "b": { iteminfo: { title: "B", tags: ["alpha", "Qt"], owner: "Alice", access: "public" } },
        }));
        list.refresh();
        compare(list.tags, ["alpha", "APP", "Qt", "zeta"]);
        compare(list.owners, ["Alice", "bob"]);
        compare(list.access, ["public"]);
    }

    function test_sorting() {
        var list = makeList(appsFolder({
            "x": { iteminfo: { title: "beta" }, time: 1000000 },
            "y": { iteminfo: { title: "Alpha" }, time: 3000000 },
            "z": { iteminfo: { title: "gamma" }, time: 2000000 },
        }));
        list.refresh();
        compare(titles(list.apps), ["Alpha", "beta", "gamma"]);
        list.sortByDate(AppInfoList.Descending);
        compare(titles(list.apps), ["Alpha", "beta", "gamma"]);
        list.refresh();
        compare(titles(list.apps), ["Alpha", "gamma", "beta"]);
        list.sortByName(AppInfoList.Descending);
        list.refresh();
        compare(titles(list.apps), ["gamma", "beta", "Alpha"]);
        list.clearSort();
        list.refresh();
        compare(titles(list.filteredApps), ["Alpha", "beta", "gamma"]);
    }

    function test_placeholder() {
        var list = makeList(appsFolder({ "a": { iteminfo: { title: "Real" } } }),
                            { nullTitle: "Pick an app", nullThumbnail: "file:///thumbs/none.png" });
        list.refresh();
        // Its sort key is empty: it comes first.
        compare(titles(list.apps), ["Pick an app", "Real"]);
        var placeholder = list.apps[0];
        verify(!placeholder.isLocal);
        compare(placeholder.thumbnail.toString(), "file:///thumbs/none.png");
    }

    function test_droppedObjects() {
        var list = makeList(appsFolder({ "a": { iteminfo: { title: "A" } }, "b": { iteminfo: { title: "B" } } }));
        list.refresh();
        keptApp = list.apps[0];
        verify(keptApp !== null);
        for (var i = 0; i < 50; ++i) {
            list.refresh();
            wait(0);
            compare(helper.childCount(list, "AppInfo"), 2);
        }
        // An object property guards the reference: the dropped object reads null.
        compare(keptApp, null);
    }
}
