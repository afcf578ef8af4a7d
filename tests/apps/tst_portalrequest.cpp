/*
 * Checks how PortalObject reads address, token and sign-in state from different source objects,
 * and how PortalRequest turns a server reply into a single signal. initTestCase starts a local
 * portal and stores its address as defaultPortalUrl, which the fallback checks depend on. For a
 * reply test, run connects the signals to an Outcome, sends the fields and spins the event loop,
 * after which the test compares counters and error values. Injected faults and the request log sit
 * in the shared PortalFixture, so these tests set or clear them before sending.
 */
#include "appinfolist.h"
#include "messagecapture.h"
#include "ombrixerror.h"
#include "portalfixture.h"
#include "portalobject.h"
#include "portalrequest.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Portal objects as the native side reads them, and portal replies turned into signals.
class TestPortalRequest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    PortalFixture m_portal;
    int m_port = 0;
    QQmlEngine m_engine;
    QNetworkAccessManager m_manager;

    // Usable only after initTestCase has stored the port; before that it would give port 0.
    QString portalUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // Builds a QML test object with its properties set during creation. The caller owns the
    // result, which is null when the file can't be loaded; the component's errors are then logged.
    QObject *create(const QString &file, const QVariantMap &properties)
    {
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(qEnvironmentVariable("OMBRIX_SOURCE_DIR")
                                                                  + QStringLiteral("/tests/apps/qml/") + file));
        QObject *object = component.createWithInitialProperties(properties);
        if (!object)
            qWarning() << component.errors();
        return object;
    }

    // Counts each signal separately, so a test can tell the right signal from an extra one. The
    // default values mean that nothing arrived.
    struct Outcome
    {
        int completedMap = 0;
        int completed = 0;
        int errors = 0;
        QVariantMap response;
        int code = 0;
        QString message;
        // Parent and lifetime are kept apart: parentless is noted while the signal is delivered,
        // and the QPointer shows later whether the error was deleted.
        bool parentless = false;
        QPointer<OmbrixError> error;
    };

    void run(PortalRequest &request, const QVariantMap &fields, Outcome &outcome)
    {
        // completed exists with and without a map, so qOverload has to name the one that is meant.
        connect(&request, qOverload<const QVariantMap &>(&PortalRequest::completed), this,
                [&outcome](const QVariantMap &response) {
                    ++outcome.completedMap;
                    outcome.response = response;
                });
        connect(&request, qOverload<>(&PortalRequest::completed), this, [&outcome] { ++outcome.completed; });
        connect(&request, &PortalRequest::error, this, [&outcome](OmbrixError *error) {
            ++outcome.errors;
            outcome.code = error->code();
            outcome.message = error->message();
            outcome.parentless = error->parent() == nullptr;
            outcome.error = error;
        });
        request.send(fields, QVariantMap());
        QTRY_VERIFY_WITH_TIMEOUT(request.readyState() == NetworkRequest::ReadyStateComplete, 10000);
        // Runs the event loop a little longer, so that deferred deletions happen and a late second
        // signal would still be counted.
        QTest::qWait(20);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The types are registered before any test creates a QML object.
        PortalFixture::registerTypes();
        QVERIFY(PortalFixture::generate(m_dir.filePath("portal"), 3));
        m_port = m_portal.start(m_dir.filePath("portal"));
        QVERIFY(m_port > 0);
        // Points the default portal at the local server, so a fallback to the default stays on
        // this machine.
        QSettings().setValue("defaultPortalUrl", portalUrl());
    }

    void nullPortal()
    {
        MessageCapture capture;
        PortalObject portal;
        // Building the object without a source is silent. The message comes only when url() has to
        // fall back to the default.
        QVERIFY(capture.messages().isEmpty());
        QCOMPARE(portal.url(), portalUrl());
        QCOMPARE(capture.count("QString PortalObject::url() const Using default url: \"" + portalUrl() + "\""), 1);
        QVERIFY(portal.token().isEmpty());
        QVERIFY(!portal.isSignedIn());
        const QVariantMap params = portal.defaultParams("pjson");
        // A QVariantMap sorts its keys, so the order is fixed. The token key is present even when
        // its value is empty, and f appears only when a format is given.
        QCOMPARE(params.keys(), QStringList({"f", "token"}));
        QCOMPARE(params.value("token").toString(), QString());
        QCOMPARE(portal.defaultParams().keys(), QStringList({"token"}));
    }

    void defaultUrlWithoutSetting()
    {
        QSettings settings;
        settings.remove("defaultPortalUrl");
        const QString address = PortalObject::defaultPortalUrl();
        // Put back before the checks, because a failed check leaves the function and later tests
        // need the setting.
        settings.setValue("defaultPortalUrl", portalUrl());
        QVERIFY(address.startsWith("https://"));
        // The default address has no path, not even a slash, so /sharing/rest can be appended
        // directly.
        QCOMPARE(QUrl(address).path(), QString());
    }

    void portalComponent()
    {
        QScopedPointer<QObject> object(create("Portal.qml", {{"portalUrl", portalUrl()}, {"token", "abc"}}));
        QVERIFY(object);
        // Starts after the QML object exists, so only messages from wrapping it are captured.
        MessageCapture capture;
        PortalObject portal(object.data());
        QVERIFY(portal.isPortal());
        QVERIFY(capture.messages().isEmpty());
        QCOMPARE(portal.restUrl(), portalUrl() + "/sharing/rest");
        QCOMPARE(portal.token(), QString("abc"));
        QVERIFY(portal.isSignedIn());
        // The token is read from the object at each call and not copied on construction, so
        // clearing it signs the same PortalObject out.
        object->setProperty("token", QString());
        QVERIFY(!portal.isSignedIn());
    }

    void rejected_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("PortalDialog") << "PortalDialog.qml";
        // An empty file name makes rejected build a bare QObject instead of loading QML.
        QTest::newRow("plain object") << "";
    }

    void rejected()
    {
        QFETCH(QString, file);
        QScopedPointer<QObject> object;
        if (file.isEmpty()) {
            object.reset(new QObject);
            // Properties with fitting names are not enough for an object to be accepted as a
            // portal.
            object->setProperty("token", "plain-secret");
            object->setProperty("signedIn", true);
        } else {
            object.reset(create(file, {{"portalUrl", "http://127.0.0.1:1"}, {"token", "d-token"}}));
        }
        QVERIFY(object);
        MessageCapture capture;
        PortalObject portal(object.data());
        QVERIFY(!portal.isPortal());
        QCOMPARE(capture.texts().filter("Not a portal object").size(), 1);
        // No token leaves for the default portal.
        QVERIFY(portal.token().isEmpty());
        // The address of the rejected object is ignored as well, and the default is used in its
        // place.
        QCOMPARE(portal.url(), portalUrl());
    }

    // A C++ object is accepted like the QML portal, although its token is held by a separate
    // credentials object.
    void vantorel()
    {
        Vantorel object;
        object.setUrl(QUrl(portalUrl()));
        object.credentials()->setToken("v-token");
        object.setSignedIn(true);
        PortalObject portal(&object);
        QVERIFY(portal.isPortal());
        QCOMPARE(portal.url(), portalUrl());
        QCOMPARE(portal.token(), QString("v-token"));
        QVERIFY(portal.isSignedIn());
    }

    // An id becomes part of a request path, so only letters, digits, underscore and hyphen appear
    // in the valid row, while dots and slashes, which could change the path, are refused.
    void ids_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "a1B2_c-3" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dots") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        // A regular expression ending in a dollar sign can match before a final newline, so this
        // row checks that the whole text is tested.
        QTest::newRow("newline") << "abc\n" << false;
        QTest::newRow("space") << "a b" << false;
    }

    void ids()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(PortalObject::isValidItemId(id), valid);
    }

    // mode is the fault the server injects, with empty text for a normal reply, and signal names
    // the one outcome expected. A message of * accepts any text that isn't empty.
    void replies_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("responseType");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("item") << "" << "json" << "map" << 0 << "";
        QTest::newRow("JSON in capitals") << "" << "JSON" << "map" << 0 << "";
        // Without the json response type the body isn't parsed, and completed() arrives without a
        // map.
        QTest::newRow("plain response type") << "" << "" << "plain" << 0 << "";
        // A JSON array is still a valid reply. It completes with a map that has no id.
        QTest::newRow("array") << "array" << "json" << "map" << 0 << "";
        QTest::newRow("error member") << "error" << "json" << "error" << 0 << "Invalid token.";
        // An error member that is a bare number still counts as an error, with code 0 and no
        // message.
        QTest::newRow("error number") << "error-number" << "json" << "error" << 0 << "";
        // For HTTP failures the code is the status and the message adds the reason phrase, with or
        // without the json type.
        QTest::newRow("404") << "404" << "json" << "error" << 404 << "404 Not Found";
        QTest::newRow("500 plain") << "500" << "" << "error" << 500 << "500 Internal Server Error";
        QTest::newRow("not JSON") << "badjson" << "json" << "error" << -1 << "Invalid JSON reply";
        // The codes 2 and 1 are Qt's network errors for a connection closed by the remote host and
        // one that was refused. Their text comes from Qt, so only its presence is checked.
        QTest::newRow("cut off") << "cut" << "json" << "error" << 2 << "*";
        QTest::newRow("no server") << "refused" << "json" << "error" << 1 << "*";
    }

    void replies()
    {
        QFETCH(QString, mode);
        QFETCH(QString, responseType);
        QFETCH(QString, signal);
        QFETCH(int, code);
        QFETCH(QString, message);

        m_portal.setFaults({{"items", QVariantMap{{"item0001", mode}}}});
        PortalRequest request;
        request.setNetworkAccessManager(&m_manager);
        request.setMethod("POST");
        request.setResponseType(responseType);
        // The refused case needs no fault from the server: it goes to a local port where no server
        // is expected to listen.
        const QString base = mode == "refused" ? QStringLiteral("http://127.0.0.1:1") : portalUrl();
        request.setUrl(QUrl(base + "/sharing/rest/content/items/item0001"));
        Outcome outcome;
        run(request, {{"f", "pjson"}, {"token", "t"}}, outcome);

        // Every reply must end in exactly one signal, whichever it is.
        QCOMPARE(outcome.completedMap + outcome.completed + outcome.errors, 1);
        if (signal == "map") {
            QCOMPARE(outcome.completedMap, 1);
            QCOMPARE(outcome.response.value("id").toString(), mode.isEmpty() ? QString("item0001") : QString());
        } else if (signal == "plain") {
            QCOMPARE(outcome.completed, 1);
        } else {
            QCOMPARE(outcome.errors, 1);
            QCOMPARE(outcome.code, code);
            if (message == "*")
                QVERIFY(!outcome.message.isEmpty());
            else
                QCOMPARE(outcome.message, message);
            QVERIFY(outcome.parentless);
            // The error has no parent and is deleted after delivery, so a receiver has to copy
            // what it needs. Errors of a PortalPackageRequest differ: they belong to the request.
            QVERIFY(!outcome.error);
        }
    }

    void tokenIsText()
    {
        m_portal.setFaults({});
        m_portal.clearRequestLog();
        // The file really exists, so code that read @ plus a path as an upload would find
        // something to send.
        const QString file = m_dir.filePath("secret.txt");
        QFile secret(file);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("never uploaded");
        secret.close();

        PortalRequest request;
        request.setNetworkAccessManager(&m_manager);
        request.setMethod("POST");
        request.setResponseType("json");
        request.setUrl(QUrl(portalUrl() + "/sharing/rest/content/items/item0002"));
        Outcome outcome;
        run(request, {{"f", "pjson"}, {"token", "@" + file}}, outcome);
        QCOMPARE(outcome.completedMap, 1);
        // value(0) gives an empty entry when nothing was logged, so the comparisons below fail
        // instead of reading past the end.
        const QVariantMap logged = m_portal.requestLog().value(0).toMap();
        // A form-encoded body shows that no multipart upload took place.
        QCOMPARE(logged.value("contentType").toString(), QString("application/x-www-form-urlencoded"));
        QCOMPARE(logged.value("form").toMap().value("token").toString(), "@" + file);
        // The token travels in the body only and stays out of the address.
        QCOMPARE(logged.value("query").toString(), QString());
    }

    void listWithoutManager()
    {
        AppInfoList list;
        // With sign-in not required, the missing manager is what stops the refresh.
        list.setSigninRequired(false);
        int failures = 0;
        QPointer<OmbrixError> error;
        connect(&list, &AppInfoList::error, this, [&](OmbrixError *e) {
            ++failures;
            error = e;
        });
        QSignalSpy complete(&list, &AppInfoList::refreshComplete);
        list.refresh(true);
        // Checked straight after the call: the error is signalled inside refresh, without the
        // event loop.
        QCOMPARE(failures, 1);
        QCOMPARE(complete.count(), 0);
        // A refresh that fails this early must not leave the list marked as busy.
        QVERIFY(!list.isRefreshing());
        QVERIFY(error);
        QCOMPARE(error->code(), -1);
        QCOMPARE(error->message(), QString("No network access manager"));
    }
};

// These tests need an event loop but no windows, so a QCoreApplication is enough and no display is
// required.
QTEST_GUILESS_MAIN(TestPortalRequest)
#include "tst_portalrequest.moc"
