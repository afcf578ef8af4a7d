import QtQuick 2.3
import QtQuick.Dialogs 1.2
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Dialogs 1.0

TestCase {
    id: testCase
    name: "ImageChooserDialog"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true
    width: 300
    height: 200

    property string pictures: testEnv.tempPath + "/pictures"

    Component {
        id: chooserComponent

        ImageChooserDialog {}
    }

    Component {
        id: holderComponent

        Item {
            property alias dialog: dialog
            width: 200
            height: 100
            ImageChooserDialog { id: dialog; parent: holder }
            id: holder
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function setPicturesFolder(path) {
        verify(Ombrix.fileFolder(testEnv.configPath).writeTextFile("user-dirs.dirs", 'XDG_PICTURES_DIR="' + path + '"\n'));
        compare(Ombrix.standardPaths.writableLocation(StandardPaths.PicturesLocation), path);
    }

    // pictures/: a.jpg, b.PNG, "~c.jpg", notes.txt, x/ (holding in-x.png), empty/
    function initTestCase() {
        var folder = Ombrix.fileFolder(testEnv.tempPath);
        verify(folder.makePath(pictures + "/x"));
        verify(folder.makePath(pictures + "/empty"));
        var files = ["a.jpg", "b.PNG", "~c.jpg", "notes.txt", "x/in-x.png"];
        for (var i = 0; i < files.length; i++)
            verify(Ombrix.fileFolder(pictures).writeTextFile(files[i], "not an image"));
        setPicturesFolder(pictures);
    }

    function grid(dialog) {
        return findChild(dialog.contentItem, "imagesView");
    }

    function openChooser(properties) {
        var dialog = createTemporaryObject(chooserComponent, testCase, properties || {});
        dialog.open();
        waitForRendering(grid(dialog));
        return dialog;
    }

    function doubleClick(dialog, index) {
        var view = grid(dialog);
        view.currentIndex = index;
        view.positionViewAtIndex(index, GridView.Contain);
        waitForRendering(view);
        mouseDoubleClickSequence(view.currentItem);
    }

    function okOffered(dialog) {
        return (dialog.standardButtons & StandardButton.Ok) !== 0;
    }

    function test_defaults() {
        var dialog = createTemporaryObject(chooserComponent, testCase);
        compare(dialog.visible, false);
        compare(dialog.title, "Images");
        compare(dialog.showFolders, true);
        compare(dialog.filter, ["*.jpg", "*.png"]);
        compare(dialog.sizeRatio, 0.9);
        compare(dialog.fullScreen, false);
        compare(dialog.width, 600);
        compare(dialog.height, 400);
        var held = createTemporaryObject(holderComponent, testCase);
        compare(held.dialog.width, 180);
        compare(held.dialog.height, 90);
    }

    function test_model() {
        var dialog = openChooser();
        compare(dialog._entries, ["a.jpg", "b.PNG", "~c.jpg", "~", "~empty", "~x"]);
        compare(grid(dialog).count, 6);
        compare(grid(dialog).currentIndex, 0);
        verify(okOffered(dialog));
        compare(dialog.imagePath, pictures + "/a.jpg");
        compare(dialog.imageUrl, Qt.resolvedUrl("file://" + pictures + "/a.jpg"));
    }

    // A file whose name begins with "~" is a file: it is selected and accepted as one.
    function test_tildeFile() {
        var dialog = openChooser();
        var accepted = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "accepted" });
        var view = grid(dialog);
        view.currentIndex = 2;
        compare(view.currentItem.isSubFolder, false);
        compare(view.currentItem.subFolderName, "");
        verify(okOffered(dialog));
        compare(dialog.imagePath, pictures + "/~c.jpg");
        view.currentIndex = 4;
        compare(view.currentItem.isSubFolder, true);
        compare(view.currentItem.subFolderName, "empty");
        doubleClick(dialog, 2);
        compare(accepted.count, 1);
        compare(dialog.visible, false);
        compare(dialog.imagePath, pictures + "/~c.jpg");
    }

    function test_folderEntryKeepsSelection() {
        var dialog = openChooser();
        grid(dialog).currentIndex = 1;
        compare(dialog.imagePath, pictures + "/b.PNG");
        grid(dialog).currentIndex = 3;
        verify(!okOffered(dialog));
        compare(dialog.imagePath, pictures + "/b.PNG");
        compare(dialog.imageUrl, Qt.resolvedUrl("file://" + pictures + "/b.PNG"));
    }

    function test_navigation() {
        var dialog = openChooser();
        doubleClick(dialog, 5);
        compare(dialog._entries, ["in-x.png", "~"]);
        compare(dialog.imagePath, pictures + "/x/in-x.png");
        verify(okOffered(dialog));
        doubleClick(dialog, 1);
        compare(dialog._entries, ["a.jpg", "b.PNG", "~c.jpg", "~", "~empty", "~x"]);
        compare(dialog.imagePath, pictures + "/a.jpg");
        doubleClick(dialog, 4);
        compare(dialog._entries, ["~"]);
        verify(!okOffered(dialog));
        compare(dialog.imagePath, pictures + "/a.jpg");
        // Hiding and showing keeps the folder and rebuilds the list.
        dialog.close();
        dialog.open();
        compare(dialog._entries, ["~"]);
    }

    // Going up from a folder whose only entry is "~" leaves the index at 0: the first file of the
    // new folder is still selected, not the earlier folder's.
    function test_selectionAfterSameIndex() {
        var dialog = openChooser();
        doubleClick(dialog, 5);
        compare(dialog.imagePath, pictures + "/x/in-x.png");
        doubleClick(dialog, 1);
        doubleClick(dialog, 4);
        compare(grid(dialog).currentIndex, 0);
        dialog.imagePath = "stale";
        doubleClick(dialog, 0);
        compare(grid(dialog).currentIndex, 0);
        compare(dialog._entries.length, 6);
        verify(okOffered(dialog));
        compare(dialog.imagePath, pictures + "/a.jpg");
    }

    function test_withoutFolders() {
        var dialog = openChooser();
        doubleClick(dialog, 4);
        dialog.close();
        dialog.showFolders = false;
        dialog.open();
        compare(dialog._entries, []);
        compare(grid(dialog).count, 0);
        verify(!okOffered(dialog));
        compare(dialog.imagePath, pictures + "/a.jpg");
    }

    function test_filter() {
        var dialog = openChooser({ filter: "*.txt", showFolders: false });
        compare(dialog._entries, ["notes.txt"]);
        compare(dialog.imagePath, pictures + "/notes.txt");
    }

    function test_cdUpAtRoot() {
        setPicturesFolder("/");
        var dialog = openChooser({ filter: "*.no-such-extension" });
        setPicturesFolder(pictures);
        var before = dialog._entries;
        compare(before[0], "~");
        doubleClick(dialog, 0);
        compare(dialog._entries, before);
        verify(!okOffered(dialog));
    }

    function cellParts(cell) {
        var parts = {};
        for (var i = 0; i < cell.children.length; i++) {
            var child = cell.children[i];
            if (child.textFormat !== undefined)
                parts.text = child;
            else if (child.children.length > 0)
                parts.image = child.children[0];
        }
        return parts;
    }

    // A name that looks like markup is shown as written, and a large image is kept at the cell's
    // size, not at its own.
    function test_hostileFiles() {
        var folder = testEnv.tempPath + "/hostile";
        verify(Ombrix.fileFolder(testEnv.tempPath).makePath(folder));
        var big = createTemporaryQmlObject("import Velmora.Ombrix 1.0\nImageObject {}", testCase);
        big.clear(3000, 2000);
        big.fill("red");
        verify(big.save(folder + "/big.png"));
        verify(Ombrix.fileFolder(folder).writeTextFile("<a href=x>link.jpg", "not an image"));
        setPicturesFolder(folder);
        var dialog = openChooser({ showFolders: false });
        setPicturesFolder(pictures);
        compare(dialog._entries, ["<a href=x>link.jpg", "big.png"]);
        var view = grid(dialog);
        var name = cellParts(view.currentItem).text;
        compare(name.text, "<a href=x>link.jpg");
        compare(name.textFormat, Text.PlainText);
        view.currentIndex = 1;
        var image = cellParts(view.currentItem).image;
        tryCompare(image, "status", Image.Ready);
        verify(image.implicitHeight > 0 && image.implicitHeight <= Math.ceil(view.cellWidth)
               && image.implicitWidth < 3000 / 4, "decoded " + image.implicitWidth + "x" + image.implicitHeight);
    }

    function test_scaledCells() {
        Ombrix.displayScaleFactor = 2;
        var view = grid(createTemporaryObject(chooserComponent, testCase));
        compare(view.cellWidth, 260);
        fuzzyCompare(view.cellHeight, 291.2, 1e-9);
        Ombrix.displayScaleFactor = 1;
        compare(view.cellWidth, 130);
    }
}
