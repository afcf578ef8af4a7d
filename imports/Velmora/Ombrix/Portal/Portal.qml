import QtQuick 2.4
import Velmora.Ombrix 1.0
import "defaults.js" as Defaults
import "redaction.js" as Redaction

// One content portal and the user's token-based sign-in on it.
Item {
    id: _portal

    property string name: "Velmora Online"
    property url portalUrl: Defaults.portalUrl
    property url tokenServicesUrl
    property url owningSystemUrl: portalUrl
    readonly property url restUrl: owningSystemUrl + "/sharing/rest"
    property string username: ""
    property string password: ""
    property string token: ""
    property bool ssl: false
    property bool ignoreSslErrors: false
    property date expires
    // Set from the token's change handler, not bound: a handler of its change that signs out
    // would otherwise meet a binding loop and leave it true.
    readonly property alias signedIn: _portal._signedIn
    property int expiryMode: expiryModeSignOut
    property bool isPortal: false
    readonly property int expiryModeSignal: 0
    readonly property int expiryModeSignOut: 1
    readonly property int expiryModeSignIn: 2
    property var info
    property var user
    property url userThumbnailUrl: user && typeof user.thumbnail === "string" && user.thumbnail !== ""
                                   ? restUrl + "/community/users/" + encodeURIComponent(username) + "/info/"
                                     + encodeURIComponent(user.thumbnail) + "?token=" + encodeURIComponent(token)
                                   : ""

    // Set once the document is complete: the address handler must not run while it is built.
    property bool _completed: false
    // The expiry time in milliseconds the timer counts towards, and whether the token came expired.
    property double _deadline: NaN
    property bool _expiredOnArrival: false
    // The sign-in under way: signOut() and a new address end it, and its late replies are dropped.
    property int _attempt: 0
    property bool _signedIn: false

    signal expired()
    signal error(var error)

    function signIn(user, pass) {
        username = user;
        password = pass;
        _signIn();
    }

    function signOut() {
        _attempt++;
        infoRequest.abort();
        generateToken.abort();
        token = "";
        user = null;
    }

    function authorizedUrl(url) {
    }

    function _busy(request) {
        return request.readyState === NetworkRequest.ReadyStateSending
                || request.readyState === NetworkRequest.ReadyStateProcessing;
    }

    // The user name and password are taken here, once, for the address of this attempt.
    function _signIn() {
        if (_busy(infoRequest) || _busy(generateToken)) {
            error({ message: "A sign-in is under way", details: "" });
            return;
        }
        var attempt = ++_attempt;
        if (tokenServicesUrl.toString() !== "") {
            generateToken.generateToken(attempt, username, password);
        } else {
            infoRequest._attempt = attempt;
            infoRequest._username = username;
            infoRequest._password = password;
            infoRequest.url = portalUrl + "/sharing/rest/info?f=json";
            infoRequest.send();
        }
    }

    function _sameHost(address, other) {
        var host = Ombrix.urlInfo(address).host;
        return host !== "" && host.toLowerCase() === Ombrix.urlInfo(other).host.toLowerCase();
    }

    // The password goes only to an https token service on the portal's own host.
    function _isSafeTokenService(address) {
        return Ombrix.urlInfo(address).scheme === "https" && _sameHost(address, portalUrl);
    }

    // The REST base steers where the token goes: the portal's host, and no step down from https.
    function _isSafeOwningSystem(address) {
        return _sameHost(address, portalUrl)
                && !(Ombrix.urlInfo(portalUrl).scheme === "https" && Ombrix.urlInfo(address).scheme !== "https");
    }

    function _armTimer() {
        timer.stop();
        _deadline = expires.getTime();
        _expiredOnArrival = false;
        if (isNaN(_deadline))
            return;
        var interval = _deadline - Date.now() - 5000;
        _expiredOnArrival = interval <= 0;
        // The timer counts in signed 32 bits; a longer wait is made of several runs.
        timer.interval = Math.max(0, Math.min(interval, 2147483647));
        timer.start();
        console.log("expires", expires, interval / 3600000, "hours");
    }

    function _applyExpiryMode() {
        if (expiryMode === expiryModeSignIn) {
            if (!signedIn)
                return;
            if (username === "" || password === "" || _expiredOnArrival)
                signOut();
            else
                _signIn();
        } else if (expiryMode === expiryModeSignOut) {
            signOut();
        } else {
            expired();
        }
    }

    onPortalUrlChanged: {
        if (!_completed)
            return;
        tokenServicesUrl = "";
        owningSystemUrl = Qt.binding(function() { return portalUrl; });
        ignoreSslErrors = false;
        signOut();
    }

    onTokenChanged: _signedIn = token > ""

    Component.onCompleted: _completed = true

    Timer {
        id: timer

        objectName: "expiryTimer"
        repeat: false
        onTriggered: {
            var remaining = _portal._deadline - Date.now() - 5000;
            if (remaining > 0) {
                interval = Math.min(remaining, 2147483647);
                start();
                return;
            }
            _portal._applyExpiryMode();
        }
    }

    NetworkRequest {
        id: infoRequest

        property int _attempt
        property string _username
        property string _password

        responseType: "json"
        ignoreSslErrors: _portal.ignoreSslErrors

        onErrorTextChanged: {
            if (errorText !== "")
                console.log("infoRequest error", errorText);
        }

        onReadyStateChanged: {
            if (readyState !== NetworkRequest.ReadyStateComplete || _attempt !== _portal._attempt)
                return;
            var username = _username;
            var password = _password;
            _password = "";
            if (errorText !== "") {
                _portal.error({ message: errorText, details: "" });
                return;
            }
            console.log("info:", Redaction.logText(response));
            var authInfo = response.authInfo;
            var services = authInfo ? authInfo.tokenServicesUrl : undefined;
            var owning = response.owningSystemUrl;
            if (typeof services !== "string" || services === "" || typeof owning !== "string" || owning === "") {
                _portal.error({ message: "Invalid portal information", details: "" });
                return;
            }
            _portal.tokenServicesUrl = services;
            if (_portal._isSafeOwningSystem(owning))
                _portal.owningSystemUrl = owning;
            else
                console.warn("owningSystemUrl refused", owning);
            generateToken.generateToken(_attempt, username, password);
        }
    }

    NetworkRequest {
        id: generateToken

        // The attempt and user name of this request, for its reply.
        property int _attempt
        property string _username

        function generateToken(attempt, username, password, expiration, referer) {
            var address = _portal.tokenServicesUrl.toString();
            if (!_portal._isSafeTokenService(address)) {
                _portal.error({ message: "Insecure token service address", details: address });
                return;
            }
            _attempt = attempt;
            _username = username;
            url = address;
            send({
                expiration: expiration ? expiration : 120,
                f: "json",
                password: String(password),
                referer: referer ? referer : _portal.portalUrl.toString(),
                username: String(username)
            });
        }

        method: "POST"
        responseType: "json"
        ignoreSslErrors: _portal.ignoreSslErrors
        uploadPrefix: ""

        onErrorTextChanged: {
            if (errorText === "" || _attempt !== _portal._attempt)
                return;
            console.log("generateToken error", errorText);
            _portal.error({ message: errorText, details: "" });
        }

        onReadyStateChanged: {
            if (readyState !== NetworkRequest.ReadyStateComplete || _attempt !== _portal._attempt)
                return;
            var reply = response;
            if (reply && reply.error) {
                _portal.error(reply.error);
            } else if (reply && reply.token) {
                console.log("username", _username, "generateToken:", Redaction.logText(reply));
                // Set before the token, whose change signal may run a handler that signs out.
                _portal.expires = typeof reply.expires === "number" ? new Date(reply.expires) : new Date(NaN);
                _portal.ssl = reply.ssl === true;
                _portal._armTimer();
                var attempt = _attempt;
                _portal.token = String(reply.token);
                if (attempt !== _portal._attempt)
                    return;
                selfRequest.sendRequest();
                userRequest.sendRequest();
            } else if (errorText === "") {
                _portal.error({ message: "Invalid token reply", details: "" });
            }
        }
    }

    NetworkRequest {
        id: selfRequest

        // The token the request went out with: a reply for another sign-in is dropped.
        property string _token

        function sendRequest() {
            var form = { f: "pjson" };
            if (_portal.token !== "")
                form.token = _portal.token;
            _token = _portal.token;
            url = _portal.restUrl + "/portals/self";
            send(form);
        }

        method: "POST"
        responseType: "json"
        ignoreSslErrors: _portal.ignoreSslErrors
        uploadPrefix: ""

        onErrorTextChanged: {
            if (errorText !== "")
                console.log("selfRequest error", errorText);
        }

        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete && _token === _portal.token)
                _portal.info = response;
        }
    }

    NetworkRequest {
        id: userRequest

        property string _token

        function sendRequest() {
            var form = { f: "pjson" };
            if (_portal.token !== "")
                form.token = _portal.token;
            _token = _portal.token;
            url = _portal.restUrl + "/community/users/" + encodeURIComponent(_portal.username);
            send(form);
        }

        method: "POST"
        responseType: "json"
        ignoreSslErrors: _portal.ignoreSslErrors
        uploadPrefix: ""

        onErrorTextChanged: {
            if (errorText !== "")
                console.log("userRequest error", errorText);
        }

        onReadyStateChanged: {
            if (readyState === NetworkRequest.ReadyStateComplete && _token === _portal.token)
                _portal.user = response;
        }
    }
}
