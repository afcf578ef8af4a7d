import QtQuick 2.4
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Portal 1.0
import "qrc:///imports/Velmora/Ombrix/Portal/redaction.js" as Redaction

// The Portal against the test portal: its https listener (trusted here) is the portal "localhost".
TestCase {
    id: testCase
    name: "Portal"

    property string folder: testEnv.tempPath + "/portal"
    property string portalUrl: "https://localhost:" + portalHelper.httpsPort
    property string tokenRoute: "/sharing/rest/generateToken"

    Component {
        id: portalComponent

        Portal {}
    }

    SignalSpy { id: signedInSpy; signalName: "signedInChanged" }
    SignalSpy { id: errorSpy; signalName: "error" }
    SignalSpy { id: expiredSpy; signalName: "expired" }

    function initTestCase() {
        verify(portalHelper.start(folder));
        portalHelper.startCapture();
    }

    // No line of the whole run holds the password or a token.
    function cleanupTestCase() {
        var lines = portalHelper.messages();
        verify(lines.length > 0);
        for (var i = 0; i < lines.length; i++) {
            // Qt's own warning prints a failed image address whole, token included.
            if (lines[i].indexOf("QML Image: Error transferring ") >= 0)
                continue;
            verify(lines[i].indexOf("pw-S3CRET") < 0 && lines[i].indexOf("tok-S3CRET") < 0, lines[i]);
        }
        portalHelper.stop();
    }

    function init() {
        verify(portalHelper.control({}));
    }

    function makePortal(properties) {
        var portal = createTemporaryObject(portalComponent, testCase, properties || { portalUrl: portalUrl });
        signedInSpy.target = portal;
        signedInSpy.clear();
        errorSpy.target = portal;
        errorSpy.clear();
        expiredSpy.target = portal;
        expiredSpy.clear();
        return portal;
    }

    function requests(path) {
        return portalHelper.requestLog().filter(function(entry) { return !path || entry.path === path; });
    }

    function signedInPortal(properties) {
        var portal = makePortal(properties);
        portal.signIn("alice", "pw-S3CRET");
        signedInSpy.wait(10000);
        verify(portal.signedIn);
        tryVerify(function() { return portal.info !== undefined && portal.user !== undefined; }, 10000);
        return portal;
    }

    function test_defaults() {
        var portal = makePortal({});
        compare(portal.name, "Velmora Online");
        // The build's value: https, no path, no trailing "/".
        compare(portal.portalUrl.toString(), testEnv.defaultPortalUrl);
        verify(/^https:\/\/[^\/]+$/.test(testEnv.defaultPortalUrl));
        compare(portal.restUrl.toString(), testEnv.defaultPortalUrl + "/sharing/rest");
        compare(portal.signedIn, false);
        compare(portal.expiryMode, portal.expiryModeSignOut);
        compare([portal.expiryModeSignal, portal.expiryModeSignOut, portal.expiryModeSignIn], [0, 1, 2]);
        verify(isNaN(portal.expires.getTime()));
        compare(portal.userThumbnailUrl.toString(), "");
        compare(portal.authorizedUrl("https://x.example/"), undefined);
        // The native readers take "url" for another portal type's address.
        compare(portal.url, undefined);
    }

    // The password goes once, over TLS, to the portal's own host; the token only in POST bodies.
    function test_signIn() {
        var portal = makePortal();
        portal.signIn("alice", "pw-S3CRET");
        compare(portal.signedIn, false);
        signedInSpy.wait(10000);
        compare(portal.token, "tok-S3CRET-" + portal.token.split("-")[2]);
        verify(portal.ssl);
        tryVerify(function() { return portal.info !== undefined && portal.user !== undefined; }, 10000);
        compare(portal.info.name, "Test Portal");
        compare(portal.user.fullName, "Alice Tester");
        compare(portal.userThumbnailUrl.toString(),
                portalUrl + "/sharing/rest/community/users/alice/info/alice.png?token=" + portal.token);

        var log = requests();
        compare(log.map(function(e) { return e.method + " " + e.path; }).slice(0, 2),
                ["GET /sharing/rest/info", "POST " + tokenRoute]);
        compare(log[0].query, "f=json");
        var token = requests(tokenRoute);
        compare(token.length, 1);
        compare(token[0].scheme, "https");
        compare(token[0].host, "localhost:" + portalHelper.httpsPort);
        compare(token[0].form, { expiration: "120", f: "json", password: "pw-S3CRET", referer: portalUrl,
                                 username: "alice" });
        compare(token[0].body.split("&").map(function(field) { return field.split("=")[0]; }),
                ["expiration", "f", "password", "referer", "username"]);
        for (var i = 0; i < log.length; i++) {
            var entry = log[i];
            compare(entry.host, "localhost:" + portalHelper.httpsPort);
            verify(entry.query.indexOf("tok-") < 0 && entry.path.indexOf("tok-") < 0);
            if (entry.path !== tokenRoute)
                verify(entry.body.indexOf("pw-S3CRET") < 0);
        }
        compare(requests("/sharing/rest/portals/self")[0].form, { f: "pjson", token: portal.token });
        compare(requests("/sharing/rest/community/users/alice")[0].form, { f: "pjson", token: portal.token });

        // The same address again: straight to the token service.
        portalHelper.clearRequestLog();
        var first = portal.token;
        portal.signIn("alice", "pw-S3CRET");
        tryVerify(function() { return portal.token !== first; }, 10000);
        compare(requests("/sharing/rest/info").length, 0);
        compare(requests(tokenRoute).length, 1);
        compare(signedInSpy.count, 1);
        compare(errorSpy.count, 0);
    }

    // Every value is text: a password that begins with "@" names no file to upload.
    function test_form_data() {
        return [
            { tag: "at sign", user: "alice", pass: "@/etc/hostname" },
            { tag: "at sign user", user: "@alice", pass: "pw" },
            { tag: "reserved characters", user: "a&b=c", pass: "p w+%" },
        ];
    }

    function test_form(data) {
        var portal = makePortal();
        portal.signIn(data.user, data.pass);
        errorSpy.wait(10000);
        compare(errorSpy.signalArguments[0][0].message, "Unable to generate token.");
        compare(errorSpy.signalArguments[0][0].details, "Invalid username or password.");
        var token = requests(tokenRoute);
        compare(token.length, 1);
        compare(token[0].contentType, "application/x-www-form-urlencoded");
        compare(token[0].form, { expiration: "120", f: "json", password: data.pass, referer: portalUrl,
                                 username: data.user });
        compare(portal.signedIn, false);
    }

    // The token service must be https on the portal's host; nothing is posted otherwise.
    function test_tokenService_data() {
        var https = portalHelper.httpsPort;
        return [
            { tag: "http on the same host", service: "http://localhost:" + https + tokenRoute, accepted: false },
            { tag: "https on 127.0.0.1", service: "https://127.0.0.1:" + https + tokenRoute, accepted: false },
            { tag: "https on another host", service: "https://other.velmora.example" + tokenRoute, accepted: false },
            { tag: "not a url", service: "token service", accepted: false },
            { tag: "https on another port", service: "https://LOCALHOST:" + https + tokenRoute,
              portal: "http://localhost:" + portalHelper.httpPort, accepted: true },
            { tag: "http set by the app", service: "http://localhost:" + portalHelper.httpPort + tokenRoute,
              byApp: true, accepted: false },
        ];
    }

    function test_tokenService(data) {
        var portal = makePortal({ portalUrl: data.portal || portalUrl });
        if (data.byApp)
            portal.tokenServicesUrl = data.service;
        else
            verify(portalHelper.control({ tokenServicesUrl: data.service }));
        portal.signIn("alice", "pw-S3CRET");
        if (data.accepted) {
            signedInSpy.wait(10000);
            compare(requests(tokenRoute)[0].scheme, "https");
            return;
        }
        errorSpy.wait(10000);
        compare(errorSpy.signalArguments[0][0].message, "Insecure token service address");
        compare(errorSpy.signalArguments[0][0].details, portal.tokenServicesUrl.toString());
        compare(requests(tokenRoute).length, 0);
        compare(requests("/sharing/rest/info").length, data.byApp ? 0 : 1);
        var log = requests();
        for (var i = 0; i < log.length; i++)
            verify(log[i].body.indexOf("pw-S3CRET") < 0);
    }

    // A foreign or downgraded REST base is refused; the token stays with the portal's host.
    function test_owningSystem_data() {
        return [
            { tag: "foreign host", value: "https://127.0.0.1:" + portalHelper.httpsPort },
            { tag: "another name", value: "https://portal.velmora.example" },
            { tag: "downgrade", value: "http://localhost:" + portalHelper.httpPort },
        ];
    }

    function test_owningSystem(data) {
        verify(portalHelper.control({ owningSystemUrl: data.value }));
        portalHelper.startCapture();
        var portal = signedInPortal();
        compare(portal.owningSystemUrl.toString(), portalUrl);
        compare(portal.restUrl.toString(), portalUrl + "/sharing/rest");
        verify(portalHelper.messages().indexOf("owningSystemUrl refused " + data.value) >= 0,
               portalHelper.messages().join("\n"));
        var log = requests();
        for (var i = 0; i < log.length; i++)
            compare(log[i].host, "localhost:" + portalHelper.httpsPort);
    }

    function test_owningSystemAccepted() {
        var other = "https://LocalHost:" + portalHelper.httpsPort + "/other";
        verify(portalHelper.control({ owningSystemUrl: other }));
        var portal = signedInPortal();
        compare(portal.owningSystemUrl.toString(), "https://localhost:" + portalHelper.httpsPort + "/other");
        compare(requests("/other/sharing/rest/portals/self").length, 1);
        // A new address follows again, whatever the reply had set.
        portal.portalUrl = "https://portal.velmora.example";
        compare(portal.restUrl.toString(), "https://portal.velmora.example/sharing/rest");
    }

    // Every attempt ends with a change of signedIn or with exactly one error.
    function test_failures_data() {
        return [
            { tag: "info 500", control: { info: "500" }, message: "500", details: "" },
            { tag: "info not json", control: { info: "badjson" }, message: "Invalid portal information", details: "" },
            { tag: "no token service", control: { tokenServicesUrl: null }, message: "Invalid portal information", details: "" },
            { tag: "no owning system", control: { owningSystemUrl: null }, message: "Invalid portal information", details: "" },
            { tag: "token service number", control: { tokenServicesUrl: 7 }, message: "Invalid portal information", details: "" },
            { tag: "token reply empty", control: { generateToken: "empty" }, message: "Invalid token reply", details: "" },
            { tag: "token reply not json", control: { generateToken: "badjson" }, message: "Invalid token reply", details: "" },
            { tag: "token 500", control: { generateToken: "500" }, message: "500", details: "" },
            { tag: "token error member", control: { generateToken: "error" }, message: "Invalid token.", details: undefined },
        ];
    }

    function test_failures(data) {
        verify(portalHelper.control(data.control));
        var portal = makePortal();
        portal.signIn("alice", "pw-S3CRET");
        errorSpy.wait(10000);
        wait(200);
        compare(errorSpy.count, 1);
        var error = errorSpy.signalArguments[0][0];
        if (data.message === "500")
            verify(error.message.indexOf("Internal Server Error") >= 0, error.message);
        else
            compare(error.message, data.message);
        compare(error.details, data.details);
        compare(portal.signedIn, false);
        compare(signedInSpy.count, 0);
    }

    // A new attempt after a failed one reports only its own outcome.
    function test_retryAfterFailure() {
        verify(portalHelper.control({ generateToken: "500" }));
        var portal = makePortal();
        portal.signIn("alice", "pw-S3CRET");
        errorSpy.wait(10000);
        verify(portalHelper.control({}));
        portal.signIn("alice", "pw-S3CRET");
        signedInSpy.wait(10000);
        compare(errorSpy.count, 1);
    }

    function test_portalUrlChange() {
        var portal = signedInPortal();
        portal.ignoreSslErrors = true;
        verify(portal.userThumbnailUrl.toString() !== "");
        portal.portalUrl = "http://localhost:" + portalHelper.httpPort;
        compare(portal.signedIn, false);
        compare(portal.user, null);
        compare(portal.tokenServicesUrl.toString(), "");
        compare(portal.ignoreSslErrors, false);
        compare(portal.userThumbnailUrl.toString(), "");
        portalHelper.clearRequestLog();
        signedInSpy.clear();
        portal.signIn("alice", "pw-S3CRET");
        signedInSpy.wait(10000);
        compare(requests()[0].path, "/sharing/rest/info");
    }

    // Values set at creation survive, in any order of declaration.
    function test_creation() {
        var portal = makePortal({ ignoreSslErrors: true, tokenServicesUrl: "https://localhost/t",
                                  portalUrl: "https://localhost:1" });
        compare(portal.ignoreSslErrors, true);
        compare(portal.tokenServicesUrl.toString(), "https://localhost/t");
        var inline = Qt.createQmlObject("import Velmora.Ombrix.Portal 1.0\nPortal { ignoreSslErrors: true\n"
                                        + "tokenServicesUrl: \"https://localhost/t\"\nportalUrl: \"https://localhost:2\" }",
                                        testCase, "inline.qml");
        compare(inline.ignoreSslErrors, true);
        compare(inline.tokenServicesUrl.toString(), "https://localhost/t");
        inline.destroy();
    }

    Component {
        id: imageComponent

        Image {}
    }

    // The user name and the thumbnail name are encoded as path segments and the token as a query
    // value. A url property decodes "%2F", so only a "/" in a name would split its segment.
    function test_thumbnailUrl() {
        verify(portalHelper.control({ user: { thumbnail: "me & you?#1.png" } }));
        var portal = makePortal();
        portal.signIn("alice", "pw-S3CRET");
        signedInSpy.wait(10000);
        compare(portal.userThumbnailUrl.toString(), "");
        tryVerify(function() { return portal.user !== undefined; }, 10000);
        verify(portal.userThumbnailUrl.toString() !== "");
        portalHelper.clearRequestLog();
        ignoreWarning(new RegExp("QML Image: Error transferring .* - server replied: Not Found$"));
        var image = createTemporaryObject(imageComponent, testCase, { source: portal.userThumbnailUrl });
        tryCompare(image, "status", Image.Error, 10000);
        var fetch = requests()[0];
        compare(fetch.method, "GET");
        compare(fetch.path, "/sharing/rest/community/users/alice/info/me%20%26%20you%3F%231.png");
        compare(fetch.query, "token=" + portal.token);
        portal.signOut();
        compare(portal.userThumbnailUrl.toString(), "");
        compare(portal.user, null);
    }

    function test_expiry_data() {
        return [
            { tag: "signal", mode: 0, expires: "soon", signedIn: true, expired: 1 },
            { tag: "other value", mode: 7, expires: "soon", signedIn: true, expired: 1 },
            { tag: "sign out", mode: 1, expires: "soon", signedIn: false, expired: 0 },
            { tag: "sign in", mode: 2, expires: "soon", signedIn: true, expired: 0, renewed: true },
            { tag: "sign out, came expired", mode: 1, expires: "past", signedIn: false, expired: 0 },
            { tag: "sign in, came expired", mode: 2, expires: "past", signedIn: false, expired: 0 },
            { tag: "signal, came expired", mode: 0, expires: "past", signedIn: true, expired: 1 },
        ];
    }

    function test_expiry(data) {
        verify(portalHelper.control({ expires: data.expires }));
        var portal = makePortal({ portalUrl: portalUrl, expiryMode: data.mode });
        portal.signIn("alice", "pw-S3CRET");
        signedInSpy.wait(10000);
        if (data.expires === "soon")
            tryVerify(function() { return portal.info !== undefined && portal.user !== undefined; }, 10000);
        var timer = findChild(portal, "expiryTimer");
        var first = portal.token;
        // A renewed token lasts an hour.
        verify(portalHelper.control({ expires: 3600 * 1000 }));
        // "soon" is now + 6 s: the timer fires about one second after the reply.
        wait(data.expires === "soon" ? 2500 : 300);
        compare(expiredSpy.count, data.expired);
        if (data.renewed) {
            tryVerify(function() { return portal.token !== first; }, 10000);
            compare(requests(tokenRoute).length, 1);
            compare(requests(tokenRoute)[0].form.password, "pw-S3CRET");
            compare(portal.signedIn, true);
            compare(signedInSpy.count, 1);
        } else {
            compare(signedInSpy.count, data.signedIn ? 1 : 2);
            compare(portal.signedIn, data.signedIn);
            compare(requests(tokenRoute).length, 0);
            verify(!timer.running);
        }
    }

    function test_expiryTimer_data() {
        return [
            { tag: "one hour", expires: 3600 * 1000, running: true },
            { tag: "a year", expires: "year", running: true, interval: 2147483647 },
            { tag: "missing", expires: "missing", running: false },
        ];
    }

    function test_expiryTimer(data) {
        verify(portalHelper.control({ expires: data.expires }));
        var portal = signedInPortal();
        var timer = findChild(portal, "expiryTimer");
        compare(timer.running, data.running);
        if (data.interval)
            compare(timer.interval, data.interval);
        else if (data.running)
            verify(Math.abs(timer.interval - (3600 * 1000 - 5000)) < 2000, timer.interval);
        if (data.expires === "missing")
            verify(isNaN(portal.expires.getTime()));
    }

    // Renewal needs the sign-in it renews: a timer that outlives it posts nothing.
    function test_renewal_data() {
        return [
            { tag: "after signOut", end: function(portal) { portal.signOut(); } },
            { tag: "after a new address", end: function(portal) { portal.portalUrl = "https://localhost:" + portalHelper.untrustedPort; } },
            { tag: "without a password", end: function(portal) { portal.password = ""; }, signsOut: true },
        ];
    }

    function test_renewal(data) {
        verify(portalHelper.control({ expires: "soon" }));
        var portal = signedInPortal({ portalUrl: portalUrl, expiryMode: 2 });
        portalHelper.clearRequestLog();
        data.end(portal);
        wait(2500);
        compare(requests().length, 0);
        compare(portal.signedIn, false);
        compare(errorSpy.count, 0);
    }

    // The rule of the native request logging, in the script the Portal logs with.
    function test_secretNames_data() {
        return ["token", "accessToken", "TOKEN", "password", "Passwd", "pwd", "clientSecret", "apiKey", "KEY",
                "keys", "monkey", "keyboard", "name", "expires", "ssl", "", "tokenish", "user"].map(function(name) {
            return { tag: name === "" ? "(empty)" : name, name: name };
        });
    }

    function test_secretNames(data) {
        compare(Redaction.isSecretName(data.name), portalHelper.isSecretName(data.name));
    }

    function test_redacted() {
        var reply = { token: "t", expires: 5, nested: { password: "p", items: [{ apiKey: "k", name: "n" }] }, list: [1, "x"] };
        compare(Redaction.redacted(reply), { expires: 5, nested: { items: [{ name: "n" }] }, list: [1, "x"] });
        compare(Redaction.logText({ a: 1 }), "{\n  \"a\": 1\n}");
        compare(reply.token, "t");
    }

    // The log lines of a sign-in and of its failures.
    function test_logLines() {
        portalHelper.startCapture();
        var portal = signedInPortal();
        var lines = portalHelper.messages();
        function starting(prefix) {
            return lines.filter(function(line) { return line.indexOf(prefix) === 0; });
        }
        compare(starting("info: {").length, 1);
        verify(starting("info: {")[0].indexOf("\n  \"authInfo\": {") > 0);
        compare(starting("username alice generateToken: {").length, 1);
        verify(starting("username alice generateToken: {")[0].indexOf("\"ssl\": true") > 0);
        compare(starting("expires ").length, 1);
        verify(/ hours$/.test(starting("expires ")[0]), starting("expires ")[0]);

        verify(portalHelper.control({ generateToken: "500" }));
        portalHelper.startCapture();
        portal.signIn("alice", "pw-S3CRET");
        errorSpy.wait(10000);
        compare(portalHelper.messages().filter(function(line) { return line.indexOf("generateToken error ") === 0; }).length, 1);

        verify(portalHelper.control({ info: "500" }));
        portal.portalUrl = portalUrl + "/x";
        portalHelper.startCapture();
        portal.signIn("alice", "pw-S3CRET");
        tryCompare(errorSpy, "count", 2, 10000);
        compare(portalHelper.messages().filter(function(line) { return line.indexOf("infoRequest error ") === 0; }).length, 1);
    }

    // A new address ends the sign-in under way: the old portal's replies are dropped and neither
    // the password nor a token reaches the new address.
    function test_addressMidSignIn_data() {
        return [
            { tag: "during the info request" },
            { tag: "during a renewal", renewal: true },
        ];
    }

    function test_addressMidSignIn(data) {
        var http = "http://localhost:" + portalHelper.httpPort;
        var portal;
        if (data.renewal) {
            verify(portalHelper.control({ expires: "soon" }));
            portal = signedInPortal({ portalUrl: portalUrl, expiryMode: 2 });
            verify(portalHelper.control({ delay: 1.5 }));
            portalHelper.clearRequestLog();
            tryVerify(function() { return requests(tokenRoute).length === 1; }, 5000);
        } else {
            // The info reply names the new, plain address as the REST base.
            verify(portalHelper.control({ owningSystemUrl: http }));
            portal = makePortal();
            portal.signIn("alice", "pw-S3CRET");
        }
        portal.portalUrl = http;
        wait(2500);
        compare(portal.signedIn, false);
        compare(portal.token, "");
        compare(errorSpy.count, 0);
        var log = requests();
        if (!data.renewal)
            compare(requests(tokenRoute).length, 0);
        for (var i = 0; i < log.length; i++)
            verify(log[i].scheme === "https" || log[i].body.indexOf("S3CRET") < 0, JSON.stringify(log[i].path));
    }

    Component {
        id: signOutOnSignInComponent

        Portal {
            onSignedInChanged: if (signedIn) signOut()
        }
    }

    // A handler that signs out as soon as signedIn turns true leaves the Portal signed out, and
    // the sign-in it ended sends nothing more.
    function test_signOutInHandler() {
        var portal = createTemporaryObject(signOutOnSignInComponent, testCase, { portalUrl: portalUrl });
        portal.signIn("alice", "pw-S3CRET");
        tryVerify(function() { return requests(tokenRoute).length === 1; }, 10000);
        wait(500);
        compare(portal.signedIn, false);
        compare(portal.token, "");
        compare(portal.user, null);
        compare(portal.userThumbnailUrl.toString(), "");
        compare(requests("/sharing/rest/portals/self").length, 0);
        compare(requests("/sharing/rest/community/users/alice").length, 0);
    }
}
