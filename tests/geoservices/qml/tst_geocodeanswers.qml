import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15
import QtTest 1.15

// How the service's answers become locations and routes.
GeoTestCase {
    name: "GeocodeAnswers"

    function geocode(answer, query) {
        geoServer.next(answer);
        var model = makeGeocodeModel(makePlugin({}));
        model.query = query;
        model.update();
        compare(finish(model), GeocodeModel.Ready, model.errorString);
        return model;
    }

    function test_candidates() {
        var model = geocode({ fixture: "candidates.json" }, "Paris");
        compare(model.count, 2);

        var paris = model.get(0);
        fuzzyCompare(paris.coordinate.latitude, 48.8606, 1e-9);
        fuzzyCompare(paris.coordinate.longitude, 2.3412, 1e-9);
        verify(paris.boundingBox.isValid);
        fuzzyCompare(paris.boundingBox.topLeft.latitude, 49.0, 1e-9);
        fuzzyCompare(paris.boundingBox.topLeft.longitude, 2.0, 1e-9);
        fuzzyCompare(paris.boundingBox.bottomRight.latitude, 48.5, 1e-9);
        fuzzyCompare(paris.boundingBox.bottomRight.longitude, 2.6, 1e-9);
        compare(paris.address.text, "Rue de Rivoli, 75001, Paris");
        compare(paris.address.country, "FRA");
        compare(paris.address.countryCode, "FRA");
        compare(paris.address.state, "Île-de-France");
        compare(paris.address.city, "Paris");
        compare(paris.address.district, "Paris");
        compare(paris.address.postalCode, "75001");

        var springfield = model.get(1);
        fuzzyCompare(springfield.coordinate.latitude, 39.7817, 1e-9);
        verify(!springfield.boundingBox.isValid);
        compare(springfield.address.country, "USA");
        compare(springfield.address.postalCode, "");
    }

    // Candidates without a usable location are left out; a bad extent gives no box.
    function test_unusableCandidates() {
        var model = geocode({ fixture: "badcandidates.json" }, "anything");
        compare(model.count, 2);
        compare(model.get(0).address.text, "bad extent");
        verify(!model.get(0).boundingBox.isValid);
        compare(model.get(1).address.text, "partial extent");
        verify(!model.get(1).boundingBox.isValid);
        for (var i = 0; i < model.count; ++i)
            verify(model.get(i).coordinate.isValid);
    }

    function test_noMatch() {
        compare(geocode({ body: '{"candidates": []}' }, "Atlantis").count, 0);
    }

    function test_reverse() {
        var model = geocode({ fixture: "reverse.json" }, QtPositioning.coordinate(51.5034, -0.1276));
        compare(model.count, 1);
        var place = model.get(0);
        fuzzyCompare(place.coordinate.latitude, 51.5034, 1e-9);
        fuzzyCompare(place.coordinate.longitude, -0.1276, 1e-9);
        verify(!place.boundingBox.isValid);
        compare(place.address.street, "10 Downing Street");
        compare(place.address.district, "Westminster");
        compare(place.address.city, "London");
        compare(place.address.state, "England");
        compare(place.address.postalCode, "SW1A 2AA");
        compare(place.address.countryCode, "GBR");
        compare(place.address.country, "");
    }

    function test_reverseWithoutAddress() {
        var model = geocode({ body: '{"location": {"x": 0, "y": 0}}' }, QtPositioning.coordinate(0, 0));
        compare(model.count, 1);
        compare(model.get(0).coordinate.latitude, 0);
        compare(model.get(0).address.street, "");
        compare(model.get(0).address.city, "");
    }

    function test_route_data() {
        return [
            { tag: "route answer", answer: { fixture: "route.json" } },
            { tag: "service error object", answer: { fixture: "nocandidates.json" } },
            { tag: "empty object", answer: { body: "{}" } },
        ];
    }

    function test_route(data) {
        geoServer.next(data.answer);
        var model = makeRouteModel(makePlugin({}), [QtPositioning.coordinate(48.8566, 2.3522),
                                                   QtPositioning.coordinate(51.5073509, -0.1277583)]);
        model.update();
        compare(finish(model), RouteModel.Ready);
        compare(model.count, 0);
        compare(model.error, RouteModel.NoError);
    }
}
