import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0
import "../qml"

TestCase {
    id: testCase
    name: "PackageToken"

    property QtObject portal: null

    Component { id: portalComponent; Portal { token: "tok-S3CRET" } }
    Component { id: appPackageComponent; AppPackage {} }
    Component { id: itemPackageComponent; ItemPackage {} }
    Component { id: appInfoComponent; AppInfo {} }

    function initTestCase() {
        var port = helper.startPortal(testEnv.tempPath + "/packageportal");
        verify(port > 0);
        portal = portalComponent.createObject(testCase, { portalUrl: "http://127.0.0.1:" + port });
    }

    function cleanupTestCase() {
        helper.stopPortal();
    }

    function test_appAndFailures() {
        var info = appInfoComponent.createObject(testCase);
        info.itemId = "app0001";
        var pkg = appPackageComponent.createObject(testCase, { portal: portal });
        pkg.appInfo = info;
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Ready, 20000);

        helper.setFaults({ data: { app0001: "500" }, thumbnail: { tile0001: "404" } });
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Error, 20000);

        var item = itemPackageComponent.createObject(testCase, { portal: portal });
        item.download("tile0001");
        tryCompare(item, "status", ItemPackage.Ready, 20000);
        helper.setFaults({ info: { dep0001: "missing" } });
        item.download("dep0001");
        tryCompare(item, "status", ItemPackage.Error, 20000);
        verify(helper.requestLog().every(function (entry) { return entry.form.token === "tok-S3CRET"; }));
    }
}
