import QtQuick 2.15
import QtQuick.Window 2.15
import Velmora.Ombrix 1.0

// A tour of the singleton: one member of each service, both folders and every factory.
// It prints what it finds and quits; `qml main.qml` runs it (the window stays hidden).
Window {
    Component.onCompleted: {
        console.log("settings file:", Ombrix.settings.path);
        console.log("HOME from the environment:", Ombrix.environment.value("HOME"));
        console.log("online:", Ombrix.network.isOnline, "proxy type:", Ombrix.network.proxy.type);
        console.log("position sources:", Ombrix.device.availablePositionSources.length);
        console.log("temporary location:", Ombrix.standardPaths.writableLocation(StandardPaths.TempLocation));
        console.log("logging enabled:", Ombrix.logging.enabled);
        console.log("player:", Ombrix.player);

        console.log("home folder:", Ombrix.userHomeFolder.path);
        var temp = Ombrix.temporaryFolder;
        console.log("temporary folder:", temp.path);

        var file = Ombrix.file("$TEMP/ombrix-tour.txt");
        console.log("file:", file.path, "exists:", file.exists);
        console.log("folder:", Ombrix.fileFolder("~").path);
        console.log("file info:", Ombrix.fileInfo("$TEMP").fileName);

        var url = Ombrix.urlInfo("https://example.org/search?q=qml&page=2#top");
        url.queryParameters = { "q": "ombrix", "page": 3 };
        console.log("url:", url.url, "host:", url.host, "query:", url.query);

        var bytes = Ombrix.binaryData("Ombrix");
        bytes.setDataAt(0, 111);
        console.log("bytes:", bytes.size, bytes.stringData());

        var storage = Qt.createQmlObject("import Velmora.Ombrix 1.0; StorageInfo {}", this, "storage");
        console.log("root volume:", storage.fileSystemType, storage.bytesTotal > 0);
    }

    // Quits once loading has finished, also after a script error in the tour.
    Timer { running: true; interval: 0; onTriggered: Qt.quit() }
}
