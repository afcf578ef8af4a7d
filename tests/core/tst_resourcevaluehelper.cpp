/*
 * Tests a flag that excludes a file or folder from backups and is kept in the extended attribute
 * user.xdg.robots.backup. The meaning is inverted: the text "false" marks the item as excluded,
 * and a missing attribute means it is not. Python processes read and write the attribute
 * independently of the helper, so an error made in both directions cannot cancel itself out. The
 * overloads that take a key name translate it and pass the work to those that take an enum key.
 * The tests share one file, so its attribute carries over between them.
 */
#include "resourcevaluehelper.h"

#include "../common/messagecapture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Each overload logs under its own signature, so these prefixes also show which one reported a
// failure.
const QString getByName = QStringLiteral("static QJSValue ResourceValueHelper::getResourceValue(const QString &, const QString &)");
const QString getByKey = QStringLiteral(
    "static QJSValue ResourceValueHelper::getResourceValue(const QString &, ResourceValueHelper::ResourceKey)");
const QString setByName = QStringLiteral(
    "static bool ResourceValueHelper::setResourceValue(const QString &, const QString &, const QJSValue &)");
const QString setByKey = QStringLiteral("static bool ResourceValueHelper::setResourceValue(const QString &, "
                                        "ResourceValueHelper::ResourceKey, const QJSValue &)");

// The attribute as another program sees it: its bytes, or "absent".
QByteArray backupAttribute(const QString &path)
{
    // OMBRIX_PYTHON can name another interpreter. The script prints "absent" for any OSError, so a
    // missing path looks the same as a missing attribute.
    QProcess python;
    python.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
                 {"-c",
                  "import os, sys\n"
                  "try:\n"
                  "    sys.stdout.write(os.getxattr(sys.argv[1], 'user.xdg.robots.backup').decode())\n"
                  "except OSError:\n"
                  "    sys.stdout.write('absent')\n",
                  path});
    // This is also false when the process could not start. The returned text matches no expected
    // value, so the comparison in the caller fails.
    if (!python.waitForFinished(10000))
        return "timeout";
    return python.readAllStandardOutput();
}

// The value travels as a program argument and not inside the script text, so it needs no quoting.
// A failed start, a crash and a Python exception all give a result other than 0.
bool setBackupAttributeExternally(const QString &path, const QByteArray &value)
{
    return QProcess::execute(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
                             {"-c", "import os, sys; os.setxattr(sys.argv[1], 'user.xdg.robots.backup', "
                                    "sys.argv[2].encode())",
                              path, QString::fromLatin1(value)})
        == 0;
}

} // namespace

class TestResourceValueHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.path() + "/file.txt";
        // The file only has to exist, because an attribute needs something to be attached to. It
        // is empty and is closed when this function ends.
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void keys()
    {
        QVERIFY(ResourceValueHelper::isResourceKey("ExcludedFromBackup"));
        // Key names are case-sensitive.
        QVERIFY(!ResourceValueHelper::isResourceKey("excludedfrombackup"));
        QVERIFY(!ResourceValueHelper::isResourceKey(QString()));
        QCOMPARE(ResourceValueHelper::resourceKey("ExcludedFromBackup"), 0);
        // Key 0 is valid and -1 means unknown, so callers must test for a negative number and not
        // for zero.
        QCOMPARE(ResourceValueHelper::resourceKey("IsHidden"), -1);
        QCOMPARE(ResourceValueHelper::resourceKeyName(ResourceValueHelper::ExcludedFromBackup),
                 QStringLiteral("ExcludedFromBackup"));
        // An enum value outside the known keys gives a null name.
        QVERIFY(ResourceValueHelper::resourceKeyName(ResourceValueHelper::ResourceKey(3)).isNull());
    }

    // Values follow JavaScript truthiness: the text "false" is not empty and therefore excludes
    // the file, while an empty text, 0 and undefined do not.
    void setAndGet_data()
    {
        QTest::addColumn<QJSValue>("value");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("true") << QJSValue(true) << true;
        QTest::newRow("false") << QJSValue(false) << false;
        QTest::newRow("string") << QJSValue(QStringLiteral("no")) << true;
        QTest::newRow("string false") << QJSValue(QStringLiteral("false")) << true;
        QTest::newRow("empty string") << QJSValue(QString()) << false;
        QTest::newRow("zero") << QJSValue(0) << false;
        QTest::newRow("number") << QJSValue(2.5) << true;
        QTest::newRow("undefined") << QJSValue() << false;
    }

    void setAndGet()
    {
        QFETCH(QJSValue, value);
        QFETCH(bool, excluded);

        // Start from the opposite state, so that every row changes something.
        QVERIFY(ResourceValueHelper::setResourceValue(m_file, ResourceValueHelper::ExcludedFromBackup, !excluded));
        MessageCapture capture;
        capture.setForward(false);
        QVERIFY(ResourceValueHelper::setResourceValue(m_file, "ExcludedFromBackup", value));
        // Excluding writes "false", and including removes the attribute instead of writing "true".
        QCOMPARE(backupAttribute(m_file), excluded ? QByteArray("false") : QByteArray("absent"));
        const QJSValue read = ResourceValueHelper::getResourceValue(m_file, "ExcludedFromBackup");
        // Undefined would also read as false through toBool(), so the type is checked before the
        // value.
        QVERIFY(read.isBool());
        QCOMPARE(read.toBool(), excluded);
        QVERIFY(capture.messages().isEmpty());
    }

    // Only the exact bytes "false" count as excluded. Upper case does not match, and the row with
    // 100 bytes covers a value much longer than the expected one.
    void attributeWrittenElsewhere_data()
    {
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("false") << QByteArray("false") << true;
        QTest::newRow("true") << QByteArray("true") << false;
        QTest::newRow("other") << QByteArray("FALSE") << false;
        QTest::newRow("long") << QByteArray(100, 'f') << false;
    }

    void attributeWrittenElsewhere()
    {
        QFETCH(QByteArray, attribute);
        QFETCH(bool, excluded);
        QVERIFY(setBackupAttributeExternally(m_file, attribute));
        QCOMPARE(ResourceValueHelper::getResourceValue(m_file, ResourceValueHelper::ExcludedFromBackup).toBool(),
                 excluded);
    }

    void failures()
    {
        const QString missing = m_dir.path() + "/missing";
        MessageCapture capture;
        capture.setForward(false);

        QVERIFY(ResourceValueHelper::getResourceValue(missing, "ExcludedFromBackup").isUndefined());
        // Both the file and the key are wrong here, yet only the key is reported, so the name is
        // checked before the path.
        QVERIFY(ResourceValueHelper::getResourceValue(missing, "nosuch").isUndefined());
        QVERIFY(!ResourceValueHelper::setResourceValue(missing, "ExcludedFromBackup", QJSValue(true)));
        QVERIFY(!ResourceValueHelper::setResourceValue(m_file, "nosuch", QJSValue(true)));
        // The file exists, so the call gets past the path check and fails on the key itself.
        QVERIFY(ResourceValueHelper::getResourceValue(m_file, ResourceValueHelper::ResourceKey(7)).isUndefined());
        QVERIFY(!ResourceValueHelper::setResourceValue(m_file, ResourceValueHelper::ResourceKey(7), QJSValue(true)));

        // Six calls give six warnings in call order. Calls by name for the missing file are logged
        // with the key signature, because the name was valid and the work had been passed on.
        QCOMPARE(capture.texts(QStringLiteral("default"), QtWarningMsg),
                 (QStringList{getByKey + " File not found: \"" + missing + "\"",
                              getByName + " Undefined resource: \"nosuch\"",
                              setByKey + " File not found: \"" + missing + "\"",
                              setByName + " Undefined resource: \"nosuch\"",
                              getByKey + " Unhandled resourceKey: ResourceValueHelper::ResourceKey(7)",
                              setByKey + " Unhandled resourceKey: ResourceValueHelper::ResourceKey(7)"}));
    }

    void fifoRefusesTheFlag()
    {
        // User attributes are allowed on regular files and folders only.
        const QString fifo = m_dir.path() + "/fifo";
        // The path is encoded to bytes for the system call, which returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        MessageCapture capture;
        capture.setForward(false);
        // The fifo exists and the key is known, so the failure comes from writing the attribute,
        // and the system's error text has to reach the warning.
        QVERIFY(!ResourceValueHelper::setResourceValue(fifo, "ExcludedFromBackup", QJSValue(true)));
        QCOMPARE(capture.texts(QStringLiteral("default"), QtWarningMsg),
                 (QStringList{setByKey + " Error: \"Operation not permitted\" setting resource: "
                                         "ResourceValueHelper::ExcludedFromBackup path: \"" + fifo
                              + "\" value: QVariant(bool, true)"}));
        // Undefined gives false here as well, so this line shows only that no exclusion is
        // reported.
        QCOMPARE(ResourceValueHelper::getResourceValue(fifo, "ExcludedFromBackup").toBool(), false);
    }

    void folders()
    {
        // The flag is set on the folder itself, through the same calls as for a file.
        QVERIFY(ResourceValueHelper::setResourceValue(m_dir.path(), "ExcludedFromBackup", QJSValue(true)));
        QCOMPARE(backupAttribute(m_dir.path()), QByteArray("false"));
        QVERIFY(ResourceValueHelper::getResourceValue(m_dir.path(), "ExcludedFromBackup").toBool());
    }

private:
    // Deletes the folder and its contents when the test object goes, so the file and the fifo need
    // no clean-up.
    QTemporaryDir m_dir;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestResourceValueHelper)
#include "tst_resourcevaluehelper.moc"
