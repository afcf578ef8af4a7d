import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0
import "../qml"

TestCase {
    id: testCase
    name: "PackageFullDisk"

    property string root: testEnv.homePath + "/Velmora/Zintara"

    Component { id: portalComponent; Portal {} }
    Component { id: appPackageComponent; AppPackage {} }
    Component { id: appInfoComponent; AppInfo {} }
    Component { id: itemPackageComponent; ItemPackage {} }

    function test_archiveTooLarge() {
        var port = helper.startPortal(testEnv.tempPath + "/packageportal");
        verify(port > 0);
        var portal = portalComponent.createObject(testCase, { portalUrl: "http://127.0.0.1:" + port, token: "t" });
        var app = root + "/Apps/big0001";
        verify(helper.writeFile(app + "/old.txt", "old version"));
        var info = appInfoComponent.createObject(testCase);
        info.itemId = "big0001";
        var pkg = appPackageComponent.createObject(testCase, { portal: portal });
        pkg.appInfo = info;
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Error, 20000);
        compare(pkg.error.message, "Error downloading:");
        compare(helper.entries(app), ["old.txt"]);
        compare(helper.readFile(app + "/old.txt"), "old version");
        compare(helper.entries(root + "/Apps").filter(function (n) { return n.charAt(0) === "."; }), []);
        compare(helper.entries(root + "/.cache/packages"), []);
        helper.stopPortal();
    }

    // The archive fits, its entry does not: the failed write fails the unpacking.
    function test_entryTooLarge() {
        var port = helper.startPortal(testEnv.tempPath + "/packageportal");
        verify(port > 0);
        var portal = portalComponent.createObject(testCase, { portalUrl: "http://127.0.0.1:" + port, token: "t" });
        var app = root + "/Apps/zero0001";
        verify(helper.writeFile(app + "/old.txt", "old version"));
        var info = appInfoComponent.createObject(testCase);
        info.itemId = "zero0001";
        var pkg = appPackageComponent.createObject(testCase, { portal: portal });
        pkg.appInfo = info;
        pkg.download();
        tryCompare(pkg, "status", ItemPackage.Error, 20000);
        compare(pkg.error.message, "Error unpacking:");
        compare(helper.entries(app), ["old.txt"]);
        compare(helper.readFile(app + "/old.txt"), "old version");
        compare(helper.entries(root + "/Apps").filter(function (n) { return n.charAt(0) === "."; }), []);
        compare(helper.entries(root + "/.cache/packages"), []);
        helper.stopPortal();
    }

    // The PNG made from the JPEG thumbnail does not fit: no part of it is left, the run goes on
    // and the JPEG stays the item's thumbnail.
    function test_thumbnailConversionTooLarge() {
        var portalFolder = testEnv.tempPath + "/packageportal";
        var jpeg = portalFolder + "/items/thumbbig/thumbnail/thumbnail.jpg";
        verify(helper.writeNoiseJpeg(jpeg, 512));
        verify(helper.fileSize(jpeg) < 128 * 1024, helper.fileSize(jpeg));
        var port = helper.startPortal(portalFolder);
        verify(port > 0);
        var portal = portalComponent.createObject(testCase, { portalUrl: "http://127.0.0.1:" + port, token: "t" });
        var pkg = itemPackageComponent.createObject(testCase, { portal: portal });
        pkg.download("thumbbig");
        tryVerify(function () { return pkg.status === ItemPackage.Ready || pkg.status === ItemPackage.Error; }, 20000);
        compare(pkg.status, ItemPackage.Ready);
        var folder = root + "/Data/thumbbig";
        compare(helper.entries(folder), ["a.txt", "iteminfo.json", "thumbnail.jpg"]);
        compare(helper.imageFormat(folder + "/thumbnail.jpg"), "jpeg");
        compare(helper.fileSize(folder + "/thumbnail.jpg"), helper.fileSize(jpeg));
        compare(JSON.parse(helper.readFile(folder + "/iteminfo.json")).thumbnail, "thumbnail/thumbnail.jpg");
        var info = appInfoComponent.createObject(testCase, { path: folder });
        verify(String(info.thumbnail).indexOf("thumbnail.png") < 0, info.thumbnail);
        helper.stopPortal();
    }
}
