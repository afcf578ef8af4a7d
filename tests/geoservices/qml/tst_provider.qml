import QtQuick 2.15
import QtTest 1.15
import QtLocation 5.15
import QtPositioning 5.15

// The provider as an app finds it: its features, and a Map on no parameters at all.
TestCase {
    id: testCase
    name: "Provider"
    width: 256
    height: 256
    when: windowShown

    Plugin {
        id: plugin
        name: "Zintara"
    }

    Map {
        id: map
        width: 256
        height: 256
        plugin: plugin
    }

    function test_features() {
        verify(plugin.availableServiceProviders.indexOf("Zintara") >= 0)
        verify(plugin.isAttached)
        verify(plugin.supportsMapping(Plugin.OnlineMappingFeature))
        verify(plugin.supportsMapping(Plugin.OfflineMappingFeature))
        verify(plugin.supportsGeocoding(Plugin.OnlineGeocodingFeature))
        verify(plugin.supportsGeocoding(Plugin.ReverseGeocodingFeature))
        verify(plugin.supportsRouting(Plugin.OnlineRoutingFeature))
        verify(!plugin.supportsMapping(Plugin.LocalizedMappingFeature))
        var placeFeatures = [Plugin.OnlinePlacesFeature, Plugin.OfflinePlacesFeature, Plugin.SavePlaceFeature,
                             Plugin.RemovePlaceFeature, Plugin.SaveCategoryFeature, Plugin.RemoveCategoryFeature,
                             Plugin.PlaceRecommendationsFeature, Plugin.SearchSuggestionsFeature,
                             Plugin.LocalizedPlacesFeature, Plugin.NotificationsFeature, Plugin.PlaceMatchingFeature]
        for (var i = 0; i < placeFeatures.length; ++i)
            verify(!plugin.supportsPlaces(placeFeatures[i]), "place feature " + placeFeatures[i])
    }

    function test_builtInMaps() {
        tryCompare(map, "mapReady", true, 10000)
        var types = map.supportedMapTypes
        compare(types.length, 15)
        var styles = {}
        var mobile = 0
        var night = 0
        for (var i = 0; i < types.length; ++i) {
            styles[types[i].style] = (styles[types[i].style] || 0) + 1
            mobile += types[i].mobile ? 1 : 0
            night += types[i].night ? 1 : 0
            verify(types[i].name.length > 0)
            compare(types[i].cameraCapabilities.minimumZoomLevel, 0)
            compare(types[i].cameraCapabilities.maximumZoomLevel, 19)
        }
        compare(styles[MapType.StreetMap], 3)
        compare(styles[MapType.SatelliteMapDay], 1)
        compare(styles[MapType.TerrainMap], 1)
        compare(styles[MapType.GrayStreetMap], 2)
        compare(styles[MapType.CycleMap], 1)
        compare(styles[MapType.CustomMap], 7)
        compare(mobile, 7)
        compare(night, 1)
        compare(map.minimumZoomLevel, 0)
        compare(map.maximumZoomLevel, 19)
    }

    function test_defaultCacheFolder() {
        tryCompare(map, "mapReady", true, 10000)
        // The provider's folder beside the other providers' tile caches, under XDG_CACHE_HOME.
        var folder = testEnv.cacheHome + "/QtLocation/5.8/tiles/Velmora"
        verify(peers.exists(folder + "/cacheinfo.json"), folder)
        var registry = JSON.parse(peers.readText(folder + "/cacheinfo.json"))
        compare(registry.version, 1)
        var ids = []
        for (var source in registry.mapIds)
            ids.push(registry.mapIds[source])
        ids.sort()
        compare(ids.length, 15)
        for (var i = 0; i < ids.length; ++i)
            compare(ids[i], 10000 + i)
        // Nothing in the working folder, and nothing loose in ~/.cache.
        compare(peers.entries(testEnv.tempPath), [])
        compare(peers.entries(testEnv.cacheHome), [])
    }
}
