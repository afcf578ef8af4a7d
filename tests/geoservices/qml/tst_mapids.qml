import QtQuick 2.15
import QtTest 1.15
import QtLocation 5.15
import QtPositioning 5.15
import "tiles.js" as Tiles

// Map ids stay with their sources from one engine to the next on the same cache folder, so a
// cached tile is never shown for another source.
TestCase {
    id: testCase
    name: "MapIds"
    width: 256
    height: 256
    when: windowShown

    readonly property string cachePath: testEnv.tempPath + "/ids-cache"

    Component {
        id: run
        Item {
            property alias map: map
            property var sources: []
            width: 256
            height: 256
            Plugin {
                id: plugin
                name: "Zintara"
                PluginParameter { name: "Velmora.mapping.cache.path"; value: testCase.cachePath }
                PluginParameter { name: "Velmora.mapping.mapTypes.append"; value: false }
                PluginParameter { name: "Velmora.mapping.mapTypes.mapSources"; value: sources }
            }
            Map {
                id: map
                anchors.fill: parent
                plugin: plugin
                copyrightsVisible: false
            }
        }
    }

    function source(tag) {
        return { name: tag, url: peers.http + "/" + tag + "/${z}/${x}/${y}.png" }
    }

    function show(aMap, typeName) {
        tryCompare(aMap, "mapReady", true, 10000)
        var types = aMap.supportedMapTypes
        for (var i = 0; i < types.length; ++i) {
            if (types[i].name === typeName)
                aMap.activeMapType = types[i]
        }
        compare(aMap.activeMapType.name, typeName)
        aMap.zoomLevel = 3
        var c = Tiles.centre(3, 5, 2)
        aMap.center = QtPositioning.coordinate(c.latitude, c.longitude)
    }

    function middleColour(item) {
        var colour = null
        verify(item.grabToImage(function (result) {
            colour = pixels.colorAt(result.image, item.width / 2, item.height / 2)
        }))
        tryVerify(function () { return colour !== null }, 5000)
        return colour
    }

    function waitForColour(item, expected) {
        var colour = ""
        for (var i = 0; i < 150 && colour !== expected; ++i) {
            colour = middleColour(item)
            if (colour !== expected)
                wait(100)
        }
        return colour
    }

    function registry() {
        return JSON.parse(peers.readText(cachePath + "/cacheinfo.json"))
    }

    function requestCount(tag) {
        return Tiles.requestsFor(peers.readText(testEnv.tileLog), "/" + tag + "/3/5/2.png").length
    }

    function test_idsSurviveRuns() {
        var first = run.createObject(testCase, { sources: [source("idsA"), source("idsB")] })
        show(first.map, "idsA")
        compare(waitForColour(first.map, Tiles.colour("idsA", 3, 5, 2)), Tiles.colour("idsA", 3, 5, 2))
        var ids = registry()
        compare(ids.version, 1)
        compare(ids.mapIds[source("idsA").url], 10000)
        compare(ids.mapIds[source("idsB").url], 10001)
        // The cached tile's file name carries the id.
        tryVerify(function () {
            return peers.entries(cachePath).some(function (name) { return /^Zintara_100-10000-3-5-2\.png$/.test(name) })
        }, 5000, peers.entries(cachePath).join(" "))
        first.destroy()
        wait(0)
        compare(requestCount("idsA"), 1)

        // The same sources in the other order, with one more: the old ones keep their ids.
        var second = run.createObject(testCase, { sources: [source("idsC"), source("idsB"), source("idsA")] })
        show(second.map, "idsB")
        compare(waitForColour(second.map, Tiles.colour("idsB", 3, 5, 2)), Tiles.colour("idsB", 3, 5, 2))
        show(second.map, "idsA")
        compare(waitForColour(second.map, Tiles.colour("idsA", 3, 5, 2)), Tiles.colour("idsA", 3, 5, 2))
        // A came from the cache under its old id.
        compare(requestCount("idsA"), 1)
        ids = registry()
        compare(ids.mapIds[source("idsA").url], 10000)
        compare(ids.mapIds[source("idsB").url], 10001)
        compare(ids.mapIds[source("idsC").url], 10002)
        second.destroy()
    }
}
