import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "AppFilter"

    AppInfoList { id: list }
    Component { id: spyComponent; SignalSpy {} }

    function initTestCase() {
        var root = testEnv.tempPath + "/filter";
        var apps = {
            "apps/app": { appinfo: { type: "App" }, iteminfo: { id: "i1", title: "Road maps", tags: ["Maps", "Roads"], owner: "JANE", access: "public" } },
            "apps/trail": { appinfo: { type: "App" }, iteminfo: { title: "trail #maps guide", owner: "bob", access: "private" } },
            "templates/template": { appinfo: { type: "Template" }, iteminfo: { title: "Template", owner: "Jane" } },
            "tools/tool": { appinfo: { type: "Tool" }, iteminfo: { title: "Tool", tags: ["maps"] } },
        };
        for (var name in apps) {
            helper.writeFile(root + "/" + name + "/appinfo.json", JSON.stringify(apps[name].appinfo));
            helper.writeFile(root + "/" + name + "/iteminfo.json", JSON.stringify(apps[name].iteminfo));
        }
        helper.setSetting("templatesPath", root + "/templates");
        helper.setSetting("toolboxPath", root + "/tools");
        list.searchPaths = [root + "/apps"];
        list.filter.types = 7;
        list.refresh();
        compare(list.apps.length, 4);
    }

    function init() {
        list.filter.clear();
        list.filter.types = 7;
    }

    function shown() {
        var result = [];
        for (var i = 0; i < list.filteredApps.length; ++i)
            result.push(list.filteredApps[i].title);
        return result.sort();
    }

    function test_rules_data() {
        return [
            { tag: "types App", set: { types: 1 }, shown: ["Road maps", "trail #maps guide"] },
            { tag: "types 6", set: { types: 6 }, shown: ["Template", "Tool"] },
            { tag: "types 7", set: { types: 7 }, shown: ["Road maps", "Template", "Tool", "trail #maps guide"] },
            { tag: "types 0", set: { types: 0 }, shown: [] },
            { tag: "local and online only", set: { local: true, onlineOnly: true }, shown: [] },
            { tag: "published", set: { published: true }, shown: ["Road maps"] },
            { tag: "text in title", set: { text: "Map" }, shown: ["Road maps", "trail #maps guide"] },
            { tag: "lone hash", set: { text: "#" }, shown: ["trail #maps guide"] },
            { tag: "lone at", set: { text: "@" }, shown: [] },
            { tag: "hash word", set: { text: "#maps" }, shown: ["Road maps", "Tool", "trail #maps guide"] },
            { tag: "at word", set: { text: "@jane" }, shown: ["Road maps", "Template"] },
            { tag: "title or tag", set: { text: "trail #roads" }, shown: ["Road maps"] },
            { tag: "owners", set: { owners: ["jane"] }, shown: ["Road maps", "Template"] },
            { tag: "access", set: { access: ["PUBLIC"] }, shown: ["Road maps"] },
            { tag: "tags any", set: { tags: ["roads", "MAPS"] }, shown: ["Road maps", "Tool"] },
        ];
    }

    function test_rules(data) {
        for (var key in data.set)
            list.filter[key] = data.set[key];
        compare(shown(), data.shown);
    }

    function test_noOwnerFailsOwnerList() {
        list.filter.owners = ["jane", "bob"];
        verify(shown().indexOf("Tool") < 0);
    }

    function test_signals() {
        var filterSpy = createTemporaryObject(spyComponent, testCase, { target: list.filter, signalName: "filterChanged" });
        var tagsSpy = createTemporaryObject(spyComponent, testCase, { target: list.filter, signalName: "tagsChanged" });
        var listSpy = createTemporaryObject(spyComponent, testCase, { target: list, signalName: "filteredAppsChanged" });
        list.filter.tags = ["a", "b"];
        compare([tagsSpy.count, filterSpy.count, listSpy.count], [1, 1, 1]);
        list.filter.tags = ["a", "b"];
        compare([tagsSpy.count, filterSpy.count], [1, 1]);
        list.filter.tags = ["b", "a"];
        compare([tagsSpy.count, filterSpy.count], [2, 2]);
        list.filter.tags = ["B", "a"];
        compare(tagsSpy.count, 3);

        filterSpy.clear();
        list.filter.text = "x";
        list.filter.local = true;
        filterSpy.clear();
        list.filter.clear();
        // tags, text, local and types changed
        compare(filterSpy.count, 4);
        filterSpy.clear();
        list.filter.clear();
        compare(filterSpy.count, 0);
        compare(list.filter.types, 1);
        verify(list.filter.hidden);
    }
}
