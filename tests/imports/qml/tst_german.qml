import QtQuick 2.3
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Dialogs 1.0

// Run with LANGUAGE=de_DE: the dialogs take their texts from the German catalogue.
TestCase {
    id: testCase
    name: "German"
    when: windowShown

    ImageChooserDialog { id: chooser }
    ImageCaptureDialog { id: capture }

    function test_texts() {
        compare(chooser.title, "Bilder");
        compare(capture.title, "Erfassen");
        var balance = findChild(capture.contentItem, "whiteBalanceChooser");
        compare(findChild(balance, "summaryText").text, "Automatisch");
        compare(findChild(capture.contentItem, "flashChooser").label, "Blitz");
    }
}
