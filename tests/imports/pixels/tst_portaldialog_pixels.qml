import QtQuick 2.4
import QtQuick.Window 2.2
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Portal 1.0

// The dialog rendered under Xvfb with OpenGL (1280 x 1024): sizes, banner, icons, buttons, the
// message and the Portals page, by their pixels.
TestCase {
    id: testCase
    name: "PortalDialogPixels"
    when: windowShown
    visible: true

    Component { id: portalComponent; Portal {} }
    Component { id: dialogComponent; PortalDialog {} }

    function cleanup() {
        Ombrix.displayScaleFactor = 1;
    }

    function openDialog(properties) {
        var values = { portal: createTemporaryObject(portalComponent, testCase) };
        for (var name in properties)
            values[name] = properties[name];
        var dialog = createTemporaryObject(dialogComponent, testCase, values);
        dialog.open();
        waitForRendering(dialog.contentItem, 5000);
        return dialog;
    }

    function child(dialog, name) {
        return findChild(dialog.contentItem, name);
    }

    function rgb(image, x, y) {
        return [image.red(x, y), image.green(x, y), image.blue(x, y)];
    }

    // Whether a pixel of exactly `colour` lies inside the item's rectangle.
    function hasColour(image, content, item, colour) {
        var at = item.mapToItem(content, 0, 0);
        for (var y = Math.ceil(at.y); y < at.y + item.height - 1; y++) {
            for (var x = Math.ceil(at.x); x < at.x + item.width - 1; x++) {
                if (image.red(x, y) === colour[0] && image.green(x, y) === colour[1] && image.blue(x, y) === colour[2])
                    return true;
            }
        }
        return false;
    }

    function grab(dialog) {
        var image;
        tryVerify(function() {
            image = grabImage(dialog.contentItem);
            return image.width > 0 && image.red(2, 2) === 0x00 && image.blue(2, 2) === 0xC1;
        }, 5000, "banner drawn");
        return image;
    }

    function test_size_data() {
        return [
            { tag: "scale 1", dsf: 1, width: 400, height: 400 },
            // The width follows the scale, the height the screen.
            { tag: "scale 3", dsf: 3, width: 1200, height: 0.95 * 1024 },
        ];
    }

    function test_size(data) {
        Ombrix.displayScaleFactor = data.dsf;
        var dialog = openDialog({});
        var content = dialog.contentItem;
        compare(content.Screen.desktopAvailableWidth, 1280);
        compare(content.width, data.width);
        fuzzyCompare(content.height, data.height, 1);
        var image = grab(dialog);
        compare(image.width, Math.round(data.width));
    }

    function test_banner() {
        Ombrix.displayScaleFactor = 1;
        var dialog = openDialog({});
        var image = grab(dialog);
        var banner = child(dialog, "banner");
        compare(rgb(image, 2, 2), [0x00, 0x79, 0xC1]);
        compare(rgb(image, banner.width - 3, banner.height - 2), [0x00, 0x79, 0xC1]);
        verify(hasColour(image, dialog.contentItem, child(dialog, "titleText"), [255, 255, 255]));
        // The icon's yellow body shows only while certificate errors are ignored.
        var yellow = [255, 204, 0];
        verify(!hasColour(image, dialog.contentItem, banner, yellow));
        dialog.portal.ignoreSslErrors = true;
        var icon = child(dialog, "unlockIcon");
        tryVerify(function() {
            image = grabImage(dialog.contentItem);
            return hasColour(image, dialog.contentItem, icon, yellow);
        }, 5000, "unlock icon");
        dialog.portal.ignoreSslErrors = false;
        tryVerify(function() {
            image = grabImage(dialog.contentItem);
            return !hasColour(image, dialog.contentItem, banner, yellow);
        }, 5000, "unlock icon hidden");
    }

    function test_buttons_data() {
        return [
            { tag: "disabled", user: "", accept: [128, 128, 128], reject: [105, 105, 105] },
            { tag: "enabled", user: "alice", accept: [255, 255, 255], reject: [105, 105, 105] },
        ];
    }

    function test_buttons(data) {
        var dialog = openDialog({});
        dialog.username = data.user;
        dialog.password = data.user;
        var accept = child(dialog, "acceptButton");
        var reject = child(dialog, "rejectButton");
        compare(accept.enabled, data.user !== "");
        var image;
        tryVerify(function() {
            image = grabImage(dialog.contentItem);
            return hasColour(image, dialog.contentItem, accept, data.accept);
        }, 5000, "accept label");
        var a = accept.mapToItem(dialog.contentItem, 3, accept.height / 2);
        compare(rgb(image, a.x, a.y), [0xe9, 0x8d, 0x32]);
        var r = reject.mapToItem(dialog.contentItem, 3, reject.height / 2);
        compare(rgb(image, r.x, r.y), [211, 211, 211]);
        verify(hasColour(image, dialog.contentItem, reject, data.reject));
    }

    // The red message sits under the fields.
    function test_message() {
        var dialog = openDialog({});
        var message = child(dialog, "messageText");
        dialog.portal.error({ message: "Refused", details: "Try again" });
        compare(dialog.message, "Refused\nTry again");
        verify(message.y > child(dialog, "passwordField").y + child(dialog, "passwordField").height);
        var image;
        tryVerify(function() {
            image = grabImage(dialog.contentItem);
            return hasColour(image, dialog.contentItem, message, [255, 0, 0]);
        }, 5000, "red message");
    }

    function test_portalsPage() {
        var dialog = openDialog({});
        child(dialog, "configButton").clicked();
        tryVerify(function() { return child(dialog, "portalsListView") !== null && !child(dialog, "stackView").busy; }, 5000);
        var view = child(dialog, "portalsListView");
        tryVerify(function() { return view.itemAtIndex(0) !== null; }, 5000);
        var entry = view.itemAtIndex(0);
        verify(!findChild(entry, "trashButton").visible);
        verify(!findChild(entry, "entryAddress").visible);
        var image;
        var at = entry.mapToItem(dialog.contentItem, entry.width - 3, entry.height / 2);
        tryVerify(function() {
            image = grabImage(dialog.contentItem);
            return image.red(at.x, at.y) === 169 && image.green(at.x, at.y) === 169 && image.blue(at.x, at.y) === 169;
        }, 5000, "highlight " + (image ? rgb(image, at.x, at.y) : ""));
        compare(rgb(image, 2, 2), [0x00, 0x79, 0xC1]);
        verify(hasColour(image, dialog.contentItem, child(dialog, "portalsTitle"), [255, 255, 255]));
    }
}
