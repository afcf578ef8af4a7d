import QtQuick 2.15
import QtTest 1.15
import QtLocation 5.15
import QtPositioning 5.15
import "tiles.js" as Tiles

// Maps on the local tile server: what is drawn, and what is requested for which template.
TestCase {
    id: testCase
    name: "Tiles"
    width: 256
    height: 256
    when: windowShown

    readonly property string token: "zinTOK&a#b+c %/"
    readonly property string encodedToken: "zinTOK%26a%23b%2Bc%20%25%2F"

    Plugin {
        id: plugin
        name: "Zintara"
        PluginParameter { name: "useragent"; value: "OmbrixGeoTest/1.0 (tiles)" }
        PluginParameter { name: "Velmora.token"; value: testCase.token }
        PluginParameter { name: "Velmora.mapping.cache.path"; value: testEnv.tempPath + "/tiles-cache" }
        PluginParameter { name: "Velmora.mapping.mapTypes.append"; value: false }
        PluginParameter {
            name: "Velmora.mapping.mapTypes.mapSources"
            value: [
                { name: "template", url: peers.http + "/t1/${z}/${x}/${y}.png" },
                { name: "service", url: peers.http + "/svc/MapServer" },
                { name: "token", url: peers.http + "/tk/${z}/${x}/${y}.png?token=${token}" },
                { name: "capital marker", url: peers.http + "/cap/${Z}/${x}/${y}.png" },
                { name: "no zoom", url: peers.http + "/noz/${x}/${y}.png" },
                { name: "escapes", url: peers.http + "/a%2Fb%20c%3D/${z}/${x}/${y}.png" }
            ]
        }
    }

    // Without a token: the marker becomes empty text.
    Plugin {
        id: tokenlessPlugin
        name: "Zintara"
        PluginParameter { name: "Velmora.mapping.cache.path"; value: testEnv.tempPath + "/tokenless-cache" }
        PluginParameter { name: "Velmora.mapping.mapTypes.append"; value: false }
        PluginParameter {
            name: "Velmora.mapping.mapTypes.mapSources"
            value: [ { name: "token", url: peers.http + "/nt/${z}/${x}/${y}.png?token=${token}" } ]
        }
    }

    Map {
        id: map
        width: 256
        height: 256
        plugin: plugin
        copyrightsVisible: false
    }

    Component {
        id: tokenlessMap
        Map {
            width: 256
            height: 256
            plugin: tokenlessPlugin
            copyrightsVisible: false
        }
    }

    function show(aMap, typeName, z, x, y) {
        tryCompare(aMap, "mapReady", true, 10000)
        var types = aMap.supportedMapTypes
        for (var i = 0; i < types.length; ++i) {
            if (types[i].name === typeName)
                aMap.activeMapType = types[i]
        }
        compare(aMap.activeMapType.name, typeName)
        aMap.zoomLevel = z
        var c = Tiles.centre(z, x, y)
        aMap.center = QtPositioning.coordinate(c.latitude, c.longitude)
    }

    // The colour in the middle of the map, once a grab has delivered it.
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

    function requestsFor(target) {
        return Tiles.requestsFor(peers.readText(testEnv.tileLog), target)
    }

    function test_servedColour_data() {
        return [
            { tag: "template", tile: "t1", z: 3, x: 5, y: 2 },
            { tag: "map-server service", type: "service", tile: "svc", z: 4, x: 9, y: 6 },
            { tag: "template, zoom 0", type: "template", tile: "t1", z: 0, x: 0, y: 0 }
        ]
    }

    function test_servedColour(data) {
        show(map, data.type || data.tag, data.z, data.x, data.y)
        compare(waitForColour(map, Tiles.colour(data.tile, data.z, data.x, data.y)),
                Tiles.colour(data.tile, data.z, data.x, data.y))
    }

    function test_templates_data() {
        return [
            { tag: "markers in place", type: "template", target: "/t1/3/5/2.png" },
            { tag: "map-server tile path appended", type: "service", target: "/svc/MapServer/tile/3/2/5" },
            { tag: "token percent-encoded", type: "token", target: "/tk/3/5/2.png?token=" + encodedToken },
            { tag: "marker in another case kept", type: "capital marker", target: "/cap/$%7BZ%7D/5/2.png" },
            { tag: "no zoom marker: x and y keep their places", type: "no zoom", target: "/noz/5/2.png" },
            { tag: "percent escapes kept", type: "escapes", target: "/a%2Fb%20c%3D/3/5/2.png" }
        ]
    }

    function test_templates(data) {
        show(map, data.type, 3, 5, 2)
        tryVerify(function () { return requestsFor(data.target).length > 0 }, 10000, data.target)
        var request = requestsFor(data.target)[0]
        compare(request.method, "GET")
        compare(request.userAgent, "OmbrixGeoTest/1.0 (tiles)")
        // A set token goes only where a template asks for it.
        var all = Tiles.requests(peers.readText(testEnv.tileLog))
        for (var i = 0; i < all.length; ++i) {
            if (all[i].target.indexOf("/tk/") !== 0)
                verify(all[i].target.indexOf("zinTOK") < 0, all[i].target)
        }
    }

    function test_templateWithoutToken() {
        var other = createTemporaryObject(tokenlessMap, testCase)
        show(other, "token", 3, 5, 2)
        tryVerify(function () { return requestsFor("/nt/3/5/2.png?token=").length > 0 }, 10000)
        compare(requestsFor("/nt/3/5/2.png?token=")[0].userAgent, "Zintara Application")
        compare(waitForColour(other, Tiles.colour("nt", 3, 5, 2)), Tiles.colour("nt", 3, 5, 2))
    }
}
