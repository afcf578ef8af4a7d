import QtQuick 2.15
import QtTest 1.15

// Makes providers "Zintara" on the local service and reads its request log.
TestCase {
    id: geoTest

    property var made: []

    // A Plugin with the German locale, the local service as both bases and `extra` parameters.
    function makePlugin(extra) {
        var parameters = {
            "Velmora.geocoding.serviceBase": geoServer.base,
            "Velmora.routing.serviceBase": geoServer.base
        };
        for (var key in extra)
            parameters[key] = extra[key];
        var text = 'import QtLocation 5.15; Plugin { name: "Zintara"; locales: ["de_DE"]; ';
        for (var name in parameters) {
            if (parameters[name] !== undefined)
                text += "PluginParameter { name: " + JSON.stringify(name) + "; value: "
                        + JSON.stringify(parameters[name]) + " } ";
        }
        return keep(Qt.createQmlObject(text + "}", geoTest));
    }

    function makeGeocodeModel(plugin) {
        var model = keep(Qt.createQmlObject("import QtLocation 5.15; GeocodeModel { autoUpdate: false }", geoTest));
        model.plugin = plugin;
        return model;
    }

    function makeRouteModel(plugin, waypoints) {
        var model = keep(Qt.createQmlObject(
            "import QtLocation 5.15; RouteModel { autoUpdate: false; query: RouteQuery {} }", geoTest));
        model.plugin = plugin;
        for (var i = 0; i < waypoints.length; ++i)
            model.query.addWaypoint(waypoints[i]);
        return model;
    }

    function makeAddress(properties) {
        var address = keep(Qt.createQmlObject("import QtPositioning 5.15; Address {}", geoTest));
        for (var key in properties)
            address[key] = properties[key];
        return address;
    }

    function keep(object) {
        made.push(object);
        return object;
    }

    // Waits until the model leaves Loading and returns its status.
    function finish(model) {
        tryVerify(function() { return model.status !== 2 && model.status !== 0; }, 5000);
        return model.status;
    }

    function lastRequest() {
        var all = geoServer.requests();
        return all.length ? all[all.length - 1] : undefined;
    }

    function init() {
        // Qt Test installs its message handler once it runs; the record goes in front of it.
        peers.captureMessages();
        geoServer.clearRequests();
        peers.clearLog();
    }

    function cleanup() {
        var objects = made;
        made = [];
        // Objects a test destroyed itself read as null or lose their methods.
        for (var i = objects.length - 1; i >= 0; --i) {
            if (objects[i] && typeof objects[i].destroy === "function")
                objects[i].destroy();
        }
        wait(0);
    }
}
