import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15
import QtTest 1.15

// What the provider sends: the exact query items, in order, and the user agent.
GeoTestCase {
    name: "GeocodeRequests"

    readonly property string searchPath: "/velmora/rest/services/World/GeocodeServer/findAddressCandidates"
    readonly property string reversePath: "/velmora/rest/services/World/GeocodeServer/reverseGeocode"
    readonly property string solvePath: "/velmora/rest/services/World/Route/QXServer/Route_World/solve"

    function test_geocode_data() {
        return [
            { tag: "address with the city only", address: { city: "Springfield" },
              query: [["singleLine", ", , Springfield, , "], ["f", "json"], ["outFields", "*"], ["maxLocations", "1"]] },
            { tag: "address of five parts", address: { street: "Rue de Rivoli", district: "1er", city: "Paris",
                                                      state: "IDF", country: "France" },
              query: [["singleLine", "Rue de Rivoli, 1er, Paris, IDF, France"], ["f", "json"], ["outFields", "*"],
                      ["maxLocations", "1"]] },
            { tag: "text", text: "Springfield",
              query: [["singleLine", "Springfield"], ["f", "json"], ["outFields", "*"]] },
            { tag: "text with escapes", text: "a+b %41 c&d=e#f ü%",
              query: [["singleLine", "a+b %41 c&d=e#f ü%"], ["f", "json"], ["outFields", "*"]] },
            { tag: "rectangle", text: "Paris",
              bounds: QtPositioning.rectangle(QtPositioning.coordinate(49.0, 2.0), QtPositioning.coordinate(48.5, 2.6)),
              query: [["singleLine", "Paris"], ["f", "json"], ["outFields", "*"], ["searchExtent", "2,49,2.6,48.5"]] },
            { tag: "rectangle of small numbers", text: "Null",
              bounds: QtPositioning.rectangle(QtPositioning.coordinate(0.0000001, -0.000000001),
                                              QtPositioning.coordinate(-0.1277583, 179.999999999)),
              query: [["singleLine", "Null"], ["f", "json"], ["outFields", "*"],
                      ["searchExtent", "0,0.0000001,180,-0.1277583"]] },
            { tag: "circle", text: "Paris",
              bounds: QtPositioning.circle(QtPositioning.coordinate(48.8, 2.3), 1000),
              query: [["singleLine", "Paris"], ["f", "json"], ["outFields", "*"]] },
        ];
    }

    function test_geocode(data) {
        var model = makeGeocodeModel(makePlugin({}));
        if (data.bounds)
            model.bounds = data.bounds;
        model.query = data.address ? makeAddress(data.address) : data.text;
        model.update();
        compare(finish(model), GeocodeModel.Ready);
        var request = lastRequest();
        compare(request.path, searchPath);
        compare(request.query, data.query);
        compare(request.headers["User-Agent"], "Qt Location based application");
        compare(geoServer.requests().length, 1);
    }

    function test_escapesOnTheWire() {
        var model = makeGeocodeModel(makePlugin({}));
        model.query = "a+b %41";
        model.update();
        compare(finish(model), GeocodeModel.Ready);
        compare(lastRequest().rawQuery[0], ["singleLine", "a%2Bb%20%2541"]);
    }

    function test_reverseGeocode() {
        var model = makeGeocodeModel(makePlugin({}));
        model.query = QtPositioning.coordinate(51.5073509, -0.1277583);
        model.update();
        compare(finish(model), GeocodeModel.Ready);
        var request = lastRequest();
        compare(request.path, reversePath);
        compare(request.query, [["f", "json"], ["langCode", "de"], ["location", "-0.1277583,51.5073509"]]);
    }

    function test_userAgent_data() {
        return [
            { tag: "custom", value: "Field Survey/2.1", expected: "Field Survey/2.1" },
            { tag: "default", value: undefined, expected: "Qt Location based application" },
        ];
    }

    function test_userAgent(data) {
        var plugin = makePlugin({ "useragent": data.value });
        var geocoder = makeGeocodeModel(plugin);
        geocoder.query = "Paris";
        geocoder.update();
        compare(finish(geocoder), GeocodeModel.Ready);
        compare(lastRequest().headers["User-Agent"], data.expected);
        var router = makeRouteModel(plugin, [QtPositioning.coordinate(48.8566, 2.3522),
                                             QtPositioning.coordinate(51.5073509, -0.1277583)]);
        router.update();
        compare(finish(router), RouteModel.Ready);
        compare(lastRequest().headers["User-Agent"], data.expected);
    }

    function test_route_data() {
        return [
            { tag: "token", token: geoServer.token, sent: geoServer.token },
            { tag: "no token", token: undefined, sent: "" },
            { tag: "token of the maps only", token: undefined, tileToken: geoServer.token, sent: "" },
            // "+" would read as a space and "%41" as "A".
            { tag: "token with escapes", token: "a+b%41c&d=e#f", sent: "a+b%41c&d=e#f" },
        ];
    }

    function test_route(data) {
        var model = makeRouteModel(makePlugin({ "token": data.token, "Velmora.token": data.tileToken }),
                                   [QtPositioning.coordinate(48.8566, 2.3522),
                                    QtPositioning.coordinate(51.5073509, -0.1277583)]);
        model.update();
        compare(finish(model), RouteModel.Ready);
        compare(model.count, 0);
        var request = lastRequest();
        compare(request.path, solvePath);
        compare(request.query, [["stops", "48.8566,2.3522; 51.5073509,-0.1277583"], ["token", data.sent], ["f", "json"]]);
        compare(peers.leakedLines(), []);
    }
}
