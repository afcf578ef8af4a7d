#include "ombrixerror.h"
#include "portalfixture.h"
#include "portalobject.h"
#include "portalpackagerequest.h"
#include "portalrequest.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The package pipeline against the test portal: its signals, its stall timeout, its progress.
class TestPortalPackageRequest : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the server uses files in this folder until it is gone.
    QTemporaryDir m_dir;
    PortalFixture m_portal;
    QQmlEngine m_engine;
    QNetworkAccessManager m_manager;
    // Declared after the engine that created it, so the item is destroyed before its engine.
    QScopedPointer<QObject> m_portalItem;
    // Owned by the test object as its parent, so it is not deleted through this pointer.
    PortalObject *m_portalObject = nullptr;
    int m_serial = 0;

    // The record of one request, filled by the lambdas that setUp connects. Code, message and
    // details are copied when the error arrives, so they stay readable after the error object is
    // deleted.
    struct Run
    {
        QStringList signalNames;
        QList<double> progress;
        // A QPointer turns null when its object is deleted, which lets a test see how long an
        // error lives.
        QList<QPointer<OmbrixError>> errors;
        int code = 0;
        QString message;
        QString details;
    };

    // Must run before the request starts, since it sets the manager, portal and folders as well as
    // the connections. The download folder is shared by all tests; the output folder is the
    // caller's choice.
    void setUp(PortalPackageRequest &request, Run &run, const QString &output)
    {
        request.setNetworkAccessManager(&m_manager);
        request.setPortal(m_portalObject);
        request.setDownloadFolder(QDir(m_dir.filePath("packages")));
        request.setOutputFolder(QDir(output));
        connect(&request, &PortalPackageRequest::progress, this, [&run](double value) {
            run.progress.append(value);
            // Progress signals in a row leave a single entry, so the expected order doesn't depend
            // on how many pieces the network delivers. Every value still goes into the progress
            // list.
            if (run.signalNames.isEmpty() || run.signalNames.last() != "progress")
                run.signalNames.append("progress");
        });
        connect(&request, &PortalPackageRequest::itemInfoReady, this, [&run] { run.signalNames << "itemInfoReady"; });
        connect(&request, &PortalPackageRequest::dataReady, this, [&run] { run.signalNames << "dataReady"; });
        connect(&request, &PortalPackageRequest::thumbnailReady, this, [&run] { run.signalNames << "thumbnailReady"; });
        connect(&request, &PortalPackageRequest::ready, this, [&run] { run.signalNames << "ready"; });
        connect(&request, &PortalPackageRequest::error, this, [&run](OmbrixError *error) {
            run.signalNames << "error";
            run.errors << error;
            run.code = error->code();
            run.message = error->message();
            run.details = error->details();
        });
    }

    QString newOutput()
    {
        // The counter is raised before use, so the folders are out1, out2 and so on, and no two
        // calls share one.
        const QString path = m_dir.filePath(QStringLiteral("out%1").arg(++m_serial));
        QDir().mkpath(path);
        return path;
    }

    // Item info alone does not count as an end: a run that waits for requestData is still open.
    static bool ended(const Run &run)
    {
        return run.signalNames.contains("ready") || run.signalNames.contains("error");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.filePath("packages"));
        QVERIFY(PortalFixture::generatePackages(m_dir.filePath("portal")));
        const int port = m_portal.start(m_dir.filePath("portal"));
        QVERIFY(port > 0);
        // The QML file is found through OMBRIX_SOURCE_DIR, so that variable must point to the
        // source tree when the test runs.
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(qEnvironmentVariable("OMBRIX_SOURCE_DIR")
                                                                  + QStringLiteral("/tests/apps/qml/Portal.qml")));
        // The address and token are set while the item is being created, so its bindings start
        // with them. A failed creation gives null, which the check below catches.
        m_portalItem.reset(component.createWithInitialProperties(
            {{"portalUrl", QStringLiteral("http://127.0.0.1:%1").arg(port)}, {"token", "t0k"}}));
        QVERIFY(m_portalItem);
        m_portalObject = new PortalObject(m_portalItem.data(), this);
    }

    void init()
    {
        // Faults and log belong to the shared server, so without this reset one test's stall or
        // request count would carry over into the next.
        m_portal.setFaults({});
        m_portal.clearRequestLog();
    }

    void signalOrder()
    {
        PortalPackageRequest request;
        Run run;
        const QString output = newOutput();
        setUp(request, run, output);
        // With false the run goes on to the data by itself. With true it stops after the item
        // info.
        request.request("thumbago", false);
        QTRY_VERIFY_WITH_TIMEOUT(ended(run), 10000);
        QCOMPARE(run.signalNames, QStringList({"progress", "itemInfoReady", "progress", "dataReady", "progress",
                                               "thumbnailReady", "ready"}));
        QVERIFY(!request.isRunning());
        QVERIFY(QFileInfo(output + "/thumbago/thumbnail.png").isFile());
        // The downloaded archive is removed once its content is installed.
        QCOMPARE(QDir(m_dir.filePath("packages")).entryList(QDir::Files), QStringList());
    }

    void itemInfoOnlyWaitsForTheOwner()
    {
        PortalPackageRequest request;
        Run run;
        const QString output = newOutput();
        setUp(request, run, output);
        request.setDataFileName("custom.zip");
        request.request("dep0001", true);
        QTRY_VERIFY_WITH_TIMEOUT(run.signalNames.contains("itemInfoReady"), 10000);
        // Gives a run that wrongly went on enough time to show it: the wait above returns as soon
        // as the info arrives.
        QTest::qWait(200);
        QCOMPARE(run.signalNames, QStringList({"progress", "itemInfoReady"}));
        QCOMPARE(request.itemInfo().value("title").toString(), QString("Dependency one"));
        QVERIFY(!QFileInfo::exists(output + "/dep0001"));

        request.requestData(true);
        QTRY_VERIFY_WITH_TIMEOUT(ended(run), 10000);
        // mid(2) drops the two entries recorded before the pause.
        QCOMPARE(run.signalNames.mid(2), QStringList({"progress", "dataReady", "thumbnailReady", "ready"}));
        QCOMPARE(QFile(output + "/dep0001/one.txt").size(), 4);
        // The archive is cleaned up under a custom file name too.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("packages/custom.zip")));
        int dataRequests = 0;
        for (const QVariant &entry : m_portal.requestLog())
            dataRequests += entry.toMap().value("path").toString().endsWith("/dep0001/data") ? 1 : 0;
        // The data must be fetched once, by requestData and not already in the first step.
        QCOMPARE(dataRequests, 1);
    }

    void progressIsClamped()
    {
        PortalPackageRequest request;
        Run run;
        setUp(request, run, newOutput());
        // Stopping after the item info leaves no transfer that could add progress values of its
        // own.
        request.request("dep0001", true);
        QTRY_VERIFY_WITH_TIMEOUT(run.signalNames.contains("itemInfoReady"), 10000);
        // The inner request is a child of the package request, so its progress can be set by hand.
        auto *info = request.findChild<PortalRequest *>();
        QVERIFY(info);
        run.progress.clear();
        info->setProgress(1.7);
        info->setProgress(-0.25);
        info->setProgress(0.4);
        // 1.7 is cut to 1.0, -0.25 is raised to 0.0, and 0.4 passes unchanged.
        QCOMPARE(run.progress, QList<double>({1.0, 0.0, 0.4}));
        // Ends the run, which would otherwise still be waiting for requestData.
        request.fail(0, "stop", QString());
    }

    void stallEndsInError()
    {
        m_portal.setFaults({{"data", QVariantMap{{"dep0003", "stall"}}}});
        PortalPackageRequest request;
        // Half a second without data ends the transfer, far below the 10 second limit of the wait.
        request.setTransferTimeout(500);
        Run run;
        const QString output = newOutput();
        setUp(request, run, output);
        QElapsedTimer timer;
        timer.start();
        request.request("dep0003", false);
        QTRY_VERIFY_WITH_TIMEOUT(ended(run), 10000);
        // The looser bound of 8 seconds leaves room for slow machines and still shows that the
        // timeout ended the run.
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(run.signalNames.last(), QString("error"));
        QCOMPARE(run.signalNames.count("error"), 1);
        QCOMPARE(run.message, QString("Error downloading:"));
        // The timeout appears as a cancelled network operation, not as an HTTP status.
        QCOMPARE(run.code, int(QNetworkReply::OperationCanceledError));
        QVERIFY2(run.details.startsWith(m_portalObject->restUrl() + "/content/items/dep0003/data "), qPrintable(run.details));
        // Hidden entries are listed too, so a leftover staging folder would fail this check.
        QCOMPARE(QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void destroyedMidBody()
    {
        // Part of the body is on disk when the owner goes: nothing of the run stays behind.
        m_portal.setFaults({{"data", QVariantMap{{"dep0003", "hold"}}}});
        const QString output = newOutput();
        const QString staged = output + "/dep0003";
        // The first pass downloads into the shared packages folder. The second puts the archive
        // inside the item's own output folder, so both cleanups have to work on the same place.
        for (const bool inStaging : {false, true}) {
            auto *request = new PortalPackageRequest;
            Run run;
            setUp(*request, run, output);
            if (inStaging) {
                request->setDownloadFolder(QDir(staged));
                request->setDataFileName("held.tpk");
            }
            request->request("dep0003", false);
            // Progress above zero after the item info means that part of the body has arrived, so
            // the delete comes in mid-transfer.
            QTRY_VERIFY_WITH_TIMEOUT(run.signalNames.contains("itemInfoReady") && run.signalNames.last() == "progress"
                                         && run.progress.last() > 0.0, 10000);
            delete request;
            QCOMPARE(QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
            QCOMPARE(QDir(m_dir.filePath("packages")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
        // The folder is free again for a new run.
        m_portal.setFaults({});
        PortalPackageRequest request;
        Run run;
        setUp(request, run, output);
        request.request("dep0003", false);
        QTRY_VERIFY_WITH_TIMEOUT(ended(run), 10000);
        QCOMPARE(run.signalNames.last(), QString("ready"));
    }

    void sameFolderTwice()
    {
        // The first run holds the item folder while its data transfer stalls.
        m_portal.setFaults({{"data", QVariantMap{{"dep0001", "stall"}}}});
        const QString output = newOutput();
        PortalPackageRequest first;
        // Has to outlast the second request's refusal, so that the first is still running when it
        // is checked.
        first.setTransferTimeout(1500);
        Run firstRun;
        setUp(first, firstRun, output);
        first.request("dep0001", false);
        QTRY_VERIFY_WITH_TIMEOUT(firstRun.signalNames.contains("itemInfoReady"), 10000);

        PortalPackageRequest second;
        Run secondRun;
        setUp(second, secondRun, output);
        second.request("dep0001", false);
        QTRY_VERIFY_WITH_TIMEOUT(ended(secondRun), 10000);
        QCOMPARE(secondRun.message, QString("Download in progress:"));
        QCOMPARE(secondRun.details, QString("dep0001"));
        // The refusal is no network error, so its code is 0 and its details hold just the item id.
        QCOMPARE(secondRun.code, 0);
        // Refusing the second run must not disturb the first, which ends later by its own timeout.
        QVERIFY(!ended(firstRun));
        QTRY_VERIFY_WITH_TIMEOUT(ended(firstRun), 10000);
        QCOMPARE(firstRun.message, QString("Error downloading:"));

        // Both released the folder: a new run installs it.
        m_portal.setFaults({});
        Run third;
        PortalPackageRequest request;
        setUp(request, third, output);
        request.request("dep0001", false);
        QTRY_VERIFY_WITH_TIMEOUT(ended(third), 10000);
        QCOMPARE(third.signalNames.last(), QString("ready"));
    }

    void invalidIdFailsLater()
    {
        PortalPackageRequest request;
        Run run;
        setUp(request, run, newOutput());
        // The warning is expected. Qt Test fails the test if it doesn't appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid item id:"));
        request.request("../evil", false);
        // Nothing is signalled inside the call itself. The error comes from the event loop, so a
        // caller can finish its own setup first.
        QVERIFY(run.signalNames.isEmpty());
        QTRY_COMPARE(run.signalNames, QStringList({"error"}));
        QCOMPARE(run.code, 0);
        QCOMPARE(run.message, QString("Invalid item id:"));
        QCOMPARE(run.details, QString("../evil"));
        // The id is rejected before it becomes part of an address, so the server sees no request.
        QVERIFY(m_portal.requestLog().isEmpty());
    }

    void errorsBelongToTheRequest()
    {
        PortalPackageRequest request;
        Run run;
        setUp(request, run, newOutput());
        m_portal.setFaults({{"info", QVariantMap{{"dep0001", "404"}}}});
        request.request("dep0001", false);
        QTRY_VERIFY_WITH_TIMEOUT(ended(run), 10000);
        QCOMPARE(run.code, 404);
        QCOMPARE(run.errors.size(), 1);
        QPointer<OmbrixError> error = run.errors.first();
        QVERIFY(error);
        QCOMPARE(error->parent(), &request);
        // The run has already ended, so this late failure adds no second error.
        request.fail(1, "late", QString());
        QCOMPARE(run.errors.size(), 1);
        // Lets the event loop carry out any pending deletion, which shows that the error lives on
        // after its signal.
        QTest::qWait(50);
        QVERIFY(error);

        m_portal.setFaults({});
        request.request("dep0001", false);
        // Starting a new run is what deletes the previous run's error.
        QTRY_VERIFY(!error);
        // ended would be true at once here, because the first run's error is still in the list.
        QTRY_VERIFY_WITH_TIMEOUT(run.signalNames.contains("ready"), 10000);
    }
};

QTEST_MAIN(TestPortalPackageRequest)
#include "tst_portalpackagerequest.moc"
