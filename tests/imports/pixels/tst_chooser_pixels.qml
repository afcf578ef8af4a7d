import QtQuick 2.3
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Dialogs 1.0

// Rendered under Xvfb with OpenGL, at a display scale factor of 2: the cells, the folder icons and
// the highlight.
TestCase {
    id: testCase
    name: "ChooserPixels"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true

    property string pictures: testEnv.tempPath + "/pictures"

    Component {
        id: chooserComponent

        // No file matches: the parent-folder entry is current, the sub-folder beside it.
        ImageChooserDialog { filter: "*.none" }
    }

    function initTestCase() {
        Ombrix.displayScaleFactor = 2;
        verify(Ombrix.fileFolder(testEnv.tempPath).makePath(pictures + "/x"));
        verify(Ombrix.fileFolder(testEnv.configPath).writeTextFile("user-dirs.dirs",
                                                                   'XDG_PICTURES_DIR="' + pictures + '"\n'));
    }

    function test_cells() {
        var dialog = createTemporaryObject(chooserComponent, testCase);
        dialog.open();
        var view = findChild(dialog.contentItem, "imagesView");
        compare(dialog._entries, ["~", "~x"]);
        compare(view.currentIndex, 0);
        compare(view.cellWidth, 260);
        fuzzyCompare(view.cellHeight, 291.2, 1e-9);
        var up = view.itemAtIndex(0);
        var sub = view.itemAtIndex(1);
        compare(up.width, 260);
        fuzzyCompare(up.height, 291.2, 1e-9);
        var content = dialog.contentItem;
        // The dialog has a window of its own: grab it only once it has drawn a frame.
        waitForRendering(content, 5000);
        var upAt = up.mapToItem(content, 0, 0);
        var subAt = sub.mapToItem(content, 0, 0);
        fuzzyCompare(subAt.x - upAt.x, 260, 1e-6);
        var image;
        // The icons fill a 246-pixel square 7 pixels inside the cell; their centres are drawn.
        tryVerify(function() {
            image = grabImage(content);
            return image.blue(upAt.x + 130, upAt.y + 130) > 180 && image.red(upAt.x + 130, upAt.y + 130) < 100;
        }, 5000, "parent-folder icon");
        var r = image.red(subAt.x + 130, subAt.y + 130);
        var g = image.green(subAt.x + 130, subAt.y + 130);
        var b = image.blue(subAt.x + 130, subAt.y + 130);
        verify(r > 200 && g > 150 && b < 120, "sub-folder icon " + [r, g, b]);
        // The highlight shows in the current cell's margin, not in the other's.
        compare([image.red(upAt.x + 2, upAt.y + 2), image.green(upAt.x + 2, upAt.y + 2), image.blue(upAt.x + 2, upAt.y + 2)],
                [176, 196, 222]);
        verify(image.red(subAt.x + 2, subAt.y + 2) !== 176 || image.blue(subAt.x + 2, subAt.y + 2) !== 222);
    }
}
