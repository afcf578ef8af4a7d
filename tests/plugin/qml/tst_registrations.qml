import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

// The module's registrations in the order of the plug-in's table; each row that exists so far.
TestCase {
    name: "Registrations"

    Item { id: holder }

    // Rows 1 and 3 share the name "Ombrix", rows 13 and 25 the name "Settings".
    property Ombrix typedOmbrix: Ombrix
    property Settings typedSettings: Ombrix.settings

    function test_sharedNames() {
        compare(typeof Ombrix.version, "string");
        compare(typedOmbrix, Ombrix);
        compare(typedSettings, Ombrix.settings);
        compare(Ombrix.typeOf(typedSettings), "Settings");
    }

    // The name's uncreatable registration is shadowed by the singleton: Qt's own reason.
    function test_ombrixNotCreatable() {
        var failed = false;
        try {
            Qt.createQmlObject("import Velmora.Ombrix 1.0\nOmbrix {}\n", holder, "Ombrix.qml");
        } catch (e) {
            failed = true;
            compare(e.qmlErrors.length, 1);
            compare(e.qmlErrors[0].message, "Element is not creatable.");
        }
        verify(failed);
    }

    function test_rows_data() {
        return [
            { tag: "2 OmbrixObject", name: "OmbrixObject", creatable: false },
            { tag: "4 OmbrixError", name: "OmbrixError", creatable: false },
            { tag: "5 AppPlayer", name: "AppPlayer", creatable: false },
            { tag: "6 AppPlayerSettings", name: "AppPlayerSettings", creatable: false },
            { tag: "7 Environment", name: "Environment", creatable: false },
            { tag: "8 Logging", name: "Logging", creatable: false },
            { tag: "9 App", name: "App", creatable: true, className: "App" },
            { tag: "10 AppInfo", name: "AppInfo", creatable: true, className: "AppInfo" },
            { tag: "11 AppInfoList", name: "AppInfoList", creatable: true, className: "AppInfoList" },
            { tag: "12 AppFilter", name: "AppFilter", creatable: false },
            { tag: "14 Network", name: "Network", creatable: false },
            { tag: "15 NetworkProxy", name: "NetworkProxy", creatable: false },
            { tag: "16 NetworkRequest", name: "NetworkRequest", creatable: true, className: "NetworkRequest" },
            { tag: "17 NetworkRequestHeaders", name: "NetworkRequestHeaders", creatable: true,
              className: "NetworkRequestHeaders" },
            { tag: "18 AppPackage", name: "AppPackage", creatable: true, className: "AppPackage" },
            { tag: "19 AppDependency", name: "AppDependency", creatable: false },
            { tag: "20 ItemPackage", name: "ItemPackage", creatable: true, className: "ItemPackage" },
            { tag: "21 UrlInfo", name: "UrlInfo", creatable: true, className: "UrlInfo" },
            { tag: "22 File", name: "File", creatable: true, className: "File" },
            { tag: "23 FileInfo", name: "FileInfo", creatable: true, className: "FileInfo" },
            { tag: "24 FileFolder", name: "FileFolder", creatable: true, className: "FileFolder" },
            // Row 13 registers the name first; the creatable row 25 is the one declarations get.
            { tag: "25 Settings", name: "Settings", creatable: true, className: "Settings" },
            { tag: "26 ExifInfo", name: "ExifInfo", creatable: true, className: "ExifInfo" },
            { tag: "27 StorageInfo", name: "StorageInfo", creatable: true, className: "StorageInfo" },
            { tag: "28 ZipReader", name: "ZipReader", creatable: true, className: "ZipReader" },
            { tag: "29 ZipWriter", name: "ZipWriter", creatable: true, className: "ZipWriter" },
            { tag: "30 ZipFileInfo", name: "ZipFileInfo", creatable: true, className: "ZipFileInfo" },
            { tag: "31 StandardPaths", name: "StandardPaths", creatable: false },
            { tag: "32 Device", name: "Device", creatable: false },
            { tag: "33 ImageObject", name: "ImageObject", creatable: true, className: "ImageObject" },
            { tag: "34 PropertySet", name: "PropertySet", creatable: true, className: "PropertySet" },
            { tag: "35 BinaryData", name: "BinaryData", creatable: true, className: "BinaryData" },
        ];
    }

    function test_rows(data) {
        var source = "import Velmora.Ombrix 1.0\n" + data.name + " {}\n";
        if (data.creatable) {
            var object = Qt.createQmlObject(source, holder, data.name + ".qml");
            verify(object);
            compare(Ombrix.typeOf(object, true), data.className);
            object.destroy();
            return;
        }
        var failed = false;
        try {
            Qt.createQmlObject(source, holder, data.name + ".qml");
        } catch (e) {
            failed = true;
            compare(e.qmlErrors[0].message, "The Velmora type " + data.name + " is not creatable");
        }
        verify(failed);
    }
}
