import QtQuick 2.15
import QtTest 1.15
import QtLocation 5.15
import QtPositioning 5.15
import "tiles.js" as Tiles

// With the trace lines on, neither token reaches a log line: not the parameter list, not the
// sources, not the errors of failed tiles.
TestCase {
    id: testCase
    name: "Secrets"
    width: 256
    height: 256
    when: windowShown

    // Made inside the test, once every message is recorded.
    Component {
        id: mapComponent
        Map {
            width: 256
            height: 256
            copyrightsVisible: false
            plugin: Plugin {
                name: "Zintara"
                PluginParameter { name: "Velmora.debug"; value: true }
                PluginParameter { name: "Velmora.token"; value: "zinTOK-1&x" }
                PluginParameter { name: "token"; value: "routeTOK-2" }
                PluginParameter { name: "Velmora.mapping.cache.path"; value: testEnv.tempPath + "/secrets-cache" }
                PluginParameter { name: "Velmora.mapping.mapTypes.append"; value: false }
                PluginParameter {
                    name: "Velmora.mapping.mapTypes.mapSources"
                    value: [
                        { name: "tiles", url: peers.http + "/sec/${z}/${x}/${y}.png?token=${token}" },
                        { name: "server error", url: peers.http + "/err/${z}/${x}/${y}.png?token=${token}" },
                        { name: "html", url: peers.http + "/html/${z}/${x}/${y}.png?token=${token}" }
                    ]
                }
            }
        }
    }

    property Item map

    function initTestCase() {
        // Qt Test puts its own message handler in front when it starts.
        peers.captureMessages()
        map = createTemporaryObject(mapComponent, testCase)
    }

    function show(typeName) {
        var types = map.supportedMapTypes
        for (var i = 0; i < types.length; ++i) {
            if (types[i].name === typeName)
                map.activeMapType = types[i]
        }
        compare(map.activeMapType.name, typeName)
        map.zoomLevel = 3
        var c = Tiles.centre(3, 5, 2)
        map.center = QtPositioning.coordinate(c.latitude, c.longitude)
    }

    function requested(prefix) {
        return Tiles.requests(peers.readText(testEnv.tileLog)).some(function (r) {
            return r.target === prefix + "/3/5/2.png?token=zinTOK-1%26x"
        })
    }

    function test_noTokenInAnyLine() {
        tryCompare(map, "mapReady", true, 10000)
        // The failing source last: switching away would cancel its tiles before they fail.
        var routes = [["tiles", "/sec"], ["html", "/html"], ["server error", "/err"]]
        for (var i = 0; i < routes.length; ++i) {
            show(routes[i][0])
            tryVerify(function () { return requested(routes[i][1]) }, 10000, routes[i][1])
        }
        // Qt retries a failed tile and reports its error text (with its address) when it gives up.
        tryVerify(function () { return peers.logCount("/err/3/5/2.png") > 0 }, 40000, "no error line for the failed tile")
        verify(peers.logCount("token=***") > 0)
        verify(peers.logCount("parameters:") > 0)
        verify(peers.logCount("***") > 0)
        compare(peers.leakedLines(), [])
    }
}
