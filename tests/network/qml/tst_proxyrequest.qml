import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "ProxyRequest"

    NetworkRequest { id: request }

    function test_requestThroughProxy() {
        verify(proxyPort > 0);
        proxyPeer.startCapture();
        var proxy = Ombrix.network.proxy;
        compare(proxy.type, NetworkProxy.HttpProxy);

        request.open("GET", "http://origin.invalid/x");
        request.send();
        tryCompare(request, "readyState", NetworkRequest.DONE, 15000);
        compare(request.status, 200);
        compare(request.responseText, "through the proxy");

        var lines = proxyPeer.requests();
        compare(lines.length, 2);
        compare(lines[0], "GET http://origin.invalid/x HTTP/1.1\t");
        compare(lines[1], "GET http://origin.invalid/x HTTP/1.1\tBasic " + Qt.btoa("u@ser:p:ss%"));

        verify(proxyPeer.logged("void NetworkProxy::setSystemProxy()"));
        var secrets = ["u@ser", "p:ss%", "u%40ser", "p%3Ass%25", Qt.btoa("u@ser:p:ss%")];
        for (var i = 0; i < secrets.length; ++i)
            verify(!proxyPeer.logged(secrets[i]), secrets[i]);
    }
}
