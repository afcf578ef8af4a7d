#include "networkfilepart.h"
#include "networkformdata.h"
#include "sslexport.h"

#include "../common/messagecapture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <limits>
#include <thread>

class TestNetworkFormData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsConcatenation();
    void seekAnywhere();
    void filePartWindows_data();
    void filePartWindows();
    void sequentialPartRefusesSeek();
    void missingFile();
    void nonRegularFiles_data();
    void nonRegularFiles();
    void progressReachesOne();
    void abortedDeliversNothing();
    void exportCertificate();
    void exportErrorWithoutCertificate();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_digits;
};

void TestNetworkFormData::initTestCase()
{
    for (int i = 0; i < 1000; ++i)
        m_digits += char('0' + i % 10);
    m_path = m_dir.filePath("digits.txt");
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(m_digits);
}

void TestNetworkFormData::readsConcatenation()
{
    NetworkFormData data;
    data.append("head-");
    QVERIFY(data.appendPath(m_path, 10, 5));
    data.append("-mid-");
    QVERIFY(data.appendPath(m_path));
    data.append("-tail");
    const QByteArray expected = "head-" + m_digits.mid(10, 5) + "-mid-" + m_digits + "-tail";
    QCOMPARE(data.size(), qint64(expected.size()));
    // Small reads span part boundaries.
    QByteArray got;
    char buffer[7];
    qint64 n;
    while ((n = data.read(buffer, sizeof buffer)) > 0)
        got.append(buffer, int(n));
    QCOMPARE(got, expected);
    QVERIFY(data.atEnd());
}

void TestNetworkFormData::seekAnywhere()
{
    NetworkFormData data;
    data.append("abc");
    QVERIFY(data.appendPath(m_path, 100, 10));
    data.append("xyz");
    const QByteArray expected = "abc" + m_digits.mid(100, 10) + "xyz";
    QCOMPARE(data.readAll(), expected);
    for (int pos : {0, 2, 3, 7, 13, 15, 16}) {
        QVERIFY2(data.seek(pos), qPrintable(QString::number(pos)));
        QCOMPARE(data.readAll(), expected.mid(pos));
    }
    QVERIFY(data.reset());
    QCOMPARE(data.readAll(), expected);
    QVERIFY(!data.seek(17));
}

void TestNetworkFormData::filePartWindows_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("slice") << qint64(10) << qint64(100) << m_digits.mid(10, 100);
    QTest::newRow("to the end") << qint64(990) << qint64(-1) << m_digits.mid(990);
    QTest::newRow("past the end") << qint64(2000) << qint64(5) << QByteArray();
    QTest::newRow("size beyond the end") << qint64(995) << qint64(100) << m_digits.mid(995);
    QTest::newRow("negative offset") << qint64(-10) << qint64(3) << m_digits.left(3);
    QTest::newRow("negative size") << qint64(0) << qint64(-5) << QByteArray();
    QTest::newRow("largest size") << qint64(10) << std::numeric_limits<qint64>::max() << m_digits.mid(10);
}

void TestNetworkFormData::filePartWindows()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, size);
    QFETCH(QByteArray, expected);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    auto *part = new NetworkFilePart(&file, offset, size);
    QCOMPARE(part->size(), qint64(expected.size()));
    QCOMPARE(part->readAll(), expected);
    QVERIFY(part->seek(0));
    QCOMPARE(part->readAll(), expected);
}

void TestNetworkFormData::sequentialPartRefusesSeek()
{
    QProcess process;
    process.start("printf", {"abc"});
    QVERIFY(process.waitForFinished());
    NetworkFormData data;
    data.append("12");
    data.appendDevice(&process);
    QVERIFY(data.seek(1));
    QVERIFY(!data.seek(3));
}

void TestNetworkFormData::missingFile()
{
    NetworkFormData data;
    QVERIFY(!data.appendPath(m_dir.filePath("missing")));
    QCOMPARE(data.size(), qint64(0));
}

void TestNetworkFormData::nonRegularFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    const QString fifo = m_dir.filePath("fifo");
    QVERIFY(QFileInfo::exists(fifo) || ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString fileLink = m_dir.filePath("file-link");
    QVERIFY(QFileInfo::exists(fileLink) || QFile::link(m_path, fileLink));
    const QString fifoLink = m_dir.filePath("fifo-link");
    QVERIFY(QFileInfo::exists(fifoLink) || QFile::link(fifo, fifoLink));
    const QString dangling = m_dir.filePath("dangling");
    QVERIFY(QFileInfo(dangling).isSymLink() || QFile::link(m_dir.filePath("nothing"), dangling));
    QTest::newRow("fifo without writer") << fifo << false;
    QTest::newRow("link to a fifo") << fifoLink << false;
    QTest::newRow("endless device") << "/dev/zero" << false;
    QTest::newRow("folder") << m_dir.path() << false;
    QTest::newRow("dangling link") << dangling << false;
    QTest::newRow("link to a file") << fileLink << true;
    QTest::newRow("resource") << ":/images/defaultThumbnail.png" << true;
}

void TestNetworkFormData::nonRegularFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    // Should the open block on the FIFO, a writer comes after a while and lets it go on.
    const QByteArray fifo = QFile::encodeName(m_dir.filePath("fifo"));
    std::atomic<bool> done{false};
    std::thread releaser([fifo, &done]() {
        for (int i = 0; i < 60 && !done; ++i)
            ::usleep(50 * 1000);
        const int fd = done ? -1 : ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    MessageCapture capture;
    QElapsedTimer timer;
    timer.start();
    NetworkFormData data;
    const bool appended = data.appendPath(path);
    const qint64 elapsed = timer.elapsed();
    done = true;
    releaser.join();
    QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
    QCOMPARE(appended, accepted);
    if (accepted) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(data.readAll(), file.readAll());
    } else {
        QCOMPARE(data.size(), qint64(0));
        QVERIFY(capture.contains("Cannot open: "));
        QVERIFY(capture.contains(path));
    }
}

void TestNetworkFormData::progressReachesOne()
{
    NetworkFormData data;
    data.append(QByteArray(100, 'a'));
    QSignalSpy spy(&data, &NetworkFormData::readProgress);
    char buffer[40];
    while (data.read(buffer, sizeof buffer) > 0) {
    }
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toDouble(), 1.0);
    bool rising = true;
    for (int i = 1; i < spy.size(); ++i)
        rising = rising && spy.at(i).at(0).toDouble() >= spy.at(i - 1).at(0).toDouble();
    QVERIFY(rising);
}

void TestNetworkFormData::abortedDeliversNothing()
{
    NetworkFormData data;
    data.append("abc");
    data.setAborted(true);
    char buffer[8];
    QCOMPARE(data.read(buffer, sizeof buffer), qint64(0));
}

void TestNetworkFormData::exportCertificate()
{
    const QString cert = m_dir.filePath("cert.pem");
    const int rc = QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                                  "-keyout", m_dir.filePath("key.pem"), "-out", cert, "-subj",
                                                  "/CN=localhost/O=Ombrix Tests/OU=Unit A/OU=Unit B"});
    QCOMPARE(rc, 0);
    const auto certificates = QSslCertificate::fromPath(cert);
    QCOMPARE(certificates.size(), 1);
    const QVariantMap map = exportSslCertificate(certificates.first());
    QCOMPARE(map.keys(), QStringList({"effectiveDate", "expiryDate", "isBlacklisted", "isNull", "isSelfSigned",
                                      "issuer", "subject", "text"}));
    const QVariantMap subject = map.value("subject").toMap();
    QCOMPARE(subject.keys(), QStringList({"C", "CN", "DQ", "EM", "L", "O", "OU", "SN", "ST"}));
    QStringList units = subject.value("OU").toStringList();
    units.sort();
    QCOMPARE(units, QStringList({"Unit A", "Unit B"}));
    QCOMPARE(subject.value("EM").toList(), QVariantList());
    QCOMPARE(map.value("issuer").toMap().value("CN").toList(), QVariantList({"localhost"}));
    QCOMPARE(map.value("isSelfSigned").toBool(), true);
    QCOMPARE(map.value("isNull").toBool(), false);
    QVERIFY(map.value("expiryDate").toDateTime() > map.value("effectiveDate").toDateTime());
    QVERIFY(map.value("text").toString().contains("Unit B"));
}

void TestNetworkFormData::exportErrorWithoutCertificate()
{
    const QVariantMap map = exportSslError(QSslError(QSslError::HostNameMismatch));
    QCOMPARE(map.value("error").toInt(), int(QSslError::HostNameMismatch));
    QVERIFY(!map.value("errorString").toString().isEmpty());
    QCOMPARE(map.value("certificate").toMap().value("isNull").toBool(), true);
    QCOMPARE(exportStringList({"a", "b"}), QVariantList({"a", "b"}));
}

QTEST_GUILESS_MAIN(TestNetworkFormData)
#include "tst_networkformdata.moc"
