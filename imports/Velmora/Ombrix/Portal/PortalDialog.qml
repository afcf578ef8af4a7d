import QtQuick 2.3
import QtQuick.Controls 1.2
import QtQuick.Controls.Styles 1.2
import QtQuick.Window 2.0
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.1
import QtGraphicalEffects 1.0
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Controls 1.0
import "defaults.js" as Defaults
import "redaction.js" as Redaction

// Signs a Portal in with a user name and password, and keeps the list of known portals.
Dialog {
    id: portalSignInDialog

    property Portal portal: null
    property alias usernameLabel: usernameText.text
    property alias username: usernameField.text
    property alias passwordLabel: passwordText.text
    property alias password: passwordField.text
    property bool busy: false
    property string message: ""
    property alias saveUserLabel: saveUserCheckBox.text
    property alias saveUserChecked: saveUserCheckBox.checked
    property alias saveUserVisible: saveUserCheckBox.visible
    property alias acceptLabel: acceptButton.text
    property alias rejectLabel: rejectButton.text
    property alias bannerImage: image.source
    property alias bannerColor: banner.color
    property alias bannerTextColor: titleText.color
    property Settings settings: null
    property string settingsGroup: "Portal"
    property string portalName: portal ? portal.name : ""
    property string prompt: ""

    // Set by tryClick when the portal is already signed in: success then shows as a new token.
    property bool _renewing: false
    readonly property real _dsf: Ombrix.displayScaleFactor

    // The window follows the content's size, which depends on the screen it learns only once shown.
    width: content.implicitWidth
    height: content.implicitHeight
    title: busy ? qsTr("Signing in to %1").arg(portalName) : qsTr("Sign in to %1").arg(portalName)

    function show(text) {
        prompt = typeof text === "string" && text !== "" ? text : "";
        open();
    }

    function _builtInEntry() {
        return { url: Defaults.portalUrl, name: "Velmora Online", ignoreSslErrors: false, isPortal: false };
    }

    function readPortals() {
        if (!settings)
            return;
        var list;
        try {
            list = JSON.parse(settings.value(settingsGroup + "/portals", ""));
        } catch (e) {
            return;
        }
        if (!Array.isArray(list))
            list = [_builtInEntry()];
        var entries = [];
        for (var i = 0; i < list.length; i++) {
            var entry = list[i];
            if (!entry || typeof entry !== "object" || typeof entry.url !== "string" || entry.url === "")
                continue;
            var name = entry.name === undefined || entry.name === null || entry.name === "" ? entry.url : String(entry.name);
            entries.push({ url: entry.url, name: name, ignoreSslErrors: Boolean(entry.ignoreSslErrors),
                           isPortal: Boolean(entry.isPortal) });
        }
        if (entries.length === 0)
            entries.push(_builtInEntry());
        portalsModel.clear();
        for (var j = 0; j < entries.length; j++)
            portalsModel.append(entries[j]);
    }

    function writePortals() {
        if (!settings)
            return;
        var list = [];
        for (var i = 0; i < portalsModel.count; i++) {
            var entry = portalsModel.get(i);
            list.push({ ignoreSslErrors: entry.ignoreSslErrors, isPortal: entry.isPortal, name: entry.name,
                        url: entry.url });
        }
        settings.setValue(settingsGroup + "/portals", JSON.stringify(list));
    }

    function findCurrent() {
        if (!portal)
            return -1;
        var address = portal.portalUrl.toString();
        for (var i = 0; i < portalsModel.count; i++) {
            if (portalsModel.get(i).url == address)
                return i;
        }
        return -1;
    }

    function selectPortal(index) {
        var entry = portalsModel.get(index);
        if (!portal || !entry)
            return;
        // The address first: a new address clears the flag, which the entry then sets.
        portal.portalUrl = entry.url;
        portal.name = entry.name;
        portal.ignoreSslErrors = entry.ignoreSslErrors;
        portal.isPortal = entry.isPortal;
        writePortalSettings();
    }

    // Runs in the dialog's scope: the delegate that asks for it is gone once its entry is.
    function _removePortal(index, view) {
        portalsModel.remove(index);
        writePortals();
        // The entry that moves into its place, or the new last one, becomes current. The view may
        // keep the index without a change signal, so the portal is then selected here.
        var next = Math.min(index, portalsModel.count - 1);
        if (view.currentIndex === next)
            selectPortal(next);
        else
            view.currentIndex = next;
    }

    function readSettings() {
        if (!settings)
            return;
        saveUserChecked = settings.boolValue(settingsGroup + "/saveUsername", true);
        username = settings.value(settingsGroup + "/username", "");
        if (!portal)
            return;
        portal.portalUrl = settings.value(settingsGroup + "/url", Defaults.portalUrl);
        portal.name = settings.value(settingsGroup + "/name", "Velmora Online");
        portal.ignoreSslErrors = settings.boolValue(settingsGroup + "/ignoreSslErrors", false);
        portal.isPortal = settings.boolValue(settingsGroup + "/isPortal", false);
    }

    function writeUserSettings() {
        if (settings && portal)
            settings.setValue(settingsGroup + "/username", portal.username);
    }

    function clearUserSettings() {
        if (settings)
            settings.remove(settingsGroup + "/username");
    }

    function writePortalSettings() {
        if (!settings || !portal)
            return;
        settings.setValue(settingsGroup + "/url", portal.portalUrl.toString());
        settings.setValue(settingsGroup + "/name", portal.name);
        settings.setValue(settingsGroup + "/ignoreSslErrors", portal.ignoreSslErrors);
        settings.setValue(settingsGroup + "/isPortal", portal.isPortal);
    }

    function _signedIn() {
        busy = false;
        if (!portal.signedIn)
            return;
        // The Portal keeps the password for renewal; the dialog does not.
        password = "";
        if (settings) {
            if (saveUserChecked)
                writeUserSettings();
            else
                clearUserSettings();
            settings.setValue(settingsGroup + "/saveUsername", saveUserChecked);
        }
        close();
    }

    function _text(value) {
        return value === undefined || value === null ? "" : String(value);
    }

    Connections {
        target: portalSignInDialog.portal

        function onSignedInChanged() {
            portalSignInDialog._signedIn();
        }

        // Signed in already: a new token is the only sign of success.
        function onTokenChanged() {
            if (portalSignInDialog.busy && portalSignInDialog._renewing && portalSignInDialog.portal.token !== "")
                portalSignInDialog._signedIn();
        }

        function onError(error) {
            portalSignInDialog.busy = false;
            var message = error !== null && typeof error === "object" ? error.message : undefined;
            var details = error !== null && typeof error === "object" ? error.details : undefined;
            portalSignInDialog.message = portalSignInDialog._text(message) + "\n" + portalSignInDialog._text(details);
        }
    }

    // A portal that never answers would otherwise leave the dialog busy for good.
    onVisibleChanged: {
        if (!visible)
            busy = false;
    }

    Component.onCompleted: {
        portalsModel.append(_builtInEntry());
        readSettings();
        readPortals();
    }

    ListModel {
        id: portalsModel
    }

    Component {
        id: buttonStyle

        ButtonStyle {
            padding {
                left: portalSignInDialog._dsf * 10
                right: portalSignInDialog._dsf * 10
            }
            label: Text {
                text: control.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pointSize: 14
                font.capitalization: Font.AllUppercase
                color: control.enabled ? (control.isDefault ? "white" : "dimgray") : "gray"
            }
            background: Rectangle {
                radius: 4
                color: control.hovered || control.pressed ? (control.isDefault ? "#e36b00" : "darkgray")
                                                          : (control.isDefault ? "#e98d32" : "lightgray")
                border.color: control.activeFocus ? (control.isDefault ? "#e36b00" : "darkgray") : "transparent"
                border.width: control.activeFocus ? 2 : 1
            }
        }
    }

    Component {
        id: checkBoxStyle

        CheckBoxStyle {
            label: Item {
                implicitWidth: labelText.implicitWidth + 2
                implicitHeight: labelText.implicitHeight
                baselineOffset: labelText.baselineOffset

                Rectangle {
                    anchors.fill: labelText
                    anchors.leftMargin: -3
                    anchors.rightMargin: -3
                    anchors.topMargin: -1
                    anchors.bottomMargin: -1
                    visible: control.activeFocus
                    radius: 3
                    color: "#224f9fef"
                    border.color: "#47b"
                    opacity: 0.6
                }

                Text {
                    id: labelText

                    anchors.centerIn: parent
                    text: control.text
                    textFormat: Text.PlainText
                    font.pointSize: 14
                    font.bold: false
                    color: "black"
                    renderType: Text.QtRendering
                }
            }
        }
    }

    contentItem: Rectangle {
        id: content

        objectName: "content"
        color: "white"
        implicitWidth: Math.min(portalSignInDialog._dsf * 400, 0.95 * Screen.desktopAvailableWidth)
        implicitHeight: Math.min(portalSignInDialog._dsf * 400, 0.95 * Screen.desktopAvailableHeight)

        StackView {
            id: stackView

            objectName: "stackView"
            anchors.fill: parent
            initialItem: Rectangle {
                id: signInForm

                objectName: "signInForm"
                color: "white"

                Rectangle {
                    id: banner

                    objectName: "banner"
                    anchors {
                        top: parent.top
                        left: parent.left
                        right: parent.right
                    }
                    height: bannerRow.height + 20
                    color: "#0079C1"

                    Row {
                        id: bannerRow

                        anchors {
                            top: parent.top
                            left: parent.left
                            right: parent.right
                            margins: 10
                        }
                        spacing: 10

                        Image {
                            id: image

                            objectName: "bannerImage"
                            height: Math.max(titleText.height, iconColumn.height)
                            width: visible ? height : 0
                            fillMode: Image.PreserveAspectCrop
                            visible: source.toString() !== ""
                        }

                        Text {
                            id: titleText

                            objectName: "titleText"
                            width: bannerRow.width - iconColumn.width - bannerRow.spacing
                                   - (image.visible ? image.width + bannerRow.spacing : 0)
                            text: portalSignInDialog.title
                            textFormat: Text.PlainText
                            color: "white"
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            font.pointSize: 22
                            font.bold: true
                        }

                        Column {
                            id: iconColumn

                            width: portalSignInDialog._dsf * 20
                            spacing: 5

                            Image {
                                objectName: "unlockIcon"
                                width: parent.width
                                height: width
                                source: "images/security_unlock.png"
                                fillMode: Image.PreserveAspectFit
                                visible: portalSignInDialog.portal !== null && portalSignInDialog.portal.ignoreSslErrors
                            }

                            Item {
                                width: parent.width
                                height: width

                                ImageButton {
                                    id: configButton

                                    objectName: "configButton"
                                    anchors.fill: parent
                                    source: "images/gear.png"
                                    enabled: !portalSignInDialog.busy
                                    onClicked: stackView.push(signInOptions)

                                    ColorOverlay {
                                        anchors.fill: parent
                                        source: configButton.image
                                        color: titleText.color
                                    }
                                }
                            }
                        }
                    }
                }

                FocusScope {
                    id: inputArea

                    anchors {
                        top: banner.bottom
                        left: parent.left
                        right: parent.right
                        bottom: parent.bottom
                        margins: 20
                    }
                    focus: true

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 5

                        Text {
                            objectName: "promptText"
                            Layout.fillWidth: true
                            text: portalSignInDialog.prompt
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            font.pointSize: 16
                            font.bold: true
                            visible: text !== ""
                        }

                        Text {
                            id: usernameText

                            objectName: "usernameText"
                            Layout.fillWidth: true
                            text: qsTr("Username")
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font.pointSize: 14
                            font.bold: false
                        }

                        TextField {
                            id: usernameField

                            objectName: "usernameField"
                            Layout.fillWidth: true
                            placeholderText: usernameText.text
                            font.pointSize: 15
                            textColor: "black"
                            focus: true
                            activeFocusOnTab: true
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                            style: TextFieldStyle {
                                renderType: Text.QtRendering
                                textColor: "black"
                            }
                            onAccepted: acceptButton.tryClick()
                        }

                        Text {
                            id: passwordText

                            objectName: "passwordText"
                            Layout.fillWidth: true
                            text: qsTr("Password")
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font: usernameText.font
                        }

                        TextField {
                            id: passwordField

                            objectName: "passwordField"
                            Layout.fillWidth: true
                            echoMode: TextInput.Password
                            placeholderText: passwordText.text
                            font: usernameField.font
                            textColor: "black"
                            activeFocusOnTab: true
                            inputMethodHints: usernameField.inputMethodHints
                            style: usernameField.style
                            onAccepted: acceptButton.tryClick()
                        }

                        CheckBox {
                            id: saveUserCheckBox

                            objectName: "saveUserCheckBox"
                            text: qsTr("Remember me")
                            visible: portalSignInDialog.settings !== null
                            style: checkBoxStyle
                        }

                        Item {
                            Layout.fillHeight: true
                        }

                        Text {
                            id: messageText

                            objectName: "messageText"
                            Layout.fillWidth: true
                            text: portalSignInDialog.message
                            textFormat: Text.PlainText
                            color: "red"
                            font.pointSize: 14
                            font.italic: true
                            font.bold: true
                            wrapMode: Text.Wrap
                        }

                        RowLayout {
                            Layout.fillWidth: true

                            Button {
                                id: acceptButton

                                objectName: "acceptButton"
                                isDefault: true
                                text: portalSignInDialog.busy ? qsTr("Signing In") : qsTr("Sign In")
                                enabled: !portalSignInDialog.busy && portalSignInDialog.portal !== null
                                         && portalSignInDialog.username.trim() !== ""
                                         && portalSignInDialog.password.trim() !== ""
                                style: buttonStyle

                                function tryClick() {
                                    if (!enabled)
                                        return;
                                    portalSignInDialog.busy = true;
                                    portalSignInDialog.message = "";
                                    portalSignInDialog._renewing = portalSignInDialog.portal.signedIn;
                                    portalSignInDialog.portal.signIn(portalSignInDialog.username.trim(),
                                                                     portalSignInDialog.password.trim());
                                }

                                onClicked: tryClick()
                            }

                            Item {
                                Layout.fillWidth: true
                            }

                            Button {
                                id: rejectButton

                                objectName: "rejectButton"
                                text: qsTr("Cancel")
                                enabled: !portalSignInDialog.busy
                                style: buttonStyle
                                onClicked: portalSignInDialog.reject()
                            }
                        }
                    }
                }
            }
        }

        BusyIndicator {
            id: busyIndicator

            objectName: "busyIndicator"
            anchors.centerIn: parent
            running: portalSignInDialog.busy
        }
    }

    Component {
        id: signInOptions

        Rectangle {
            id: signInPage

            objectName: "signInPage"
            color: "white"

            Rectangle {
                id: portalsBanner

                objectName: "portalsBanner"
                anchors {
                    top: parent.top
                    left: parent.left
                    right: parent.right
                }
                height: portalsBannerRow.height + 20
                color: banner.color

                Row {
                    id: portalsBannerRow

                    anchors {
                        left: parent.left
                        right: parent.right
                        verticalCenter: parent.verticalCenter
                        leftMargin: 10
                        rightMargin: 10
                    }
                    spacing: 10

                    ImageButton {
                        objectName: "backButton"
                        width: portalSignInDialog._dsf * 20
                        height: width
                        anchors.verticalCenter: parent.verticalCenter
                        source: "images/back.png"
                        onClicked: stackView.pop()
                    }

                    Text {
                        objectName: "portalsTitle"
                        width: portalsBannerRow.width - portalSignInDialog._dsf * 20 - portalsBannerRow.spacing
                        text: qsTr("Portals")
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        color: titleText.color
                        font.pointSize: titleText.font.pointSize
                        font.bold: titleText.font.bold
                    }
                }
            }

            ColumnLayout {
                anchors {
                    top: portalsBanner.bottom
                    left: parent.left
                    right: parent.right
                    bottom: parent.bottom
                    margins: 10
                }

                Text {
                    objectName: "portalsHeading"
                    Layout.fillWidth: true
                    text: qsTr("Select your active Velmora Portal")
                    textFormat: Text.PlainText
                    font.pointSize: 14
                    color: "#4c4c4c"
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                }

                Rectangle {
                    Layout.fillWidth: true
                    height: 1
                    color: banner.color
                }

                ListView {
                    id: portalsListView

                    objectName: "portalsListView"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: portalsModel
                    currentIndex: portalSignInDialog.findCurrent()
                    spacing: 5
                    clip: true
                    highlight: portalHighlight
                    highlightFollowsCurrentItem: false
                    delegate: portalDelegate

                    onCurrentIndexChanged: {
                        if (currentIndex >= 0)
                            portalSignInDialog.selectPortal(currentIndex);
                    }

                    Component {
                        id: portalHighlight

                        Rectangle {
                            objectName: "portalHighlight"
                            width: portalsListView.width
                            height: portalsListView.currentItem ? portalsListView.currentItem.height : 0
                            y: portalsListView.currentItem ? portalsListView.currentItem.y : 0
                            color: "darkgrey"
                            radius: 2

                            Behavior on y {
                                SpringAnimation {
                                    spring: 3
                                    damping: 0.2
                                }
                            }
                        }
                    }

                    Component {
                        id: portalDelegate

                        Item {
                            id: entry

                            objectName: "portalEntry" + index
                            width: portalsListView.width
                            height: Math.max(entryColumn.height, trashButton.height)

                            MouseArea {
                                anchors.fill: parent
                                onClicked: portalsListView.currentIndex = index
                                onDoubleClicked: {
                                    portalsListView.currentIndex = index;
                                    stackView.pop();
                                }
                                onPressAndHold: Qt.openUrlExternally(url)
                            }

                            Column {
                                id: entryColumn

                                anchors {
                                    left: parent.left
                                    right: trashButton.left
                                }

                                Text {
                                    objectName: "entryName"
                                    width: parent.width
                                    text: name
                                    textFormat: Text.PlainText
                                    font.pointSize: 14
                                    font.bold: entry.ListView.isCurrentItem
                                    color: "black"
                                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                }

                                Row {
                                    objectName: "entryAddress"
                                    width: parent.width
                                    visible: index > 0

                                    Image {
                                        width: portalSignInDialog._dsf * 15
                                        height: width
                                        source: ignoreSslErrors ? "images/security_unlock.png" : ""
                                        visible: ignoreSslErrors
                                    }

                                    Text {
                                        width: parent.width - (ignoreSslErrors ? portalSignInDialog._dsf * 15 : 0)
                                        text: url
                                        textFormat: Text.PlainText
                                        font.pointSize: 12
                                        font.italic: true
                                        color: "#4c4c4c"
                                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                    }
                                }
                            }

                            ImageButton {
                                id: trashButton

                                objectName: "trashButton"
                                anchors.right: parent.right
                                width: portalSignInDialog._dsf * 20
                                height: width
                                source: "images/trash_bin.png"
                                visible: entry.ListView.isCurrentItem && index > 0
                                onClicked: portalSignInDialog._removePortal(index, portalsListView)
                            }
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    height: 1
                    color: banner.color
                }

                RowLayout {
                    Layout.fillWidth: true

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 5

                        TextField {
                            id: portalUrlField

                            objectName: "portalUrlField"
                            Layout.fillWidth: true
                            placeholderText: qsTr("URL of your Portal for Velmora")
                            textColor: "black"
                            enabled: !portalInfoRequest.isBusy
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
                        }

                        CheckBox {
                            id: sslCheckBox

                            objectName: "sslCheckBox"
                            text: qsTr("Ignore SSL Errors")
                            checked: false
                            style: checkBoxStyle
                        }
                    }

                    Button {
                        id: addPortalButton

                        objectName: "addPortalButton"
                        text: qsTr("Add Portal")
                        enabled: portalUrlField.text.substr(0, 4).toLowerCase() === "http" && !portalInfoRequest.isBusy
                        onClicked: {
                            addPortalError.text = "";
                            portalInfoRequest.sendRequest(portalUrlField.text);
                        }

                        NetworkRequest {
                            id: portalInfoRequest

                            property url portalUrl
                            readonly property bool isBusy: readyState === NetworkRequest.ReadyStateSending
                                                           || readyState === NetworkRequest.ReadyStateProcessing

                            function sendRequest(u) {
                                portalUrl = u;
                                url = portalUrl + "/sharing/rest/portals/self";
                                send({ f: "pjson" });
                            }

                            method: "POST"
                            responseType: "json"
                            ignoreSslErrors: sslCheckBox.checked

                            onErrorTextChanged: addPortalError.text = errorText

                            onReadyStateChanged: {
                                if (readyState !== NetworkRequest.ReadyStateComplete || status !== 200)
                                    return;
                                infoRequest.send();
                                var reply = response;
                                console.log("self", Redaction.logText(reply));
                                if (reply.isPortal === true && reply.supportsSceneServices !== true) {
                                    addPortalError.text = "Quorvel requires that Portal for Velmora 10.3.1 is configured with a Hosted Server and Velmora Data Store";
                                    return;
                                }
                                var name = typeof reply.name === "string" && reply.name !== "" ? reply.name
                                         : "%1 (%2)".arg(portalSignInDialog._text(reply.portalName)).arg(portalUrl.toString());
                                portalsModel.append({ url: portalUrl.toString(), name: name,
                                                      ignoreSslErrors: sslCheckBox.checked,
                                                      isPortal: reply.isPortal === true });
                                portalSignInDialog.writePortals();
                                portalsListView.currentIndex = portalsModel.count - 1;
                                portalUrlField.text = "";
                                sslCheckBox.checked = false;
                            }
                        }

                        NetworkRequest {
                            id: infoRequest

                            url: portalInfoRequest.portalUrl + "/sharing/rest/info?f=json"
                            responseType: "json"

                            onReadyStateChanged: {
                                if (readyState === NetworkRequest.ReadyStateComplete)
                                    console.log("info:", Redaction.logText(response));
                            }
                            onErrorTextChanged: {
                                if (errorText !== "")
                                    console.log("infoRequest error", errorText);
                            }
                        }
                    }
                }

                Text {
                    id: addPortalError

                    objectName: "addPortalError"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    color: "red"
                    font.pointSize: 14
                    font.italic: true
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    visible: text !== ""
                }
            }

            BusyIndicator {
                objectName: "addBusyIndicator"
                anchors.centerIn: parent
                running: portalInfoRequest.isBusy
                visible: running
            }
        }
    }
}
