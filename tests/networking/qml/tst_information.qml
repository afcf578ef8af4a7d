import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix.Networking 1.0

// Addresses, interfaces, configurations, host look-up and the special addresses.
TestCase {
    id: testCase
    name: "Information"

    Component { id: addressComponent; NetworkAddress {} }
    Component { id: hostComponent; NetworkHost {} }
    Component { id: spyComponent; SignalSpy {} }
    QtObject { id: plainObject }

    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName });
    }

    function test_address() {
        var address = createTemporaryObject(addressComponent, testCase);
        verify(address.isNull);
        compare(address.protocol, NetworkAddress.ProtocolUnknown);
        compare(address.address, "");
        var changes = spyOn(address, "addressChanged");

        address.address = "";
        compare(changes.count, 0);
        address.address = "192.168.1.7";
        compare(changes.count, 1);
        compare(address.protocol, NetworkAddress.ProtocolIPv4);
        verify(!address.isNull);
        address.address = "192.168.1.7";
        compare(changes.count, 1);

        address.address = "no address";
        compare(changes.count, 2);
        verify(address.isNull);
        compare(address.address, "");

        address.address = "fe80::1";
        compare(address.protocol, NetworkAddress.ProtocolIPv6);
        address.scopeId = "lo";
        compare(address.scopeId, "lo");
        compare(changes.count, 4);
        address.scopeId = "lo";
        compare(changes.count, 4);

        address.address = "127.0.0.1";
        verify(address.isLoopback);
        address.address = "239.255.43.21";
        verify(address.isMulticast);

        // clear() resets to the null address.
        address.clear();
        compare(changes.count, 7);
        verify(address.isNull);
    }

    function test_subnet() {
        var address = createTemporaryObject(addressComponent, testCase, { address: "192.168.1.7" });
        var subnet = createTemporaryObject(addressComponent, testCase, { address: "192.168.1.0" });
        verify(!address.isInSubnet(null, 24));
        verify(address.isInSubnet(subnet, 24));
        verify(!address.isInSubnet(subnet, 30));
        verify(!address.isInSubnet(createTemporaryObject(addressComponent, testCase), 0));
    }

    function test_specialTexts() {
        compare(Networking.nullAddress, "");
        compare(Networking.broadcastAddress, "255.255.255.255");
        compare(Networking.localHostAddress, "127.0.0.1");
        compare(Networking.localHostIPv6Address, "::1");
        compare(Networking.anyAddress, "0.0.0.0");
        compare(Networking.anyIPv4Address, Networking.anyAddress);
        compare(Networking.anyIPv6Address, "::");
    }

    function test_isSpecialAddress_data() {
        var signature = "static QHostAddress AbstractSocket::toHostAddress(const QJSValue &) ";
        return [
            { tag: "IPv4 loopback", value: "127.0.0.1", special: true },
            { tag: "IPv6 loopback", value: "::1", special: true },
            { tag: "broadcast", value: "255.255.255.255", special: true },
            { tag: "IPv4 any", value: "0.0.0.0", special: true },
            { tag: "IPv6 any", value: "::", special: true },
            { tag: "empty string", value: "", special: true },
            { tag: "text that is no address", value: "localhost", special: true },
            { tag: "null", value: null, special: true },
            { tag: "private address", value: "192.168.1.1", special: false },
            { tag: "number", value: 42, special: true, warning: signature + "Not a storing or QObject: QVariant(int, 42)" },
            { tag: "address object", object: "10.0.0.1", special: false },
            { tag: "loopback object", object: "127.0.0.1", special: true },
            { tag: "other object", value: plainObject, special: true, warningStart: signature + "Not an NetworkAddress: " },
        ];
    }

    function test_isSpecialAddress(data) {
        var value = data.object !== undefined
                ? createTemporaryObject(addressComponent, testCase, { address: data.object }) : data.value;
        log.clear();
        compare(Networking.isSpecialAddress(value), data.special);
        if (data.warning)
            compare(log.count(1, data.warning), 1, log.texts().join("\n"));
        if (data.warningStart)
            verify(log.texts().length === 1 && log.texts()[0].startsWith(data.warningStart), log.texts().join("\n"));
        if (!data.warning && !data.warningStart)
            compare(log.texts().length, 0, log.texts().join("\n"));
    }

    function test_interfaces() {
        var interfaces = Networking.interfaces;
        var lo = null;
        for (var i = 0; i < interfaces.length; ++i) {
            if (interfaces[i].isLoopback)
                lo = i;
        }
        verify(lo !== null);
        // A new object for every element read.
        verify(Networking.interfaces[lo] !== Networking.interfaces[lo]);
        var loopback = interfaces[lo];
        verify(loopback.valid);
        compare(loopback.name, "lo");
        var texts = [];
        for (var j = 0; j < loopback.addresses.length; ++j)
            texts.push(loopback.addresses[j].address);
        verify(texts.indexOf("127.0.0.1") >= 0, texts.join(" "));
        verify(loopback.addresses[0] !== loopback.addresses[0]);

        var all = [];
        for (var k = 0; k < Networking.addresses.length; ++k)
            all.push(Networking.addresses[k].address);
        verify(all.indexOf("127.0.0.1") >= 0, all.join(" "));
        compare(typeof Networking.hostName, "string");
        verify(Networking.hostName.length > 0);
        compare(typeof Networking.domainName, "string");
    }

    function test_configurations() {
        compare(typeof Networking.isOnline, "boolean");
        var configurations = Networking.configurations;
        for (var i = 0; i < configurations.length; ++i) {
            compare(typeof configurations[i].name, "string");
            compare(typeof configurations[i].bearerTypeName, "string");
            verify(configurations[i].state >= NetworkConfiguration.StateUndefined);
        }
        var active = Networking.activeConfiguration;
        verify(active);
        verify(active !== Networking.activeConfiguration);
        compare(typeof active.valid, "boolean");
    }

    function test_hostLookup() {
        var host = createTemporaryObject(hostComponent, testCase);
        verify(host.autoLookup);
        var names = spyOn(host, "hostNameChanged");
        var addresses = spyOn(host, "addressesChanged");
        host.hostName = "localhost";
        // At once: the new name without addresses.
        compare(names.count, 1);
        compare(addresses.count, 1);
        compare(host.addresses.length, 0);
        tryCompare(addresses, "count", 2);
        verify(host.addresses.length > 0);
        verify(host.addresses[0].isLoopback);
        verify(host.addresses[0] !== host.addresses[0]);
        compare(names.count, 1);
        host.hostName = "localhost";
        compare(names.count, 1);
    }

    function test_lookupOnRequest() {
        var host = createTemporaryObject(hostComponent, testCase, { autoLookup: false });
        var names = spyOn(host, "hostNameChanged");
        var addresses = spyOn(host, "addressesChanged");
        host.lookup("");
        host.hostName = "localhost";
        compare(addresses.count, 1);
        wait(200);
        compare(addresses.count, 1);
        host.lookup();
        tryCompare(addresses, "count", 2);
        verify(host.addresses.length > 0);

        // Another name: the record changes only when the result arrives. An address is looked up
        // backwards, so the name that comes is the machine's name for it.
        host.lookup("127.0.0.2");
        compare(host.hostName, "localhost");
        tryCompare(addresses, "count", 3);
        compare(host.addresses.length, 1);
        compare(host.addresses[0].address, "127.0.0.2");
        compare(names.count, host.hostName === "localhost" ? 1 : 2);
    }

    // The look-up started last wins, whichever result comes first.
    function test_latestLookupWins() {
        var host = createTemporaryObject(hostComponent, testCase);
        host.hostName = "localhost";
        host.hostName = "127.0.0.2";
        var addresses = spyOn(host, "addressesChanged");
        tryCompare(addresses, "count", 1);
        wait(300);
        compare(addresses.count, 1);
        compare(host.addresses.length, 1);
        compare(host.addresses[0].address, "127.0.0.2");

        host.lookup("localhost");
        host.lookup("127.0.0.3");
        tryCompare(addresses, "count", 2);
        wait(300);
        compare(addresses.count, 2);
        compare(host.addresses[0].address, "127.0.0.3");
    }
}
