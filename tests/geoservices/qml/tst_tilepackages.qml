import QtQuick 2.15
import QtTest 1.15
import QtLocation 5.15
import QtPositioning 5.15

// Maps of the provider on the generated tile packages, loaded the way an app loads them.
TestCase {
    id: test
    name: "TilePackages"
    width: 256
    height: 256
    visible: true
    when: windowShown

    Component {
        id: pluginComponent
        Plugin {
            property var sources: []
            property string cachePath: testEnv.tempPath + "/cache"
            name: "Zintara"
            PluginParameter { name: "Velmora.mapping.mapTypes.append"; value: false }
            PluginParameter { name: "Velmora.mapping.mapTypes.mapSources"; value: sources }
            PluginParameter { name: "Velmora.mapping.cache.path"; value: cachePath }
        }
    }

    Component {
        id: mapComponent
        Map {
            width: 256
            height: 256
        }
    }

    function packageUrl(name) {
        return "file://" + testEnv.packages + "/" + name
    }

    function makeMap(sources, cachePath) {
        var plugin = createTemporaryObject(pluginComponent, test, {sources: sources, cachePath: cachePath})
        var map = createTemporaryObject(mapComponent, test, {plugin: plugin})
        tryVerify(function() { return map.supportedMapTypes.length > 0 }, 5000)
        return map
    }

    function colour(level, row, column) {
        function hex(v) { return ("0" + (v & 255).toString(16)).slice(-2) }
        return "#" + hex(level * 40 + 10) + hex(row * 7 + 3) + hex(column * 13 + 5)
    }

    // Centre of the tile at whole zoom z.
    function tileCentre(z, row, column) {
        var n = Math.pow(2, z)
        var lon = (column + 0.5) / n * 360 - 180
        var lat = Math.atan(Math.sinh(Math.PI * (1 - 2 * (row + 0.5) / n))) * 180 / Math.PI
        return QtPositioning.coordinate(lat, lon)
    }

    function test_mapTypes_data() {
        return [
            {tag: "folder package", url: packageUrl("folder/Streets"), name: packageUrl("folder/Streets")},
            {tag: "stored", url: packageUrl("stored"), name: "Streets stored"},
            {tag: "deflated", url: packageUrl("deflated"), name: "Streets deflated"},
            {tag: "infozip", url: packageUrl("infozip"), name: "Streets infozip"},
            {tag: "stored file", url: packageUrl("stored/Streets.tpk"), name: packageUrl("stored/Streets.tpk")}
        ]
    }

    function test_mapTypes(data) {
        var map = makeMap([{url: data.url, style: "StreetMap"}], testEnv.tempPath + "/cache-" + data.tag.replace(/ /g, "-"))
        compare(map.supportedMapTypes.length, 1)
        var type = map.supportedMapTypes[0]
        compare(type.name, data.name)
        compare(type.description, "Sidecar description")
        compare(type.style, MapType.StreetMap)
        compare(map.minimumZoomLevel, 0)
        compare(map.maximumZoomLevel, 3)
    }

    function test_folderOfPackages() {
        var map = makeMap([{url: packageUrl("meta")}], testEnv.tempPath + "/cache-meta")
        var names = []
        for (var i = 0; i < map.supportedMapTypes.length; ++i)
            names.push(map.supportedMapTypes[i].name)
        compare(names, ["Bare.tpk", "Service title", "Service title", "Sidecar title"])
        // LevelIDs 3, 0 and 15 of the first package reach the map's range.
        compare(map.maximumZoomLevel, 15)
    }

    function test_tiles_data() {
        return [
            {tag: "folder", url: packageUrl("folder/Streets")},
            {tag: "stored", url: packageUrl("stored/Streets.tpk")},
            {tag: "deflated", url: packageUrl("deflated/Streets.tpk")}
        ]
    }

    function test_tiles(data) {
        var cache = testEnv.tempPath + "/tiles-" + data.tag
        var map = makeMap([{url: data.url}], cache)
        var tiles = [[3, 2, 6], [3, 5, 1], [2, 0, 3], [0, 0, 0]]
        for (var i = 0; i < tiles.length; ++i) {
            var t = tiles[i]
            map.zoomLevel = t[0]
            map.center = tileCentre(t[0], t[1], t[2])
            var expected = colour(t[0], t[1], t[2])
            var seen = ""
            tryVerify(function() {
                var done = false
                map.grabToImage(function(result) { seen = probe.colorAt(result.image, 128, 128); done = true })
                tryVerify(function() { return done }, 2000)
                return seen === expected
            }, 5000, "tile L" + t[0] + " R" + t[1] + " C" + t[2] + " shows " + seen + ", not " + expected)
        }
        // Package tiles are marked cached: the tile cache stores none of them.
        var files = probe.files(cache)
        for (var j = 0; j < files.length; ++j)
            verify(!/^Zintara-/.test(files[j]), files[j])
        verify(files.indexOf("cacheinfo.json") >= 0, files.join(" "))
    }
}
