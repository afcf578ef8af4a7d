import QtQuick 2.4
import QtQuick.Window 2.2
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Portal 1.0

// The sign-in dialog on a JSON settings file, against the test portal.
TestCase {
    id: testCase
    name: "PortalDialog"
    when: windowShown

    property string folder: testEnv.tempPath + "/portal"
    property string portalUrl: "https://localhost:" + portalHelper.httpsPort
    // A file per test: a store of an earlier test may still write its own.
    property string settingsPath
    property int settingsCount: 0
    property var settings: null
    property var portal: null

    Component {
        id: portalComponent

        Portal {}
    }

    Component {
        id: dialogComponent

        PortalDialog {}
    }

    SignalSpy { id: signedInSpy; signalName: "signedInChanged" }
    SignalSpy { id: errorSpy; signalName: "error" }
    SignalSpy { id: rejectedSpy; signalName: "rejected" }

    function initTestCase() {
        verify(portalHelper.start(folder));
        portalHelper.startCapture();
    }

    function cleanupTestCase() {
        var lines = portalHelper.messages();
        for (var i = 0; i < lines.length; i++)
            verify(lines[i].indexOf("pw-S3CRET") < 0 && lines[i].indexOf("tok-S3CRET") < 0, lines[i]);
        portalHelper.stop();
    }

    function init() {
        verify(portalHelper.control({}));
        settingsPath = testEnv.tempPath + "/settings" + (++settingsCount) + ".json";
        settings = portalHelper.jsonSettings(settingsPath);
        portal = createTemporaryObject(portalComponent, testCase);
        signedInSpy.target = portal;
        signedInSpy.clear();
        errorSpy.target = portal;
        errorSpy.clear();
    }

    function cleanup() {
        settings = null;
    }

    function makeDialog(properties) {
        var values = { portal: portal, settings: settings };
        for (var name in properties)
            values[name] = properties[name];
        var dialog = createTemporaryObject(dialogComponent, testCase, values);
        rejectedSpy.target = dialog;
        rejectedSpy.clear();
        return dialog;
    }

    function child(dialog, name) {
        return findChild(dialog.contentItem, name);
    }

    function storedPortal(url, name) {
        settings.setValue("Portal/url", url);
        settings.setValue("Portal/name", name || "Test Portal");
    }

    function modelUrls(dialog) {
        var model = child(dialog, "portalsListView") ? child(dialog, "portalsListView").model : null;
        var urls = [];
        for (var i = 0; model && i < model.count; i++)
            urls.push(model.get(i).url + " " + model.get(i).name + " " + model.get(i).ignoreSslErrors + " " + model.get(i).isPortal);
        return urls;
    }

    function openPortals(dialog) {
        dialog.open();
        var gear = child(dialog, "configButton");
        gear.clicked();
        tryVerify(function() { return child(dialog, "portalsListView") !== null; }, 5000);
        var view = child(dialog, "portalsListView");
        tryVerify(function() { return !child(dialog, "stackView").busy; }, 5000);
        tryVerify(function() { return view.count === 0 || view.itemAtIndex(view.count - 1) !== null; }, 5000);
        return view;
    }

    function test_firstRun() {
        var dialog = makeDialog({});
        compare(dialog.saveUserChecked, true);
        compare(dialog.saveUserVisible, true);
        var view = openPortals(dialog);
        compare(modelUrls(dialog), [testEnv.defaultPortalUrl + " Velmora Online false false"]);
        compare(portal.portalUrl.toString(), testEnv.defaultPortalUrl);
        compare(portal.name, "Velmora Online");
        compare(view.currentIndex, 0);
    }

    function test_labels() {
        var dialog = makeDialog({});
        compare(dialog.title, "Sign in to Velmora Online");
        compare([dialog.usernameLabel, dialog.passwordLabel, dialog.saveUserLabel, dialog.acceptLabel, dialog.rejectLabel],
                ["Username", "Password", "Remember me", "Sign In", "Cancel"]);
        compare(child(dialog, "usernameField").placeholderText, "Username");
        compare(child(dialog, "passwordField").placeholderText, "Password");
        verify(Qt.colorEqual(dialog.bannerColor, "#0079C1"));
        verify(Qt.colorEqual(dialog.bannerTextColor, "white"));
        dialog.busy = true;
        compare(dialog.title, "Signing in to Velmora Online");
        compare(dialog.acceptLabel, "Signing In");
        verify(!child(dialog, "rejectButton").enabled);
        verify(!child(dialog, "configButton").enabled);
        dialog.busy = false;
        openPortals(dialog);
        var page = child(dialog, "signInPage");
        compare(findChild(page, "portalsHeading").text, "Select your active Velmora Portal");
        compare(findChild(page, "portalUrlField").placeholderText, "URL of your Portal for Velmora");
        compare(findChild(page, "sslCheckBox").text, "Ignore SSL Errors");
        compare(findChild(page, "addPortalButton").text, "Add Portal");
        compare(findChild(page, "portalsTitle").text, "Portals");
        var noPortal = makeDialog({ portal: null });
        compare(noPortal.title, "Sign in to ");
        noPortal.username = "alice";
        noPortal.password = "pw";
        verify(!child(noPortal, "acceptButton").enabled);
    }

    function test_storedList_data() {
        var valid = '[{"ignoreSslErrors":true,"isPortal":false,"name":"Two","url":"https://two.velmora.example"},'
                + '{"url":"https://three.velmora.example","isPortal":1},{"name":"no url"},{"url":""}]';
        var builtIn = testEnv.defaultPortalUrl + " Velmora Online false false";
        return [
            { tag: "empty", text: "", urls: [builtIn] },
            { tag: "not json", text: "x", urls: [builtIn] },
            { tag: "object", text: "{}", urls: [builtIn] },
            { tag: "empty array", text: "[]", urls: [builtIn] },
            { tag: "no usable entry", text: "[1,{}]", urls: [builtIn] },
            { tag: "valid", text: valid, urls: ["https://two.velmora.example Two true false",
                                                "https://three.velmora.example https://three.velmora.example false true"] },
        ];
    }

    function test_storedList(data) {
        settings.setValue("Portal/portals", data.text);
        var dialog = makeDialog({});
        openPortals(dialog);
        compare(modelUrls(dialog), data.urls);
    }

    // The keys, the compact list text, and the flag that belongs to its own entry.
    function test_keys() {
        settings.setValue("Portal/portals", '[{"url":"' + testEnv.defaultPortalUrl + '","name":"Velmora Online"},'
                          + '{"url":"https://localhost:' + portalHelper.untrustedPort + '","name":"Lab","ignoreSslErrors":true}]');
        var dialog = makeDialog({});
        var view = openPortals(dialog);
        compare(view.currentIndex, 0);
        mouseClick(view.itemAtIndex(1));
        compare(view.currentIndex, 1);
        compare(portal.portalUrl.toString(), "https://localhost:" + portalHelper.untrustedPort);
        compare(portal.ignoreSslErrors, true);
        compare(settings.value("Portal/url"), "https://localhost:" + portalHelper.untrustedPort);
        compare(settings.value("Portal/name"), "Lab");
        compare(settings.boolValue("Portal/ignoreSslErrors"), true);
        compare(settings.boolValue("Portal/isPortal", true), false);
        dialog.writePortals();
        compare(settings.value("Portal/portals"),
                '[{"ignoreSslErrors":false,"isPortal":false,"name":"Velmora Online","url":"' + testEnv.defaultPortalUrl + '"},'
                + '{"ignoreSslErrors":true,"isPortal":false,"name":"Lab","url":"https://localhost:' + portalHelper.untrustedPort + '"}]');
        // Back to the first entry: its own flag, not the other's.
        mouseClick(view.itemAtIndex(0));
        compare(portal.ignoreSslErrors, false);
        // A restart reads the chosen portal back, flag after address.
        var again = createTemporaryObject(portalComponent, testCase);
        settings.setValue("Portal/url", "https://localhost:" + portalHelper.untrustedPort);
        settings.setValue("Portal/ignoreSslErrors", true);
        var second = createTemporaryObject(dialogComponent, testCase, { portal: again, settings: settings });
        compare(again.ignoreSslErrors, true);
        compare(again.portalUrl.toString(), "https://localhost:" + portalHelper.untrustedPort);
    }

    // The flag of a chosen entry never carries over to an address the app sets: the certificate is
    // refused before any request reaches the listener.
    function test_untrustedAddress() {
        settings.setValue("Portal/portals", '[{"url":"' + testEnv.defaultPortalUrl + '","name":"Velmora Online"},'
                          + '{"url":"https://localhost:' + portalHelper.untrustedPort + '","name":"Lab","ignoreSslErrors":true}]');
        var dialog = makeDialog({});
        var view = openPortals(dialog);
        mouseClick(view.itemAtIndex(1));
        verify(portal.ignoreSslErrors);
        portal.portalUrl = "https://127.0.0.1:" + portalHelper.untrustedPort;
        compare(portal.ignoreSslErrors, false);
        portalHelper.clearRequestLog();
        child(dialog, "backButton").clicked();
        dialog.username = "alice";
        dialog.password = "pw-S3CRET";
        child(dialog, "acceptButton").tryClick();
        errorSpy.wait(10000);
        verify(dialog.message.length > 1 && dialog.message !== "\n", dialog.message);
        compare(dialog.busy, false);
        compare(portalHelper.requestLog().length, 0);
    }

    function test_signIn_data() {
        return [
            { tag: "remember me", remember: true },
            { tag: "forget me", remember: false },
        ];
    }

    function test_signIn(data) {
        storedPortal(portalUrl);
        settings.setValue("Portal/username", "old");
        var dialog = makeDialog({});
        compare(dialog.username, "old");
        dialog.show();
        dialog.username = "  alice ";
        dialog.password = " pw-S3CRET  ";
        dialog.saveUserChecked = data.remember;
        mouseClick(child(dialog, "acceptButton"));
        verify(dialog.busy);
        signedInSpy.wait(10000);
        compare(dialog.busy, false);
        compare(dialog.visible, false);
        compare(dialog.password, "");
        compare(portal.password, "pw-S3CRET");
        var token = portalHelper.requestLog().filter(function(e) { return e.path === "/sharing/rest/generateToken"; });
        compare(token[0].form.username, "alice");
        compare(token[0].form.password, "pw-S3CRET");
        compare(settings.boolValue("Portal/saveUsername", !data.remember), data.remember);
        compare(settings.contains("Portal/username"), data.remember);
        if (data.remember)
            compare(settings.value("Portal/username"), "alice");
        settings.synchronize();
        var text = portalHelper.readFile(settingsPath);
        verify(text.indexOf("saveUsername") >= 0, text);
        verify(text.indexOf("pw-S3CRET") < 0 && text.indexOf("tok-S3CRET") < 0 && text.indexOf("token") < 0, text);
        compare(rejectedSpy.count, 0);
    }

    function test_failureThenRetry() {
        storedPortal(portalUrl);
        var dialog = makeDialog({});
        dialog.show();
        dialog.username = "alice";
        dialog.password = "wrong";
        child(dialog, "acceptButton").tryClick();
        errorSpy.wait(10000);
        compare(dialog.message, "Unable to generate token.\nInvalid username or password.");
        compare(child(dialog, "messageText").text, dialog.message);
        compare(child(dialog, "messageText").textFormat, Text.PlainText);
        compare(dialog.busy, false);
        compare(dialog.visible, true);
        compare([dialog.username, dialog.password], ["alice", "wrong"]);
        dialog.password = "pw-S3CRET";
        child(dialog, "acceptButton").tryClick();
        compare(dialog.message, "");
        signedInSpy.wait(10000);
        compare(dialog.visible, false);
    }

    // Missing parts of an error count as empty text.
    function test_errorMessage_data() {
        return [
            { tag: "no details", error: { message: "m" }, text: "m\n" },
            { tag: "number", error: 7, text: "\n" },
            { tag: "markup", error: { message: "<b>x</b>", details: "<img src='http://127.0.0.1:1/'>" },
              text: "<b>x</b>\n<img src='http://127.0.0.1:1/'>" },
        ];
    }

    function test_errorMessage(data) {
        var dialog = makeDialog({});
        dialog.busy = true;
        portal.error(data.error);
        compare(dialog.message, data.text);
        compare(dialog.busy, false);
    }

    // Signed in already: the new token ends the attempt.
    function test_secondSignIn() {
        storedPortal(portalUrl);
        var dialog = makeDialog({});
        portal.signIn("alice", "pw-S3CRET");
        signedInSpy.wait(10000);
        var first = portal.token;
        dialog.show();
        dialog.username = "alice";
        dialog.password = "pw-S3CRET";
        child(dialog, "acceptButton").tryClick();
        verify(dialog.busy);
        tryVerify(function() { return portal.token !== first; }, 10000);
        compare(dialog.busy, false);
        compare(dialog.visible, false);
        compare(dialog.password, "");
        compare(settings.value("Portal/username"), "alice");
    }

    function test_acceptEnabled_data() {
        return [
            { tag: "both empty", user: "", pass: "", enabled: false },
            { tag: "blank user", user: "  ", pass: "p", enabled: false },
            { tag: "blank password", user: "u", pass: "\t ", enabled: false },
            { tag: "both", user: "u", pass: "p", enabled: true },
        ];
    }

    function test_acceptEnabled(data) {
        var dialog = makeDialog({});
        dialog.username = data.user;
        dialog.password = data.pass;
        compare(child(dialog, "acceptButton").enabled, data.enabled);
        child(dialog, "acceptButton").tryClick();
        compare(dialog.busy, data.enabled);
    }

    function test_returnKey() {
        storedPortal(portalUrl);
        var dialog = makeDialog({});
        dialog.show();
        var field = child(dialog, "passwordField");
        field.Window.window.requestActivate();
        tryVerify(function() { return field.Window.window.active; }, 5000);
        field.forceActiveFocus();
        dialog.username = " ";
        dialog.password = "pw-S3CRET";
        keyClick(Qt.Key_Return);
        compare(dialog.busy, false);
        dialog.username = "alice";
        keyClick(Qt.Key_Return);
        verify(dialog.busy);
        signedInSpy.wait(10000);
    }

    function test_showAndCancel() {
        var dialog = makeDialog({});
        dialog.show("Sign in to see your apps");
        compare(dialog.prompt, "Sign in to see your apps");
        compare(child(dialog, "promptText").textFormat, Text.PlainText);
        dialog.close();
        dialog.show();
        compare(dialog.prompt, "");
        mouseClick(child(dialog, "rejectButton"));
        compare(rejectedSpy.count, 1);
        compare(dialog.visible, false);
    }

    // A portal that never answers: closing the window ends the wait.
    function test_silentPortal() {
        verify(portalHelper.control({ info: "silent" }));
        storedPortal(portalUrl);
        var dialog = makeDialog({});
        dialog.show();
        dialog.username = "alice";
        dialog.password = "pw-S3CRET";
        child(dialog, "acceptButton").tryClick();
        wait(300);
        verify(dialog.busy);
        dialog.close();
        compare(dialog.busy, false);
        verify(portalHelper.control({}));
    }

    function test_withoutSettings() {
        var dialog = makeDialog({ settings: null });
        compare(dialog.saveUserVisible, false);
        compare(child(dialog, "saveUserCheckBox").visible, false);
        openPortals(dialog);
        compare(modelUrls(dialog).length, 1);
    }

    function addPortal(dialog, address, ignoreSslErrors) {
        var page = child(dialog, "signInPage");
        var field = findChild(page, "portalUrlField");
        field.text = address;
        findChild(page, "sslCheckBox").checked = ignoreSslErrors === true;
        var button = findChild(page, "addPortalButton");
        verify(button.enabled);
        mouseClick(button);
        return page;
    }

    function test_addEnabled_data() {
        return [
            { tag: "https", text: "https://x", enabled: true },
            { tag: "capitals", text: "HtTp://x", enabled: true },
            { tag: "bare host", text: "portal.velmora.example", enabled: false },
            { tag: "other scheme", text: "ftp://x", enabled: false },
        ];
    }

    function test_addEnabled(data) {
        var dialog = makeDialog({});
        openPortals(dialog);
        var page = child(dialog, "signInPage");
        findChild(page, "portalUrlField").text = data.text;
        compare(findChild(page, "addPortalButton").enabled, data.enabled);
    }

    function test_addPortal_data() {
        return [
            { tag: "named", self: {}, name: "Test Portal" },
            { tag: "empty name", self: { name: "" }, name: "Test (URL)" },
            { tag: "markup name", self: { name: "<img src='http://127.0.0.1:1/x.png'>" }, name: "<img src='http://127.0.0.1:1/x.png'>" },
            { tag: "scene services missing", self: { isPortal: true }, refused: true },
            { tag: "scene services", self: { isPortal: true, supportsSceneServices: true }, name: "Test Portal", isPortal: true },
        ];
    }

    function test_addPortal(data) {
        verify(portalHelper.control({ self: data.self }));
        var dialog = makeDialog({});
        var view = openPortals(dialog);
        var page = addPortal(dialog, portalUrl);
        var error = findChild(page, "addPortalError");
        if (data.refused) {
            tryCompare(error, "text", "Quorvel requires that Portal for Velmora 10.3.1 is configured with a Hosted Server and Velmora Data Store", 10000);
            compare(view.count, 1);
            compare(findChild(page, "portalUrlField").text, portalUrl);
            return;
        }
        tryCompare(view, "count", 2, 10000);
        var name = data.name.replace("URL", portalUrl);
        compare(modelUrls(dialog)[1], portalUrl + " " + name + " false " + (data.isPortal === true));
        compare(view.currentIndex, 1);
        compare(portal.portalUrl.toString(), portalUrl);
        compare(portal.name, name);
        compare(findChild(page, "portalUrlField").text, "");
        compare(JSON.parse(settings.value("Portal/portals"))[1].name, name);
        var entryName = findChild(view.itemAtIndex(1), "entryName");
        compare(entryName.textFormat, Text.PlainText);
        compare(error.visible, false);
    }

    function test_addPortalFailure() {
        var dialog = makeDialog({});
        var view = openPortals(dialog);
        var page = addPortal(dialog, "https://127.0.0.1:" + portalHelper.untrustedPort);
        var error = findChild(page, "addPortalError");
        tryVerify(function() { return error.text !== ""; }, 10000);
        verify(error.visible);
        compare(view.count, 1);
        compare(findChild(page, "portalUrlField").text, "https://127.0.0.1:" + portalHelper.untrustedPort);
    }

    function test_deleteEntry() {
        var entries = [];
        for (var i = 0; i < 3; i++)
            entries.push({ url: "https://e" + i + ".velmora.example", name: "E" + i });
        settings.setValue("Portal/portals", JSON.stringify(entries));
        storedPortal("https://e1.velmora.example", "E1");
        var dialog = makeDialog({});
        var view = openPortals(dialog);
        compare(view.currentIndex, 1);
        verify(!findChild(view.itemAtIndex(0), "trashButton").visible);
        verify(!findChild(view.itemAtIndex(0), "entryAddress").visible);
        verify(findChild(view.itemAtIndex(1), "entryAddress").visible);
        verify(!findChild(view.itemAtIndex(2), "trashButton").visible);
        findChild(view.itemAtIndex(1), "trashButton").clicked();
        compare(view.count, 2);
        compare(view.currentIndex, 1);
        compare(portal.portalUrl.toString(), "https://e2.velmora.example");
        compare(settings.value("Portal/url"), "https://e2.velmora.example");
        compare(JSON.parse(settings.value("Portal/portals")).length, 2);
        findChild(view.itemAtIndex(1), "trashButton").clicked();
        compare(view.currentIndex, 0);
        compare(portal.portalUrl.toString(), "https://e0.velmora.example");
    }

    function test_noCurrentEntry() {
        storedPortal("https://gone.velmora.example", "Gone");
        var dialog = makeDialog({});
        var view = openPortals(dialog);
        compare(dialog.findCurrent(), -1);
        compare(view.currentIndex, -1);
        compare(portal.portalUrl.toString(), "https://gone.velmora.example");
    }
}
