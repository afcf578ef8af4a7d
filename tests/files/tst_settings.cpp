/*
 * Checks how the QSettings-based classes Settings and SettingsBase treat values, file formats,
 * damaged files and saves that cannot succeed. The cases build a store on a path in a fresh
 * temporary folder, change it, and then compare the bytes on disk, the values read back or the log
 * lines caught by a MessageCapture. Several stores live in an inner scope, because the destructor
 * saves and its result can be seen only once the scope has ended. The file-size limit case runs in
 * a child program named by OMBRIX_FILESCHILD, so that the limit does not hit the test process.
 * Another case trades files with Python's configparser in both directions.
 */
#include "../common/messagecapture.h"

#include "filefolder.h"
#include "settings.h"
#include "settingsbase.h"

#include <QJSEngine>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Passed along with an expected text, so that a check ties the line to its logging category as
// well as to its wording.
const QString fileCategory = QStringLiteral("Velmora.Ombrix.File");

// WriteOnly truncates, so earlier content is replaced, and the QFile closes on return, so the
// bytes are on disk before a store opens the path. A failed QVERIFY marks the test as failed but
// leaves only this helper; the calling case runs on.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both give an empty array, so a caller that must tell them apart
// has to check for existence itself.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a script with python -c, so the first item of args is sys.argv[1]. The channels are merged
// so that a traceback ends up in the returned text and shows in the caller's failed comparison;
// the exit code is not looked at.
QString python(const QString &script, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
                  QStringList{QStringLiteral("-c"), script} + args);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAll()).trimmed();
}

// A save that swaps a new file into place would turn the FIFO into a regular file; this tells the
// two apart. A path that is gone gives false as well.
bool isFifo(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Runs the work; should it still run after five seconds, it is taken as waiting on the FIFO and
// freed by a writer that opens the FIFO and leaves at once. True when the work needed that.
bool waitedOnFifo(const QString &fifo, const std::function<void()> &work)
{
    // Both flags are written in one thread and read in another, hence atomics.
    std::atomic<bool> done{false};
    std::atomic<bool> freed{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            // A non-blocking open for writing succeeds on a FIFO only while a reader is there or
            // waiting in its own open; without one it fails with ENXIO. A success therefore proves
            // that the work is stuck on the FIFO, and the close that follows gives that reader an
            // end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                // The loop goes on after this, since the work may open the FIFO a second time and
                // need freeing again.
                freed = true;
            }
        }
    });
    work();
    // The order matters: the flag ends the loop, and the join must come before the return, because
    // the thread holds references to the locals and may still set the result. Work that ends early
    // costs at most about one 20 ms sleep more.
    done = true;
    watchdog.join();
    return freed;
}

} // namespace

// Qt Test runs each private slot as a case and calls the slot with the _data suffix first to get
// its rows. Each case makes its own QTemporaryDir, so no settings file passes from one to another.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void valueRules()
    {
        QTemporaryDir tmp;
        Settings settings(tmp.path() + "/s.ini", QSettings::IniFormat);
        QSignalSpy spy(&settings, &Settings::valueChanged);

        // A blank string counts as no value: nothing is stored, and as the key was absent before,
        // no signal is sent.
        settings.setValue("k", "   ");
        QVERIFY(!settings.contains("k"));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(settings.value("k", "x").toString(), QString("x"));

        // The third argument is the default: a value equal to it is not stored. Together with the
        // two plain calls below, the three calls with 5 send two signals in all.
        settings.setValue("k", 5, 5);
        QVERIFY(!settings.contains("k"));
        settings.setValue("k", 5);
        settings.setValue("k", 5);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QString("k"));
        QCOMPARE(settings.value("k").toInt(), 5);
        // A null value takes the stored 5 away again, so the key is gone and not merely empty.
        settings.setValue("k", QVariant::fromValue(nullptr));
        QVERIFY(!settings.contains("k"));

        // QSettings::setValue is not virtual, so a call through the base reference bypasses the
        // rules and stores the raw value. That allows the reading side to be checked alone: an
        // empty list comes back as it is, while a blank string gives way to the default.
        QSettings &plain = settings;
        plain.setValue("list", QVariantList());
        plain.setValue("blank", " ");
        QCOMPARE(settings.value("list", "d").toList(), QVariantList());
        QCOMPARE(settings.value("blank", "d").toString(), QString("d"));

        // An opaque colour is stored without its alpha, a translucent one with alpha first: 0.5 of
        // 255 is 127.5, rounded to 128, which is 80 in hex and gives #80ff0000.
        settings.setColorValue("c", QColor::fromRgbF(1, 0, 0, 1));
        QCOMPARE(settings.value("c").toString(), QString("#ff0000"));
        settings.setColorValue("c", QColor::fromRgbF(1, 0, 0, 0.5));
        QCOMPARE(settings.value("c").toString(), QString("#80ff0000"));
        QCOMPARE(settings.colorValue("c"), QColor(255, 0, 0, 128));
        // Without a default, a missing key reads as false, 0.0 or an invalid colour, depending on
        // the accessor.
        QVERIFY(!settings.boolValue("missing"));
        QCOMPARE(settings.numberValue("missing"), 0.0);
        QVERIFY(!settings.colorValue("missing").isValid());

        SettingsBase base(tmp.path() + "/s.ini", QSettings::IniFormat);
        // The qualified call again bypasses the class's own rules. SettingsBase differs from
        // Settings here: an empty list counts as no value and gives way to the default, where
        // Settings returned the list.
        base.QSettings::setValue("list", QVariantList());
        QCOMPARE(base.value("list", "d").toString(), QString("d"));
        // A group value is an ordinary key with a slash, "g/k", so both ways of reading must
        // agree, and a blank value removes that key.
        base.setGroupValue("g", "k", "v");
        QCOMPARE(base.groupValue("g", "k").toString(), QString("v"));
        QCOMPARE(base.QSettings::value("g/k").toString(), QString("v"));
        base.setGroupValue("g", "k", " ");
        QVERIFY(!base.contains("g/k"));
        base.setColorValue("bc", QColor(1, 2, 3));
        QCOMPARE(base.value("bc").toString(), QString("#010203"));
        QCOMPARE(base.path(), tmp.path() + "/s.ini");
    }

    void jsonFormat()
    {
        const QSettings::Format format = Settings::jsonFormat();
        // QSettings::registerFormat returns InvalidFormat, which lies below CustomFormat1, when it
        // fails. The repeated call must give the same identifier, as QSettings has room for only
        // 16 custom formats.
        QVERIFY(format >= QSettings::CustomFormat1);
        QCOMPARE(Settings::jsonFormat(), format);

        QTemporaryDir tmp;
        const QString path = tmp.path() + "/app.json";
        {
            Settings settings(path, format);
            settings.setValue("Portal/url", "https://example.com/portal");
            settings.synchronize();
        }
        // The slash stays part of a flat key; no nested "Portal" object is written. The exact
        // bytes also fix the four-space indent and the final newline.
        QCOMPARE(contents(path), QByteArray("{\n    \"Portal/url\": \"https://example.com/portal\"\n}\n"));

        write(path, "{\"a\": 1, \"b\": {\"c\": \"x\"}, \"n\": null}");
        Settings settings(path, format);
        // Nesting is not turned into groups on reading either: "b" is one value holding a map, so
        // "b/c" is no key.
        QCOMPARE(settings.value("a").toDouble(), 1.0);
        QCOMPARE(settings.value("b").toMap().value("c").toString(), QString("x"));
        QVERIFY(!settings.contains("b/c"));

        // JavaScript arrays and objects are stored as JSON, not as null.
        QJSEngine engine;
        settings.setValue("list", QVariant::fromValue(engine.evaluate("[1, 'two', {x: 3}]")));
        settings.synchronize();
        const QByteArray written = contents(path);
        // The text is matched only up to the 3, which leaves the closing brackets and whatever
        // follows them open.
        QVERIFY2(written.contains("\"list\": [\n        1,\n        \"two\",\n        {\n            \"x\": 3"),
                 written.constData());
    }

    void damagedFile_data()
    {
        // Three kinds of damage: text that does not parse, valid JSON whose top level is no
        // object, and a file of zero bytes.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("parse error") << QByteArray("{oops");
        QTest::newRow("array") << QByteArray("[1]");
        QTest::newRow("zero-filled") << QByteArray(64, '\0');
    }

    void damagedFile()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/app.json";
        // A copy from earlier damage is already there, so the case also shows that the newer
        // damaged content replaces it.
        write(path + ".damaged", "older copy");
        write(path, bytes);
        MessageCapture capture;
        capture.setForward(false);
        {
            // The store starts empty instead of failing, and the end of the scope saves the new
            // key over the damaged file. The copy must therefore have been made before that save,
            // or the old bytes would be lost.
            Settings settings(path, Settings::jsonFormat());
            QVERIFY(settings.allKeys().isEmpty());
            settings.setValue("k", "v");
        }
        QCOMPARE(contents(path + ".damaged"), bytes);
        QVERIFY(capture.contains("Damaged settings file kept as: \"" + path + ".damaged\"", fileCategory));
        QCOMPARE(contents(path), QByteArray("{\n    \"k\": \"v\"\n}\n"));

        // Blank and valid files leave no copy.
        QFile::remove(path + ".damaged");
        for (const QByteArray &fine : {QByteArray(" \n"), QByteArray("{}")}) {
            write(path, fine);
            Settings again(path, Settings::jsonFormat());
            QVERIFY(again.allKeys().isEmpty());
            QVERIFY(!QFileInfo::exists(path + ".damaged"));
        }
    }

    void fullDisk_data()
    {
        // The operation is handed to the child program, the line is the start of the log text
        // expected from it, and the limit goes to ulimit -f, which bash counts in units of 1024
        // bytes: 64 allows 65,536 bytes and 4 allows 4096.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("limitKiB");
        QTest::newRow("synchronize") << "settings" << "void Settings::synchronize() Settings not saved:" << 64;
        QTest::newRow("destructor") << "settingsDestroyed" << "Settings::~Settings() Settings not saved:" << 64;
        QTest::newRow("buffered") << "settingsSmall" << "void Settings::synchronize() Settings not saved:" << 4;
    }

    void fullDisk()
    {
        QFETCH(QString, operation);
        QFETCH(QString, line);
        QFETCH(int, limitKiB);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/app.json";
        const QByteArray old("{\n    \"old\": \"value\"\n}\n");
        write(path, old);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // process, and an ignored signal stays ignored across exec. The four-string form of arg()
        // fills all places in one pass, so a percent sign in the path is not taken for a place
        // marker.
        process.start("/bin/bash", {"-c", QString("trap '' XFSZ; ulimit -f %1; exec '%2' %3 '%4'")
                                              .arg(QString::number(limitKiB), qEnvironmentVariable("OMBRIX_FILESCHILD"),
                                                   operation, path)});
        QVERIFY(process.waitForFinished(30000));
        const QString output = QString::fromUtf8(process.readAll());
        QVERIFY2(output.contains("result=0"), qPrintable(output));
        QVERIFY2(output.contains(line + " \"" + path + "\""), qPrintable(output));
        // The failed save must leave the old file byte for byte, and the listing, hidden files
        // included, shows that no temporary or lock file stays behind.
        QCOMPARE(contents(path), old);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"app.json"});
    }

    void notARegularFile_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("saveLine");
        QTest::newRow("Settings, JSON") << "json" << "Settings::~Settings() Settings not saved:";
        QTest::newRow("Settings, INI of a folder") << "folder" << "Settings::~Settings() Settings not saved:";
        QTest::newRow("SettingsBase") << "base" << "SettingsBase::~SettingsBase() Settings not saved:";
    }

    void notARegularFile()
    {
        // QSettings reads its file as it is constructed: a FIFO would keep it waiting for a writer.
        QFETCH(QString, store);
        QFETCH(QString, saveLine);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/settings.ini";
        // The FIFO is there before the store is built. No watchdog runs in this case, so a
        // constructor that opened the FIFO would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        MessageCapture capture;
        capture.setForward(false);
        {
            QScopedPointer<QSettings> settings;
            if (store == "json")
                settings.reset(new Settings(path, Settings::jsonFormat()));
            else if (store == "folder")
                settings.reset(FileFolder(tmp.path()).settingsFile(""));
            else
                settings.reset(new SettingsBase(path, QSettings::IniFormat));
            QVERIFY(settings->allKeys().isEmpty());
            // The store still works in memory: the value can be read back although it will never
            // reach a file.
            settings->setValue("k", "v");
            QCOMPARE(settings->value("k").toString(), QString("v"));
            // For the "folder" row this also proves that an empty name makes FileFolder use
            // settings.ini in its folder.
            QCOMPARE(settings->property("path").toString(), path);
        }
        QVERIFY(capture.contains("Not a regular file: \"" + path + "\"", fileCategory));
        QVERIFY2(capture.contains(saveLine + " \"" + path + "\" QSettings::AccessError", fileCategory),
                 qPrintable(capture.texts(fileCategory).join('\n')));
        QVERIFY(isFifo(path));
        // QDir lists a FIFO only with the System flag; without it the expected entry itself would
        // be missing.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"settings.ini"});
    }

    void becameNotARegularFile_data()
    {
        // The synchronize column decides whether an explicit save comes before the one in the
        // destructor, and caller is the function expected at the start of both log lines.
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("synchronize");
        QTest::addColumn<QString>("caller");
        QTest::newRow("Settings, synchronize") << "settings" << true << "void Settings::synchronize()";
        QTest::newRow("Settings, destructor") << "settings" << false << "Settings::~Settings()";
        QTest::newRow("Settings, JSON, destructor") << "json" << false << "Settings::~Settings()";
        QTest::newRow("SettingsBase, synchronize") << "base" << true << "void SettingsBase::synchronize()";
        QTest::newRow("SettingsBase, destructor") << "base" << false << "SettingsBase::~SettingsBase()";
    }

    void becameNotARegularFile()
    {
        // QSettings reads its file again on a save when it changed on disk: a file replaced by a
        // FIFO after the store read it would keep the save waiting for a writer.
        QFETCH(QString, store);
        QFETCH(bool, synchronize);
        QFETCH(QString, caller);
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/settings.ini";
        // Keys of the [General] section are read without a group, so "a" is the key in both
        // formats.
        write(path, store == "json" ? "{\"a\": \"1\"}" : "[General]\na=1\n");
        MessageCapture capture;
        capture.setForward(false);
        QScopedPointer<QSettings> settings;
        if (store == "base")
            settings.reset(new SettingsBase(path, QSettings::IniFormat));
        else
            settings.reset(new Settings(path, store == "json" ? Settings::jsonFormat() : QSettings::IniFormat));
        // Proves that the store read the regular file before it is replaced.
        QCOMPARE(settings->value("a").toString(), QString("1"));
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

        // The store keeps what it read; the destructor saves again.
        QString kept;
        QVERIFY(!waitedOnFifo(path, [&] {
            if (synchronize) {
                // The pointer is a QSettings, which has no synchronize(), so the method is called
                // by name through the meta-object.
                QMetaObject::invokeMethod(settings.data(), "synchronize");
                kept = settings->value("a").toString();
            }
            // The reset stays inside the watched work so that the destructor's save is timed as
            // well.
            settings.reset();
        }));
        if (synchronize)
            QCOMPARE(kept, QString("1"));
        // Two lines are needed: one says why the path was refused, the other that the values were
        // therefore not saved.
        QVERIFY(capture.contains(caller + " Not a regular file: \"" + path + "\"", fileCategory));
        QVERIFY(capture.contains(caller + " Settings not saved: \"" + path + "\" QSettings::AccessError", fileCategory));
        QVERIFY(isFifo(path));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"settings.ini"});
    }

    void iniRoundTrip()
    {
        QTemporaryDir tmp;
        FileFolder folder(tmp.path());
        {
            QScopedPointer<Settings> settings(folder.settingsFile("app.ini"));
            settings->setValue("name", QString::fromUtf8("Zoë"));
            settings->setValue("Group/key", "value");
        }
        // By default configparser lowercases keys and gives percent signs a meaning;
        // optionxform=str and interpolation=None turn both off, so that the text is compared as
        // written.
        const QString read = python(
            "import configparser,sys\n"
            "c=configparser.ConfigParser(interpolation=None)\n"
            "c.optionxform=str\n"
            "c.read(sys.argv[1],encoding='utf-8')\n"
            "print(c['General']['name'], c['Group']['key'])\n",
            {tmp.path() + "/app.ini"});
        // QSettings writes the ë of an INI value as the escape \xeb, and configparser does not
        // decode it, so the expected text holds a backslash and not the letter.
        QCOMPARE(read, QString("Zo\\xeb value"));

        const QString written = python(
            "import configparser,sys\n"
            "c=configparser.ConfigParser(interpolation=None)\n"
            "c.optionxform=str\n"
            "c['General']={'title':'Hello'}\n"
            "c['Portal']={'url':'https://example.com/portal','count':'3'}\n"
            "with open(sys.argv[1],'w') as f: c.write(f)\n"
            "print('ok')\n",
            {tmp.path() + "/py.ini"});
        QCOMPARE(written, QString("ok"));
        // Built only after Python has written the file. "title" comes from [General] without a
        // group, and the text 3 is converted to 3.0 on reading.
        QScopedPointer<Settings> settings(folder.settingsFile("py.ini"));
        QCOMPARE(settings->value("title").toString(), QString("Hello"));
        QCOMPARE(settings->value("Portal/url").toString(), QString("https://example.com/portal"));
        QCOMPARE(settings->numberValue("Portal/count"), 3.0);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
