import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "AppInfo"

    property int serial: 0

    function folder(files) {
        var path = testEnv.tempPath + "/app" + (++serial);
        helper.mkpath(path);
        for (var name in files)
            helper.writeFile(path + "/" + name, typeof files[name] === "string" ? files[name] : JSON.stringify(files[name]));
        return path;
    }

    function make(path) {
        var info = createTemporaryQmlObject("import Velmora.Ombrix 1.0\nAppInfo {}\n", testCase);
        if (path !== undefined)
            info.path = path;
        return info;
    }

    function fileUrl(path) {
        return "file://" + path;
    }

    function test_toolFolder() {
        var path = folder({ "appinfo.json": { type: "tool" } });
        var info = make(path);
        compare(info.type, AppInfo.Tool);
        compare(info.typeString, "Tool");
        compare(info.source.toString(), fileUrl(path + "/main.qml"));
        compare(info.version, "1.0.1");
        verify(info.isLocal);
        verify(!info.isValid);
        helper.writeFile(path + "/iteminfo.json", "{}");
        verify(info.isValid);
        verify(info.isEditable);
    }

    function test_typeFromKeywords_data() {
        return [
            { tag: "template", keywords: ["Template", "QML"], type: AppInfo.Template, text: "Template" },
            { tag: "tool", keywords: ["TOOL"], type: AppInfo.Tool, text: "Tool" },
            { tag: "neither", keywords: ["QML", "Ready To Use"], type: AppInfo.App, text: "App" },
            { tag: "none", keywords: undefined, type: AppInfo.App, text: "App" },
        ];
    }

    function test_typeFromKeywords(data) {
        var item = {};
        if (data.keywords !== undefined)
            item.typeKeywords = data.keywords;
        var info = make(folder({ "iteminfo.json": item }));
        compare(info.type, data.type);
        compare(info.typeString, data.text);
        compare(info.json.type, data.text);
        verify(!info.isLocal);
    }

    function test_typeValues_data() {
        return [
            { tag: "number", json: '{"type": 2}', type: AppInfo.Template },
            { tag: "undefined number", json: '{"type": 3}', type: AppInfo.Unknown },
            { tag: "unknown name", json: '{"type": "widget"}', type: AppInfo.Unknown },
            { tag: "capitals", json: '{"type": "TEMPLATE"}', type: AppInfo.Template },
            { tag: "null reads as absent", json: '{"type": null, "version": null, "dependencies": null}', type: AppInfo.Tool },
        ];
    }

    function test_typeValues(data) {
        var info = make(folder({ "appinfo.json": data.json, "iteminfo.json": { typeKeywords: ["Tool"] } }));
        compare(info.type, data.type);
        compare(info.version, "1.0.1");
        compare(info.dependencies.length, 0);
    }

    function test_nullMainFile() {
        var path = folder({ "appinfo.json": '{"mainFile": null}' });
        compare(make(path).source.toString(), fileUrl(path + "/main.qml"));
    }

    function test_otherQmlFile() {
        var path = folder({ "appinfo.json": { mainFile: "main.qml" }, "other.qml": "import QtQuick 2.0\nItem {}\n" });
        var info = make(path + "/other.qml");
        compare(info.path, path);
        compare(info.source.toString(), fileUrl(path + "/other.qml"));
        compare(info.json.mainFile, "other.qml");
    }

    function test_cachedItemFile() {
        var path = folder({ "cache/abc.json": { id: "abc", title: "Cached", thumbnailUrl: "http://127.0.0.1:1/t.png" },
                            "cache/abc.png": "png" });
        var info = make(path + "/cache/abc.json");
        compare(info.path, path + "/cache");
        compare(info.itemId, "abc");
        verify(!info.isLocal);
        compare(info.thumbnail.toString(), "http://127.0.0.1:1/t.png");

        helper.writeFile(path + "/cache/appinfo.json", "{}");
        info.path = path + "/cache/abc.json";
        verify(info.isLocal);
        compare(info.thumbnail.toString(), fileUrl(path + "/cache/abc.png"));

        // refresh reads the folder's own item description, which is missing here
        info.refresh();
        compare(info.itemId, "");
        compare(Object.keys(info.itemInfo).length, 0);
    }

    function test_resourceFolder() {
        var info = make();
        info.pathUrl = "qrc:/apps/a";
        compare(info.path, ":/apps/a");
        verify(info.isLocal);
        verify(info.isValid);
        verify(!info.isEditable);
        compare(info.source.toString(), "qrc:/apps/a/main.qml");
        compare(info.title, "Resource app");
    }

    function test_emptyPath() {
        var info = make();
        compare(info.path, "");
        helper.writeFile(testEnv.tempPath + "/appinfo.json", '{"type": "template"}');
        info.path = "";
        compare(info.path, ".");
        verify(info.isLocal);
        compare(info.type, AppInfo.Template);
        helper.removePath(testEnv.tempPath + "/appinfo.json");
    }

    function test_noFolderWritesRefused() {
        var info = make();
        var spy = createTemporaryQmlObject("import QtTest 1.15\nSignalSpy {}\n", testCase);
        spy.target = info;
        spy.signalName = "pinnedChanged";
        ignoreWarning("bool AppInfo::writeLocalInfo() No app folder, not writing");
        info.pinned = true;
        verify(info.pinned);
        compare(spy.count, 1);

        info.path = "";
        ignoreWarning("bool AppInfo::writeAppInfo() No app folder, not writing");
        ignoreWarning("bool AppInfo::writeLocalInfo() No app folder, not writing");
        ignoreWarning("bool AppInfo::writeItemInfo(const QString &, bool) No app folder, not writing");
        info.write();
        verify(!helper.exists(testEnv.tempPath + "/.info.json"));
        verify(!helper.exists(testEnv.tempPath + "/iteminfo.json"));
    }

    Component {
        id: boundComponent
        Item {
            property AppInfo info: AppInfo {}
            property string owner: info.owner
            property bool pinned: info.pinned
            property bool published: info.isPublished
        }
    }

    // Bindings follow a new path, a refresh, a new item description and a new id.
    function test_bindingsFollowChanges() {
        var first = folder({ "appinfo.json": {}, "iteminfo.json": { owner: "ann" }, ".info.json": { pinned: true } });
        var second = folder({ "appinfo.json": {}, "iteminfo.json": { owner: "bob" } });
        var bound = createTemporaryObject(boundComponent, testCase);
        bound.info.path = first;
        compare([bound.owner, bound.pinned], ["ann", true]);
        bound.info.path = second;
        compare([bound.owner, bound.pinned], ["bob", false]);

        helper.writeFile(second + "/iteminfo.json", JSON.stringify({ owner: "cy" }));
        helper.writeFile(second + "/.info.json", JSON.stringify({ pinned: true }));
        bound.info.refresh();
        compare([bound.owner, bound.pinned], ["cy", true]);

        verify(!bound.published);
        bound.info.itemId = "p1";
        verify(bound.published);
        bound.info.setValue("itemInfo/id", "");
        verify(!bound.published);
    }

    function test_pinnedWritesHiddenFile() {
        var path = folder({ "appinfo.json": {}, ".info.json": { pinned: false, other: 5 } });
        var info = make(path);
        verify(!info.pinned);
        info.pinned = true;
        var written = JSON.parse(helper.readFile(path + "/.info.json"));
        compare(written.pinned, true);
        compare(written.other, 5);
    }

    function test_writeKeepsUnknownMembers() {
        var path = folder({ "appinfo.json": { custom: { a: 1 }, type: "App" }, "iteminfo.json": { id: "x1", extra: "kept" } });
        var info = make(path);
        info.title = "New title";
        info.write();
        var app = JSON.parse(helper.readFile(path + "/appinfo.json"));
        compare(app.custom.a, 1);
        compare(app.mainFile, "main.qml");
        var item = JSON.parse(helper.readFile(path + "/iteminfo.json"));
        compare(item.extra, "kept");
        compare(item.title, "New title");
    }

    SignalSpy { id: titleSpy; signalName: "titleChanged" }
    SignalSpy { id: itemSpy; signalName: "itemInfoChanged" }
    SignalSpy { id: propertiesSpy; signalName: "propertiesChanged" }
    SignalSpy { id: versionSpy; signalName: "versionChanged" }

    function test_setValue() {
        var info = make(folder({ "appinfo.json": {} }));
        titleSpy.target = info; itemSpy.target = info; propertiesSpy.target = info;
        titleSpy.clear(); itemSpy.clear(); propertiesSpy.clear();

        info.setValue("itemInfo/title", "T");
        compare(titleSpy.count, 1);
        compare(itemSpy.count, 1);
        compare(info.value("itemInfo/title"), "T");

        info.setValue("properties", { colour: "red" });
        compare(propertiesSpy.count, 1);
        compare(info.propertyValue("colour"), "red");
        compare(info.propertyValue("missing", 7), 7);

        info.setValue("other", [1, 2]);
        compare(titleSpy.count, 1);
        compare(itemSpy.count, 1);
        compare(propertiesSpy.count, 1);
        compare(info.value("other").length, 2);
        compare(info.value("absent"), undefined);
    }

    function test_versions() {
        var info = make(folder({ "appinfo.json": { version: { minor: 4 } } }));
        versionSpy.target = info;
        versionSpy.clear();
        info.majorVersion = 1;
        compare(versionSpy.count, 0);
        info.majorVersion = 0;
        compare(versionSpy.count, 1);
        compare(info.version, "0.4.1");
        compare(info.json.version.major, 0);
    }

    function test_modifiedSkipsUserHiddenAndSubfolders() {
        var path = folder({ "main.qml": "x", "appinfo.json": "{}", "app.user": "u", ".info.json": "{}", "sub/deep.qml": "d" });
        helper.setFileTime(path + "/main.qml", 1000000);
        helper.setFileTime(path + "/appinfo.json", 1500000);
        helper.setFileTime(path + "/app.user", 3000000);
        helper.setFileTime(path + "/.info.json", 4000000);
        helper.setFileTime(path + "/sub/deep.qml", 5000000);
        var info = make(path);
        compare(info.modified.getTime(), 1500000 * 1000);
    }

    function test_tags() {
        var info = make(folder({ "appinfo.json": {} }));
        info.tags = [" a ", "", "b", "a"];
        compare(info.tags, ["a", "b", "a"]);
    }

    function test_dependencies() {
        var info = make(folder({ "appinfo.json": { dependencies: ["id1", { itemId: "id2", name: "n2" }, 5] } }));
        compare(info.dependencies.length, 2);
        compare(info.dependencies[0].itemId, "id1");
        compare(info.dependencies[0].name, "id1");
        compare(info.dependencies[1].name, "n2");
    }

    function test_missingItemMembers() {
        var info = make(folder({ "appinfo.json": {} }));
        compare(info.title, "");
        compare(info.tags.length, 0);
        compare(info.avgRating, 0);
        compare(info.created.getTime(), 0);
        verify(!info.isPublished);
    }
}
