#include "app.h"
#include "appinfolist.h"
#include "messagecapture.h"
#include "ombrixerror.h"
#include "portalfixture.h"
#include "portalobject.h"
#include "portalpackagerequest.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// What the app and portal classes log of URLs: a portal address with a password in it, a token
// handed back in a URL's fragment, never in the clear.
class TestAppsLogRedaction : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    PortalFixture m_portal;
    int m_port = 0;
    QQmlEngine m_engine;
    QNetworkAccessManager m_manager;

    // A portal whose address carries a password.
    QObject *createPortal()
    {
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(qEnvironmentVariable("OMBRIX_SOURCE_DIR")
                                                                  + QStringLiteral("/tests/apps/qml/Portal.qml")));
        return component.createWithInitialProperties(
            {{"portalUrl", QStringLiteral("http://bob:urlPW@127.0.0.1:%1").arg(m_port)}, {"token", "tok-XYZ"}});
    }

    static QStringList leaked(const MessageCapture &capture, const QStringList &secrets)
    {
        QStringList lines;
        for (const QString &line : capture.texts()) {
            for (const QString &secret : secrets) {
                if (line.contains(secret))
                    lines << line;
            }
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QLoggingCategory::setFilterRules(QStringLiteral("Velmora.*.debug=true"));
        QVERIFY(QDir().mkpath(m_dir.filePath("packages")));
        QVERIFY(PortalFixture::generatePackages(m_dir.filePath("portal")));
        m_port = m_portal.start(m_dir.filePath("portal"));
        QVERIFY(m_port > 0);
    }

    void packageRun_data()
    {
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QVariantMap>("faults");
        QTest::addColumn<bool>("ready");
        QTest::newRow("with thumbnail") << "thumbago" << QVariantMap() << true;
        QTest::newRow("thumbnail fails") << "thumbago" << QVariantMap{{"thumbnail", QVariantMap{{"thumbago", "404"}}}}
                                         << true;
        QTest::newRow("data fails") << "dep0001" << QVariantMap{{"data", QVariantMap{{"dep0001", "404"}}}} << false;
    }

    void packageRun()
    {
        QFETCH(QString, itemId);
        QFETCH(QVariantMap, faults);
        QFETCH(bool, ready);
        m_portal.setFaults(faults);
        QScopedPointer<QObject> portalItem(createPortal());
        QVERIFY(portalItem);
        PortalObject portal(portalItem.data());
        const QString output = m_dir.filePath(QStringLiteral("out-") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(output));

        MessageCapture capture;
        PortalPackageRequest request;
        request.setNetworkAccessManager(&m_manager);
        request.setPortal(&portal);
        request.setDownloadFolder(QDir(m_dir.filePath("packages")));
        request.setOutputFolder(QDir(output));
        bool readySeen = false;
        QString details;
        bool ended = false;
        connect(&request, &PortalPackageRequest::ready, this, [&] { readySeen = ended = true; });
        connect(&request, &PortalPackageRequest::error, this, [&](OmbrixError *error) {
            details = error->details();
            ended = true;
        });
        request.request(itemId, false);
        QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
        QCOMPARE(readySeen, ready);
        QVERIFY(capture.contains(QStringLiteral("http://***@127.0.0.1:%1/sharing/rest/content/items/").arg(m_port)));
        QCOMPARE(leaked(capture, {"urlPW", "tok-XYZ"}), QStringList());
        QVERIFY2(!details.contains("urlPW"), qPrintable(details));
        m_portal.setFaults({});
    }

    void search()
    {
        QScopedPointer<QObject> portalItem(createPortal());
        QVERIFY(portalItem);
        MessageCapture capture;
        AppInfoList list;
        list.setSigninRequired(false);
        list.setPortal(portalItem.data());
        // Without a manager the search ends at once, after its debug line.
        list.refresh(true);
        QVERIFY(capture.contains(QStringLiteral("\"http://***@127.0.0.1:%1/sharing/rest/search\"").arg(m_port)));
        QCOMPARE(leaked(capture, {"urlPW", "tok-XYZ"}), QStringList());
    }

    void defaultPortalUrl()
    {
        QSettings().setValue("defaultPortalUrl", "https://bob:urlPW@portal.test/p?key=keyVAL");
        MessageCapture capture;
        PortalObject portal;
        // The address itself still names the portal in full.
        QCOMPARE(portal.url(), QStringLiteral("https://bob:urlPW@portal.test/p?key=keyVAL"));
        QVERIFY(capture.contains("Using default url: \"https://***@portal.test/p?key=***\""));
        QCOMPARE(leaked(capture, {"urlPW", "keyVAL"}), QStringList());
        QSettings().remove("defaultPortalUrl");
    }

    void openUrlWithToken()
    {
        MessageCapture capture;
        App app;
        emit app.openUrl(QUrl("ombrix-app://signed-in#access_token=tok-XYZ&expires_in=7200"));
        QVERIFY(capture.contains("ombrix-app://signed-in#***"));
        QCOMPARE(leaked(capture, {"tok-XYZ"}), QStringList());
    }
};

QTEST_MAIN(TestAppsLogRedaction)
#include "tst_appslogredaction.moc"
