import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15

// Four tiles of zoom 1 from the local tile server, one per quarter of the map.
Map {
    width: 512
    height: 512
    copyrightsVisible: false
    zoomLevel: 1
    center: QtPositioning.coordinate(0, 0)
    plugin: Plugin {
        name: "Zintara"
        PluginParameter { name: "Velmora.mapping.cache.path"; value: cachePath }
        PluginParameter { name: "Velmora.mapping.mapTypes.append"; value: false }
        PluginParameter {
            name: "Velmora.mapping.mapTypes.mapSources"
            value: [ { name: "four tiles", url: tileServer + "/xv/${z}/${x}/${y}.png" } ]
        }
    }
}
