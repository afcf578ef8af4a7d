import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15
import QtTest 1.15

// Every failure ends in Error with its enum and text, never in Ready, and never shows the token.
GeoTestCase {
    name: "GeoFailures"

    readonly property int communication: 2
    readonly property int parse: 3
    readonly property var allKinds: ["geocode", "reverse", "route"]

    function start(kind, plugin) {
        var model;
        if (kind === "route") {
            model = makeRouteModel(plugin, [QtPositioning.coordinate(48.8566, 2.3522),
                                            QtPositioning.coordinate(51.5073509, -0.1277583)]);
        } else {
            model = makeGeocodeModel(plugin);
            model.query = kind === "reverse" ? QtPositioning.coordinate(51.5, -0.12) : "Paris";
        }
        model.update();
        return model;
    }

    function test_failure_data() {
        var big = 65 * 1024 * 1024;
        return [
            { tag: "HTML body", answer: { fixture: "page.html", contentType: "text/html" },
              error: parse, text: "Error", kinds: allKinds },
            { tag: "404", answer: { status: 404, body: "gone" }, error: communication,
              contains: "Not Found", kinds: allKinds },
            { tag: "500", answer: { status: 500, body: "broken" }, error: communication,
              contains: "Internal Server Error", kinds: allKinds },
            { tag: "closed port", closed: true, error: communication, contains: "Connection refused",
              kinds: allKinds },
            { tag: "302", answer: { status: 302, headers: { "Location": "/velmora/elsewhere" }, body: "" },
              error: communication, text: "Redirect not followed", kinds: allKinds },
            { tag: "silent server", answer: { silent: true }, timeout: 300, error: communication,
              text: "Request timed out", kinds: allKinds },
            // Every byte restarts Qt's transfer timeout; the whole request has the same limit.
            { tag: "trickling server", answer: { size: 1000, trickle: 100 }, timeout: 300, error: communication,
              text: "Request timed out", kinds: allKinds },
            { tag: "no candidates", answer: { fixture: "nocandidates.json" }, error: parse, text: "Error",
              kinds: ["geocode"] },
            { tag: "no location", answer: { fixture: "nolocation.json" }, error: parse, text: "Error",
              kinds: ["reverse"] },
            { tag: "65 MiB announced", answer: { size: big }, error: parse, text: "Reply too large",
              kinds: allKinds },
            { tag: "65 MiB chunked", answer: { size: big, chunked: true }, error: parse,
              text: "Reply too large", kinds: allKinds },
        ];
    }

    function test_failure(data) {
        for (var i = 0; i < data.kinds.length; ++i) {
            var kind = data.kinds[i];
            var parameters = { "token": geoServer.token, "Velmora.requestTimeout": data.timeout };
            if (data.closed) {
                parameters["Velmora.geocoding.serviceBase"] = geoServer.closedBase;
                parameters["Velmora.routing.serviceBase"] = geoServer.closedBase;
            }
            geoServer.clearRequests();
            if (data.answer)
                verify(geoServer.next(data.answer));
            var model = start(kind, makePlugin(parameters));
            compare(finish(model), kind === "route" ? RouteModel.Error : GeocodeModel.Error, kind);
            compare(model.error, data.error, kind + ": " + model.errorString);
            if (data.text !== undefined)
                compare(model.errorString, data.text, kind);
            else
                verify(model.errorString.indexOf(data.contains) >= 0, kind + ": " + model.errorString);
            verify(model.errorString.indexOf(geoServer.token) < 0, model.errorString);
            // No second request: redirects are not followed, nothing is retried.
            compare(geoServer.requests().length, data.closed ? 0 : 1, kind);
        }
        compare(peers.leakedLines(), []);
    }

    function test_unknownDocumentLine_data() {
        return [
            { tag: "geocode", kind: "geocode", lines: 1 },
            { tag: "reverse", kind: "reverse", lines: 1 },
            { tag: "route", kind: "route", lines: 0 },
        ];
    }

    function test_unknownDocumentLine(data) {
        geoServer.next({ fixture: "page.html", contentType: "text/html" });
        var model = start(data.kind, makePlugin({}));
        finish(model);
        compare(peers.logCount("Unknown document"), data.lines);
        compare(peers.logCount("Back soon."), data.lines ? 2 : 0);
    }

    function test_cancel_data() {
        return [{ tag: "geocode", kind: "geocode" }, { tag: "reverse", kind: "reverse" }, { tag: "route", kind: "route" }];
    }

    // A canceled request reports nothing, also not once the server gives up on it.
    function test_cancel(data) {
        geoServer.next({ silent: true });
        var model = start(data.kind, makePlugin({ "token": geoServer.token, "Velmora.requestTimeout": 300 }));
        tryVerify(function() { return geoServer.requests().length === 1; }, 5000);
        compare(model.status, 2);
        model.cancel();
        wait(600);
        verify(model.status !== 3, "status " + model.status);
        compare(model.error, 0);
        compare(model.errorString, "");
        compare(peers.leakedLines(), []);
    }

    function test_switchPluginOnError_data() {
        return [
            { tag: "404", answer: { status: 404, body: "gone" }, kinds: allKinds },
            { tag: "silent server", answer: { silent: true }, kinds: allKinds },
            { tag: "65 MiB chunked", answer: { size: 65 * 1024 * 1024, chunked: true }, kinds: ["geocode"] },
        ];
    }

    // An app that falls back to another provider on an error: the name change deletes the
    // provider, its engines and their replies inside the model's handler.
    function test_switchPluginOnError(data) {
        for (var i = 0; i < data.kinds.length; ++i) {
            var kind = data.kinds[i];
            var plugin = makePlugin({ "Velmora.requestTimeout": 300 });
            verify(geoServer.next(data.answer));
            var model = start(kind, plugin);
            var switched = 0;
            model.statusChanged.connect(function() {
                if (model.status === 3 && !switched) {
                    ++switched;
                    plugin.name = "itemsoverlay";
                }
            });
            tryVerify(function() { return switched === 1; }, 5000, kind);
            wait(100);
            compare(model.status, 3, kind);
        }
    }

    // The provider, its engines and network replies go while requests wait; nothing is reported.
    function test_destroyPluginInFlight() {
        var plugin = makePlugin({ "token": geoServer.token });
        var models = [];
        for (var i = 0; i < allKinds.length; ++i) {
            geoServer.next({ silent: true });
            models.push(start(allKinds[i], plugin));
        }
        tryVerify(function() { return geoServer.requests().length === 3; }, 5000);
        plugin.destroy();
        wait(200);
        for (i = 0; i < models.length; ++i)
            verify(models[i].status !== 1, "status " + models[i].status);
        compare(peers.leakedLines(), []);
    }
}
