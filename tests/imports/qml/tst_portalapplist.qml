import QtQuick 2.4
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Portal 1.0

// The app list takes the real Portal: its class test, the token in its searches, and a refresh
// when the sign-in state changes.
TestCase {
    id: testCase
    name: "PortalAppList"

    property string folder: testEnv.tempPath + "/portal"
    property string portalUrl: "https://localhost:" + portalHelper.httpsPort

    Component { id: plainPortal; Portal {} }
    Component { id: extendedPortal; Portal { property int extra: 1 } }
    Component { id: listComponent; AppInfoList {} }
    Component { id: spyComponent; SignalSpy {} }

    function initTestCase() {
        verify(portalHelper.generatePortal(folder, 3));
        verify(portalHelper.start(folder));
        verify(Ombrix.fileFolder(testEnv.tempPath).makePath(testEnv.tempPath + "/noapps"));
    }

    function cleanupTestCase() {
        portalHelper.stop();
    }

    function test_realPortal_data() {
        return [
            { tag: "plain", component: plainPortal, className: /^Portal_QMLTYPE_\d+\(/ },
            { tag: "extended", component: extendedPortal, className: /^Portal_QMLTYPE_\d+_QML_\d+\(/ },
        ];
    }

    function test_realPortal(data) {
        verify(portalHelper.control({}));
        var portal = createTemporaryObject(data.component, testCase, { portalUrl: portalUrl });
        verify(data.className.test(String(portal)), String(portal));
        var list = createTemporaryObject(listComponent, testCase, { searchPaths: [testEnv.tempPath + "/noapps"] });
        list.portal = portal;
        var complete = createTemporaryObject(spyComponent, testCase, { target: list, signalName: "refreshComplete" });
        var signedIn = createTemporaryObject(spyComponent, testCase, { target: portal, signalName: "signedInChanged" });
        portal.signIn("alice", "pw-S3CRET");
        signedIn.wait(10000);
        complete.wait(10000);
        var searches = portalHelper.requestLog().filter(function(e) { return e.path === "/sharing/rest/search"; });
        compare(searches.length, 1);
        compare(searches[0].method, "POST");
        compare(searches[0].form.token, portal.token);
        compare(searches[0].host, "localhost:" + portalHelper.httpsPort);
        compare(list.filteredApps.length, 3);

        portal.signOut();
        compare(list.filteredApps.length, 0);
        portal.signIn("alice", "pw-S3CRET");
        signedIn.wait(10000);
        complete.wait(10000);
        wait(200);
        searches = portalHelper.requestLog().filter(function(e) { return e.path === "/sharing/rest/search"; });
        compare(searches.length, 2);
        compare(searches[1].form.token, portal.token);
        compare(complete.count, 2);
    }
}
