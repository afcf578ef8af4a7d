import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "Services"

    UrlInfo { id: urlInfo; url: "http://example.org/a?x=1" }
    SignalSpy { id: urlSpy; target: urlInfo; signalName: "urlChanged" }
    StorageInfo { id: storage }
    StorageInfo { id: rootStorage }
    SignalSpy { id: pathSpy; target: storage; signalName: "pathChanged" }
    property url fileUrl
    property url folderUrl
    SignalSpy { id: homeSpy; target: Ombrix; signalName: "userHomePathChanged" }

    function test_children() {
        verify(Ombrix.settings);
        compare(Ombrix.settings, Ombrix.settings);
        compare(Ombrix.environment, Ombrix.environment);
        compare(Ombrix.device, Ombrix.device);
        compare(Ombrix.standardPaths, Ombrix.standardPaths);
        compare(Ombrix.network, Ombrix.network);
        verify(Ombrix.environment && Ombrix.device && Ombrix.standardPaths);
        verify(Ombrix.logging);
        compare(Ombrix.logging, Ombrix.logging);
    }

    function test_folders() {
        var first = Ombrix.userHomeFolder;
        var second = Ombrix.userHomeFolder;
        verify(first !== second);
        compare(first.path, second.path);
        compare(first.path, Ombrix.userHomePath);

        var home = Ombrix.userHomePath;
        homeSpy.clear();
        Ombrix.userHomePath = testEnv.tempPath;
        compare(homeSpy.count, 1);
        compare(Ombrix.userHomeFolder.path, testEnv.tempPath);
        Ombrix.userHomePath = home;

        compare(Ombrix.temporaryFolder.path, testEnv.tempPath);
        verify(Ombrix.temporaryFolder !== Ombrix.temporaryFolder);
    }

    function test_factories() {
        var name = testEnv.tempPath + "/factory.txt";
        var file = Ombrix.file("$TEMP/factory.txt");
        compare(file.path, name);
        verify(Ombrix.file("$TEMP/factory.txt") !== file);
        // url-typed arguments take the URL overloads.
        fileUrl = "file://" + name;
        folderUrl = "file://" + testEnv.tempPath;
        compare(Ombrix.file(fileUrl).path, name);
        compare(Ombrix.fileFolder("$TEMP").path, testEnv.tempPath);
        compare(Ombrix.fileFolder(folderUrl).path, testEnv.tempPath);
        compare(Ombrix.fileInfo("$TEMP/factory.txt").filePath, name);
        compare(Ombrix.fileInfo(fileUrl).filePath, name);
        compare(Ombrix.typeOf(Ombrix.binaryData("x")), "BinaryData");
        compare(Ombrix.typeOf(Ombrix.urlInfo("http://h/")), "UrlInfo");
    }

    // On a system whose root is not a mount point, nothing describes "/".
    function requireMountedRoot() {
        if (!rootStorage.isValid || rootStorage.path !== "/")
            skip("No mounted volume holds \"/\" (the root is not a mount point)");
    }

    function test_storageFolder() {
        requireMountedRoot();
        compare(storage.folder.path, storage.path);
        compare(storage.folder, storage.folder);
    }

    function test_network() {
        var network = Ombrix.network;
        verify(network);
        compare(network.proxy, network.proxy);
        compare(typeof network.isOnline, "boolean");
        compare(typeof network.proxy.type, "number");
        verify(network.interfaces.length > 0);
        var sawIpv6 = false;
        for (var i = 0; i < network.interfaces.length; ++i) {
            var entries = network.interfaces[i].addressEntries;
            for (var j = 0; j < entries.length; ++j) {
                if (entries[j].ip.protocol === Network.ProtocolIPv6) {
                    sawIpv6 = true;
                    compare(entries[j].broadcast, undefined);
                }
            }
        }
        if (!sawIpv6)
            skip("no IPv6 address here");
    }

    function test_player() {
        compare(Ombrix.player, null);
    }

    function test_urlInfoFactory() {
        var info = Ombrix.urlInfo("http://u:p@h.example:81/p%20q?a=1&b=2#f");
        compare(info.host, "h.example");
        compare(info.port, 81);
        compare(info.path, "/p q");
        compare(info.queryParameters, { "a": "1", "b": "2" });
        verify(info !== Ombrix.urlInfo("http://h.example/"));
    }

    function test_urlInfoElement() {
        urlSpy.clear();
        urlInfo.queryPairDelimiter = ";";
        urlInfo.queryParameters = { "b": 2, "a": 1 };
        compare(urlInfo.query, "a=1;b=2");
        compare(urlInfo.url.toString(), "http://example.org/a?a=1;b=2");
        compare(urlSpy.count, 2);
        urlInfo.path = "/%41";
        compare(urlInfo.path, "/%41");
        urlInfo.fragment = "%41";
        compare(urlInfo.fragment, "A");
        ignoreWarning("void UrlInfo::setQueryValueDelimiter(const QString &) Invalid delimiter: \";\"");
        urlInfo.queryValueDelimiter = ";";
        compare(urlInfo.queryValueDelimiter, "=");
        compare(urlSpy.count, 4);
    }

    function test_storageElement() {
        requireMountedRoot();
        compare(storage.path, "/");
        verify(storage.isValid);
        verify(storage.bytesTotal > 0);
        pathSpy.clear();
        storage.path = "/usr";
        storage.path = "/usr";
        compare(pathSpy.count, storage.path === "/usr" ? 1 : 2);
        var volumes = storage.mountedVolumes;
        verify(volumes.length > 0);
        var first = storage.mountedVolumes[0];
        var again = storage.mountedVolumes[0];
        verify(first !== again);
        compare(first.path, again.path);
    }
}
