/*
 * Runs the single Logging object through whole sessions: set a location, switch it on, send
 * messages through Qt's logging functions, switch it off, then read back the lines of the file or
 * the UDP datagrams. A session consists of 16 header records, the test's own records and one
 * footer, which is why the first own record is at index 16 and a session with one message has 18.
 * All tests share that object, so cleanup() resets it after each. File size limits, interrupted
 * writes and concurrent writers are tried in a child program.
 */
#include "../common/messagecapture.h"
#include "loggingtestutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTextCodec>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace LoggingTest;

namespace {

// The order is that of the header records, since entry i is compared with line i of the log.
// Adding or removing an entry shifts the index 16 used throughout.
const QStringList headerNames = {
    QStringLiteral("Logging started"),       QStringLiteral("Application Name"),
    QStringLiteral("Application Version"),   QStringLiteral("Application File Path"),
    QStringLiteral("Application Directory Path"), QStringLiteral("Ombrix Version"),
    QStringLiteral("Qt Version"),            QStringLiteral("Operating System"),
    QStringLiteral("Operating System Type"), QStringLiteral("Operating System Version"),
    QStringLiteral("Kernel Type"),           QStringLiteral("Kernel Version"),
    QStringLiteral("CPU Architecture"),      QStringLiteral("SSL Library Version"),
    QStringLiteral("Host name"),             QStringLiteral("Domain name"),
};

const QString resolveSignature = QStringLiteral("bool Logging::resolveOutputHost(quint16)");

// Group 6 of the pattern is the message text after the structured data. A line that doesn't match
// gives an empty string, which then fails the comparison in the caller.
QString messageOf(const QString &line)
{
    const QRegularExpressionMatch match = rfc5424().match(line);
    return match.hasMatch() ? match.captured(6) : QString();
}

} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

private:
    // Set once in initTestCase() and used by all tests after that.
    Logging *logging = nullptr;

    QString tempFile(const QString &name) const { return QDir::tempPath() + QLatin1Char('/') + name; }

    // Runs one session to a log file and returns its lines.
    template<typename F>
    QStringList session(const QString &path, F &&emitter)
    {
        // The location has to be set before switching on, as a running session ignores a new one.
        logging->setOutputLocation(QUrl::fromLocalFile(path));
        logging->setEnabled(true);
        // If the session could not start, the list stays empty and the size check in the caller
        // fails before any index is used.
        if (!logging->enabled())
            return {};
        emitter();
        // Switching off writes the footer, so the file is read only when the session is complete.
        logging->setEnabled(false);
        return readLines(path);
    }

private slots:
    void initTestCase()
    {
        // The name has a space on purpose: the records must show it as Demo_App in the name field,
        // while file names and message text keep the space.
        QCoreApplication::setApplicationName(QStringLiteral("Demo App"));
        logging = Logging::instance();
        QVERIFY(logging);
        // The object exists by now, so the argument makes no difference and the same pointer must
        // come back.
        QCOMPARE(Logging::instance(true), logging);
        QCOMPARE(Logging::instance(), logging);
        qInstallMessageHandler(quietHandler);
    }

    void cleanup()
    {
        // Has to come first, because the location can't be changed during a session. The message
        // pattern isn't reset here, so a test that changes it has to put it back.
        logging->setEnabled(false);
        logging->setOutputLocation(QUrl());
        logging->setAppend(false);
        logging->setName(QString());
        logging->setUserData(QString());
    }

    void defaultFile()
    {
        QCOMPARE(logging->enabled(), false);
        QCOMPARE(logging->messagePattern(), QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));
        // With no location set, switching on picks a file itself and announces it. This is why one
        // change of the location is expected although the test never sets one.
        QSignalSpy locationSpy(logging, &Logging::outputLocationChanged);
        QSignalSpy enabledSpy(logging, &Logging::enabledChanged);

        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        QCOMPARE(enabledSpy.count(), 1);
        QCOMPARE(locationSpy.count(), 1);
        const QString path = logging->outputLocation().toLocalFile();
        const QString folder = QDir::homePath() + QStringLiteral("/Velmora/Zintara/Logs/");
        QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(folder)
                                    + QStringLiteral("Demo App-\\d{8}-\\d{6}\\.log$"))
                     .match(path)
                     .hasMatch(),
                 qPrintable(path));

        // Setting the state it already has must neither emit a signal nor write a second header,
        // and the same goes for switching off twice below.
        logging->setEnabled(true);
        QCOMPARE(enabledSpy.count(), 1);
        QMessageLogger(nullptr, 0, nullptr, "Velmora.Ombrix.Core").debug("Loaded");
        logging->setEnabled(false);
        QCOMPARE(enabledSpy.count(), 2);
        logging->setEnabled(false);
        QCOMPARE(enabledSpy.count(), 2);
        // Sent after the session has ended. The count of 18 lines, 16 + 1 + 1, shows that it
        // didn't reach the file.
        QMessageLogger(nullptr, 0, nullptr, "Velmora.Ombrix.Core").debug("after the footer");

        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 18);
        // Header records have no structured data, hence the second dash, and their text starts
        // with a dollar sign that sets them apart from the program's own messages.
        const QString prefix = QStringLiteral(" %1 Demo_App %2 - - $ ")
                                   .arg(expectedHostName())
                                   .arg(QCoreApplication::applicationPid());
        for (int i = 0; i < headerNames.size(); ++i) {
            QVERIFY2(rfc5424().match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
            // The number in angle brackets is the facility times 8 plus the severity: 1 * 8 + 6 is
            // 14 for information, and the debug record further down has 1 * 8 + 7, which is 15.
            QVERIFY2(lines.at(i).startsWith(QStringLiteral("<14>1 ")), qPrintable(lines.at(i)));
            QVERIFY2(lines.at(i).contains(prefix + headerNames.at(i) + QStringLiteral(": ")), qPrintable(lines.at(i)));
        }
        QVERIFY(lines.at(1).endsWith(QStringLiteral("- - $ Application Name: Demo App")));
        const QString started = lines.at(0).section(QStringLiteral("$ Logging started: "), 1);
        QVERIFY2(QDateTime::fromString(started, Qt::ISODate).isValid(), qPrintable(started));
        QVERIFY(lines.at(16).startsWith(QStringLiteral("<15>1 ")));
        // The category appears twice: as a parameter in the structured data and, through the
        // default message pattern, in front of the text.
        QVERIFY(lines.at(16).endsWith(QStringLiteral(" - [Zintara@40391 category=\"Velmora.Ombrix.Core\"] "
                                                     "Velmora.Ombrix.Core: Loaded")));
        QVERIFY(lines.at(17).contains(QStringLiteral(" - - $ Logging ended: ")));

        // The chosen file stays the location; switching on again truncates it.
        locationSpy.clear();
        logging->setEnabled(true);
        logging->setEnabled(false);
        QCOMPARE(locationSpy.count(), 0);
        QCOMPARE(logging->outputLocation().toLocalFile(), path);
        // This session sends no message, so 16 + 1 lines remain. Had the file been appended to,
        // there would be 35.
        QCOMPARE(readLines(path).size(), 17);
    }

    void appendFile()
    {
        logging->setAppend(true);
        // In append mode the chosen name has no date and time, so later sessions find the same
        // file again.
        const QString path = QDir::homePath() + QStringLiteral("/Velmora/Zintara/Logs/Demo App.log");
        logging->setEnabled(true);
        QCOMPARE(logging->outputLocation(), QUrl::fromLocalFile(path));
        qInfo("first");
        logging->setEnabled(false);
        logging->setEnabled(true);
        qInfo("second");
        logging->setEnabled(false);
        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 36);
        // Each session adds 18 lines. The second one starts at index 18, and its message is at 18
        // + 16 = 34.
        QCOMPARE(messageOf(lines.at(16)), QStringLiteral("first"));
        QCOMPARE(messageOf(lines.at(34)), QStringLiteral("second"));
    }

    void locationWhileEnabled()
    {
        const QString path = tempFile(QStringLiteral("fixed.log"));
        logging->setOutputLocation(QUrl::fromLocalFile(path));
        logging->setEnabled(true);
        QSignalSpy spy(logging, &Logging::outputLocationChanged);
        // During a session the call has no effect at all: no signal, the old location stays, and
        // the other file is never created.
        logging->setOutputLocation(QUrl::fromLocalFile(tempFile(QStringLiteral("other.log"))));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(logging->outputLocation(), QUrl::fromLocalFile(path));
        logging->setEnabled(false);
        QVERIFY(!QFile::exists(tempFile(QStringLiteral("other.log"))));

        // Path variables apply to the location.
        logging->setOutputLocation(QUrl(QStringLiteral("~/variable.log")));
        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        logging->setEnabled(false);
        QVERIFY(QFile::exists(QDir::homePath() + QStringLiteral("/variable.log")));
    }

    void records_data()
    {
        // The columns up to userData describe the message's context and the settings, and expected
        // is the full record. In it {ts} stands for the timestamp together with the host name and
        // {pid} for the process id, both known only at run time.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("userData");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no context") << int(QtInfoMsg) << QByteArray() << 0 << QByteArray() << QByteArray()
                                    << QString() << QString() << "plain" << "<14>1 {ts} Demo_App {pid} - - plain";
        // A message without context still has a line number, 0, which the variable in the user
        // data shows. The structured data proper leaves such a line out.
        QTest::newRow("userData line") << int(QtInfoMsg) << QByteArray() << 0 << QByteArray() << QByteArray()
                                       << QString() << "%{line}" << "x" << "<14>1 {ts} Demo_App {pid} - [0] x";
        QTest::newRow("category") << int(QtDebugMsg) << QByteArray() << 0 << QByteArray()
                                  << QByteArray("Velmora.Ombrix.Core") << QString() << QString() << "Loaded"
                                  << "<15>1 {ts} Demo_App {pid} - [Zintara@40391 category=\"Velmora.Ombrix.Core\"] "
                                     "Velmora.Ombrix.Core: Loaded";
        // Inside quoted values a quote, a backslash and a closing bracket each get a backslash,
        // while an opening bracket doesn't. The message text isn't escaped. The file name keeps
        // its folders here, since only forward slashes separate them.
        QTest::newRow("escaped")
            << int(QtWarningMsg) << QByteArray("C:\\dir\\a.cpp") << 42
            << QByteArray("int Foo::operator[](const char *) \"q\"") << QByteArray("cat") << QString() << QString()
            << "say \"hi\" ]\\"
            << "<12>1 {ts} Demo_App {pid} - [Zintara@40391 category=\"cat\" function=\"int Foo::operator[\\](const "
               "char *) \\\"q\\\"\" filename=\"C:\\\\dir\\\\a.cpp\" line=\"42\"] cat: say \"hi\" ]\\";
        QTest::newRow("folders and no line")
            << int(QtCriticalMsg) << QByteArray("/src/core/x.cpp") << 0 << QByteArray() << QByteArray("c")
            << QString() << QString() << "m" << "<10>1 {ts} Demo_App {pid} - [Zintara@40391 category=\"c\" filename=\"x.cpp\"] c: m";
        // Variables in the user data are replaced and their values escaped like the others, with
        // file giving the full path and filename its last part. The unknown variable and the one
        // without a closing brace stay as written, and nothing in the message text is replaced.
        QTest::newRow("userData vars")
            << int(QtInfoMsg) << QByteArray("/src/a]b.cpp") << 7 << QByteArray("f()") << QByteArray("c")
            << QString() << "u@1 f=\"%{function}\" p=\"%{file}\" n=\"%{filename}\" l=\"%{line}\" k=\"%{category}\" %{x} %{line"
            << "%1 %{line}"
            << "<14>1 {ts} Demo_App {pid} - [Zintara@40391 category=\"c\" function=\"f()\" filename=\"a\\]b.cpp\" line=\"7\"]"
               "[u@1 f=\"f()\" p=\"/src/a\\]b.cpp\" n=\"a\\]b.cpp\" l=\"7\" k=\"c\" %{x} %{line] c: %1 %{line}";
        QTest::newRow("name with space") << int(QtInfoMsg) << QByteArray() << 0 << QByteArray() << QByteArray()
                                         << "My App" << QString() << "m" << "<14>1 {ts} My_App {pid} - - m";
        // Each character outside printable ASCII becomes one underscore. The emoji takes two
        // UTF-16 units but also gives just one, so the name ends in App_!.
        QTest::newRow("name not ascii") << int(QtInfoMsg) << QByteArray() << 0 << QByteArray() << QByteArray()
                                        << QString::fromUtf8("Büro\tApp\xF0\x9F\x98\x80!") << QString() << "m"
                                        << "<14>1 {ts} B_ro_App_! {pid} - - m";
        // The name is cut from 60 to 48 characters, the longest application name RFC 5424 allows.
        QTest::newRow("name too long") << int(QtInfoMsg) << QByteArray() << 0 << QByteArray() << QByteArray()
                                       << QString(60, QLatin1Char('n')) << QString() << "m"
                                       << "<14>1 {ts} " + QString(48, QLatin1Char('n')) + " {pid} - - m";
    }

    void records()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QByteArray, function);
        QFETCH(QByteArray, category);
        QFETCH(QString, name);
        QFETCH(QString, userData);
        QFETCH(QString, message);
        QFETCH(QString, expected);

        logging->setName(name);
        logging->setUserData(userData);
        const QStringList lines = session(tempFile(QStringLiteral("records.log")), [&] {
            // An empty array stands for information that is absent, so it is passed as a null
            // pointer, the way Qt does for a message without context.
            QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), line,
                                       function.isEmpty() ? nullptr : function.constData(),
                                       category.isEmpty() ? nullptr : category.constData());
            // Calls Qt's output function directly, since the logging macros would fill in this
            // file's own position instead of the row's values.
            qt_message_output(QtMsgType(type), context, message);
        });
        QCOMPARE(lines.size(), 18);
        const QString record = lines.at(16);
        QVERIFY2(rfc5424().match(record).hasMatch(), qPrintable(record));
        // The timestamp is taken from the record itself, so the comparison doesn't depend on the
        // clock. Its form has been checked by the pattern just before.
        const QString timestamp = record.section(QLatin1Char(' '), 1, 1);
        expected.replace(QStringLiteral("{ts}"), timestamp + QLatin1Char(' ') + expectedHostName());
        expected.replace(QStringLiteral("{pid}"), QString::number(QCoreApplication::applicationPid()));
        QCOMPARE(record, expected);
    }

    // Records of one session, each changing one thing the writer keeps between records.
    void consecutiveRecords()
    {
        const QString path = tempFile(QStringLiteral("consecutive.log"));
        // Half of a surrogate pair can't be encoded. The expected text goes through the same
        // conversion below, so the test requires that the record equals Qt's own replacement,
        // whatever that is.
        const QString lone = QString(QChar(0xD800)) + QLatin1String("x");
        const QString longText(70000, QLatin1Char('z'));
        const QStringList lines = session(path, [&] {
            // The two contexts share the category and differ in file, line and function, so
            // reusing the structured data of the previous record would show up.
            const QMessageLogContext a("/src/a.cpp", 1, "f()", "cat");
            const QMessageLogContext b("/src/b.cpp", 2, "g()", "cat");
            qt_message_output(QtInfoMsg, a, QStringLiteral("one"));
            qt_message_output(QtWarningMsg, a, QString::fromUtf8("B\xC3\xBCro \xF0\x9F\x98\x80"));
            qt_message_output(QtInfoMsg, b, lone);
            // Name and user data may change during a session and apply from the next record on.
            // The line variable is worked out for each record: 2 for the long text, sent with b,
            // and 1 for the next, sent with a.
            logging->setUserData(QStringLiteral("u l=\"%{line}\""));
            qt_message_output(QtInfoMsg, b, longText);
            qt_message_output(QtInfoMsg, a, QStringLiteral("two"));
            logging->setName(QStringLiteral("Other"));
            logging->setUserData(QString());
            qt_message_output(QtInfoMsg, a, QStringLiteral("three"));
        });
        // 16 header records, 6 messages and the footer.
        QCOMPARE(lines.size(), 23);
        const QString sdA = QStringLiteral("[Zintara@40391 category=\"cat\" function=\"f()\" filename=\"a.cpp\" line=\"1\"]");
        const QString sdB = QStringLiteral("[Zintara@40391 category=\"cat\" function=\"g()\" filename=\"b.cpp\" line=\"2\"]");
        const QStringList expected = {
            "<14>1 {ts} Demo_App {pid} - " + sdA + " cat: one",
            "<12>1 {ts} Demo_App {pid} - " + sdA + " cat: " + QString::fromUtf8(QString::fromUtf8("B\xC3\xBCro \xF0\x9F\x98\x80").toLocal8Bit()),
            "<14>1 {ts} Demo_App {pid} - " + sdB + " cat: " + QString::fromUtf8(lone.toLocal8Bit()),
            "<14>1 {ts} Demo_App {pid} - " + sdB + "[u l=\"2\"] cat: " + longText,
            "<14>1 {ts} Demo_App {pid} - " + sdA + "[u l=\"1\"] cat: two",
            "<14>1 {ts} Other {pid} - " + sdA + " cat: three",
        };
        for (int i = 0; i < expected.size(); ++i) {
            const QString record = lines.at(16 + i);
            QString want = expected.at(i);
            want.replace(QStringLiteral("{ts}"), record.section(QLatin1Char(' '), 1, 1) + QLatin1Char(' ') + expectedHostName());
            want.replace(QStringLiteral("{pid}"), QString::number(QCoreApplication::applicationPid()));
            QCOMPARE(record, want);
        }
    }

    // The kept prefix follows the clock and the locale's encoding, as the context's text does.
    void prefixFollowsSecondAndCodec()
    {
        const QString path = tempFile(QStringLiteral("prefix.log"));
        const QMessageLogContext context("/src/a.cpp", 1, "B\xC3\xBCro()", "cat");
        QTextCodec *original = QTextCodec::codecForLocale();
        QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
        QVERIFY(latin1);
        // For each record, the second just before and just after it was sent. The timestamp in the
        // file has to lie between the two, limits included.
        QList<QPair<qint64, qint64>> bounds;
        auto emitTimed = [&](const char *text) {
            const qint64 before = QDateTime::currentSecsSinceEpoch();
            qt_message_output(QtInfoMsg, context, QString::fromLatin1(text));
            bounds.append({before, QDateTime::currentSecsSinceEpoch()});
        };

        logging->setOutputLocation(QUrl::fromLocalFile(path));
        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        emitTimed("one");
        // Waits until the clock has passed the second of the first record, so that the second
        // record can't rightly carry the same timestamp.
        while (QDateTime::currentSecsSinceEpoch() <= bounds.constLast().second)
            QThread::msleep(20);
        emitTimed("two");
        // Only the third record is sent under Latin-1. The codec is global to the process, so it
        // is put back before any check that could leave the function early.
        QTextCodec::setCodecForLocale(latin1);
        emitTimed("three");
        QTextCodec::setCodecForLocale(original);
        logging->setEnabled(false);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Handled as raw bytes, because the file now holds text in two encodings and decoding it
        // as a whole would spoil one of them.
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The header, three records, the footer, and the empty piece that split() returns after
        // the last line break.
        QCOMPARE(lines.size(), 16 + 3 + 1 + 1);
        const QByteArray sd = "[Zintara@40391 category=\"cat\" function=\"B\xC3\xBCro()\" filename=\"a.cpp\" line=\"1\"]";
        const QList<QByteArray> expected = {sd + " cat: one", sd + " cat: two",
                                            QByteArray(sd).replace("\xC3\xBC", "\xFC") + " cat: three"};
        for (int i = 0; i < expected.size(); ++i) {
            const QByteArray record = lines.at(16 + i);
            const QByteArray stamp = record.split(' ').value(1);
            const qint64 second = QDateTime::fromString(QString::fromLatin1(stamp), Qt::ISODate).toSecsSinceEpoch();
            QVERIFY2(second >= bounds.at(i).first && second <= bounds.at(i).second, record.constData());
            const QByteArray want = "<14>1 " + stamp + ' ' + expectedHostName().toLatin1() + " Demo_App "
                                    + QByteArray::number(QCoreApplication::applicationPid()) + " - " + expected.at(i);
            QCOMPARE(record, want);
        }
    }

    void messagePattern()
    {
        QSignalSpy spy(logging, &Logging::messagePatternChanged);
        logging->setMessagePattern(QStringLiteral("[%{type}] %{message}"));
        // Setting the same pattern again must not emit a second signal.
        logging->setMessagePattern(QStringLiteral("[%{type}] %{message}"));
        QCOMPARE(spy.count(), 1);
        const QStringList lines = session(tempFile(QStringLiteral("pattern.log")), [] { qWarning("careful"); });
        // Put back before the checks, since cleanup() leaves the pattern alone and the later tests
        // expect the default one.
        logging->setMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));
        QCOMPARE(lines.size(), 18);
        QCOMPARE(messageOf(lines.at(16)), QStringLiteral("[warning] careful"));
    }

    void syslogSchemes_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("form");

        // The character after syslog selects the format: none or 1 gives RFC 5424 with version 1,
        // and 2 gives version 2. Both 0 and a letter fall back to the older RFC 3164 form.
        QTest::newRow("syslog") << "syslog" << "5424 1";
        QTest::newRow("syslog1") << "syslog1" << "5424 1";
        // QUrl turns the scheme into lower case, so this row shows that the spelling in the
        // location doesn't matter.
        QTest::newRow("SYSLOG2") << "SYSLOG2" << "5424 2";
        QTest::newRow("syslog0") << "syslog0" << "3164";
        QTest::newRow("syslogx") << "syslogx" << "3164";
    }

    void syslogSchemes()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, form);

        UdpReceiver receiver;
        QVERIFY(receiver.port());
        MessageCapture capture;
        capture.setForward(false);
        const QUrl url(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(receiver.port()));
        logging->setOutputLocation(url);
        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        QMessageLogger(nullptr, 0, nullptr, "Velmora.Ombrix.Core").debug("Loaded");
        logging->setEnabled(false);
        // The expected line is built from the parsed URL rather than from the text of the row,
        // because the logged URL has the scheme in lower case.
        QVERIFY(capture.texts().contains(resolveSignature + QStringLiteral(" url: QUrl(\"") + url.toString()
                                         + QStringLiteral("\") address: QHostAddress(\"127.0.0.1\") port: ")
                                         + QString::number(receiver.port())));

        // Collected after the session has ended, so that the footer is among the datagrams.
        const QList<QByteArray> datagrams = receiver.finish();
        QCOMPARE(datagrams.size(), 18);
        const QString record = QString::fromUtf8(datagrams.at(16));
        // One datagram is one record, so the line break that separates records in a file has no
        // place here.
        QVERIFY(!record.endsWith(QLatin1Char('\n')));
        if (form.startsWith(QStringLiteral("5424"))) {
            const QRegularExpressionMatch match = rfc5424().match(record);
            QVERIFY2(match.hasMatch(), qPrintable(record));
            // The second word of form, such as 2 in "5424 2", is the version that follows the
            // priority in the record.
            QCOMPARE(match.captured(2), form.section(QLatin1Char(' '), 1));
            QCOMPARE(match.captured(5), QStringLiteral("[Zintara@40391 category=\"Velmora.Ombrix.Core\"]"));
        } else {
            // This format has neither version, process id nor structured data, and the name is
            // followed by a colon.
            const QRegularExpression rfc3164(QStringLiteral(
                "^<15>[A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d %1 Demo_App: Velmora.Ombrix.Core: Loaded$")
                                                 .arg(QRegularExpression::escape(expectedHostName())));
            QVERIFY2(rfc3164.match(record).hasMatch(), qPrintable(record));
            const QDateTime now = QDateTime::currentDateTime();
            // The priority "<15>" takes the first 4 characters and the stamp the next 15: three
            // for the month, two for the day, eight for the time and two spaces.
            const QString stamp = record.mid(4, 15);
            // The stamp has no year, so only the time of day is compared. The English locale is
            // needed to read the month's name on any system.
            QVERIFY2(qAbs(QLocale(QLocale::English).toDateTime(stamp, QStringLiteral("MMM dd hh:mm:ss")).time()
                              .secsTo(now.time())) < 5,
                     qPrintable(stamp));
            QVERIFY(QString::fromUtf8(datagrams.at(1)).endsWith(QStringLiteral(" Demo_App: $ Application Name: Demo App")));
        }
    }

    void defaultPort()
    {
        MessageCapture capture;
        capture.setForward(false);
        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1")));
        logging->setEnabled(true);
        // UDP has no connection to set up, so switching on succeeds although the test starts no
        // receiver. The port is read from the log line instead.
        QVERIFY(logging->enabled());
        logging->setEnabled(false);
        QVERIFY(capture.contains(QStringLiteral("address: QHostAddress(\"127.0.0.1\") port: 514")));
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("line");

        // The test turns this into a path below the temporary folder, where a regular file takes
        // the place of the parent folder. An empty expected line means that no critical message
        // may appear.
        QTest::newRow("file under a file") << "file:under-a-file/x.log" << QString();
        QTest::newRow("empty host") << "syslog://" << resolveSignature + " Empty hostname: QUrl(\"syslog://\")";
        // Names ending in .invalid are reserved and never resolve, so the lookup has to fail on
        // any network.
        QTest::newRow("unknown host") << "syslog://nonexistent.invalid"
                                      << resolveSignature + " Remote host lookup error: \"nonexistent.invalid\"";
        // Ports end at 65535, so QUrl rejects the whole text and becomes empty. The message
        // therefore shows an empty URL and not the one given.
        QTest::newRow("port too big") << "syslog://127.0.0.1:99999" << resolveSignature + " Invalid URL: QUrl(\"\")";
    }

    void openFailures()
    {
        QFETCH(QString, location);
        QFETCH(QString, line);

        QFile blocker(tempFile(QStringLiteral("under-a-file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QUrl url(location);
        if (url.scheme() == QLatin1String("file"))
            url = QUrl::fromLocalFile(tempFile(url.path()));

        MessageCapture capture;
        capture.setForward(false);
        logging->setOutputLocation(url);
        QSignalSpy enabledSpy(logging, &Logging::enabledChanged);
        QElapsedTimer timer;
        timer.start();
        logging->setEnabled(true);
        // Limits the time a failing host lookup may hold up the caller, as switching on returns
        // only once the result is known.
        QVERIFY(timer.elapsed() < 10000);
        QVERIFY(!logging->enabled());
        // The state never became true, so no change may be announced, neither now nor when it is
        // switched off below.
        QCOMPARE(enabledSpy.count(), 0);
        const QStringList critical = capture.texts(QString(), QtCriticalMsg);
        if (line.isEmpty())
            QCOMPARE(critical, QStringList());
        else
            QCOMPARE(critical, QStringList{line});
        // Nothing reaches a log afterwards and switching off stays quiet.
        capture.clear();
        logging->setEnabled(false);
        QCOMPARE(enabledSpy.count(), 0);
        QCOMPARE(capture.texts(), QStringList());
    }

    void closedPort()
    {
        QUdpSocket probe;
        // Port 0 makes the system pick a free port. Closing the socket again leaves a port number
        // on which, most likely, nobody listens.
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 port = probe.localPort();
        probe.close();

        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(port)));
        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        QElapsedTimer timer;
        timer.start();
        // Records sent to a closed port come back as errors. They must neither end the session nor
        // slow the program down, which the limit of 20 seconds for 10000 messages checks.
        for (int i = 0; i < 10000; ++i)
            qInfo("message %d", i);
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(logging->enabled());
        logging->setEnabled(false);
    }

    // A receiver that starts on a port where records were refused (an ICMP error came back)
    // gets every record from then on, the first one included.
    void receiverStartsLater()
    {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 port = probe.localPort();
        probe.close();

        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(port)));
        logging->setEnabled(true);
        QVERIFY(logging->enabled());
        for (int i = 0; i < 3; ++i) {
            qInfo("refused %d", i);
            // The pause lets the refusal arrive before the next record is sent, so that an error
            // is already waiting on the socket when the receiver appears. An error left there can
            // make the next send fail, and "heard 0" would then be the record to go missing.
            QTest::qWait(20);
        }
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost), port));
        for (int i = 0; i < 5; ++i) {
            qInfo("heard %d", i);
            QTest::qWait(20);
        }
        logging->setEnabled(false);

        QStringList heard;
        // Datagrams have been queued in the socket since it was bound, so reading afterwards loses
        // none. The loop ends after half a second without a new one.
        while (receiver.hasPendingDatagrams() || receiver.waitForReadyRead(500)) {
            QByteArray datagram(int(receiver.pendingDatagramSize()), '\0');
            receiver.readDatagram(datagram.data(), datagram.size());
            const QString record = QString::fromUtf8(datagram);
            // Leaves out the footer. The section from -2 keeps the last two words, for instance
            // "heard 0".
            if (record.contains(QStringLiteral(" heard ")))
                heard << record.section(QLatin1Char(' '), -2);
        }
        QCOMPARE(heard, (QStringList{"heard 0", "heard 1", "heard 2", "heard 3", "heard 4"}));
    }

    void oversizeDatagram()
    {
        UdpReceiver receiver;
        QVERIFY(receiver.port());
        logging->setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(receiver.port())));
        logging->setEnabled(true);
        // Each character takes 2 bytes in UTF-8, so the text alone has 80000 bytes, more than a
        // datagram can carry over IPv4: 65535 - 20 - 8 = 65507.
        const QString big = QString(40000, QChar(0x00e9));
        qInfo().noquote() << big;
        qInfo().noquote() << QStringLiteral("before") + QChar(0) + QStringLiteral("after");
        logging->setEnabled(false);

        const QList<QByteArray> datagrams = receiver.finish();
        // An oversize record is shortened, not dropped or split, so the count is still 16 + 2 + 1.
        QCOMPARE(datagrams.size(), 19);
        const QByteArray cut = datagrams.at(16);
        QVERIFY(cut.size() <= 65507);
        QVERIFY(cut.size() >= 65500);
        const QString text = QString::fromUtf8(cut);
        // Cutting through the middle of a character would leave a stray byte, which decoding
        // replaces, and the bytes would no longer be equal after the round trip.
        QCOMPARE(text.toUtf8(), cut);
        QVERIFY(text.endsWith(QChar(0x00e9)));
        // The record ends at the NUL character, and what follows it is not sent.
        QVERIFY(datagrams.at(17).endsWith("before"));
    }

    void fileSizeLimit()
    {
        const QString path = tempFile(QStringLiteral("limited.log"));
        QProcess child;
        child.start(QStringLiteral("/bin/bash"),
                    {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 64; exec \"$0\" fsize \"$1\""),
                     QStringLiteral(LOGGING_CHILD), path});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The child gets to its end normally although its later records no longer fit.
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("done"));

        QFile file(path);
        QVERIFY(file.size() <= 64 * 1024);
        QVERIFY(file.size() > 60 * 1024);
        QStringList lines = readLines(path);
        const QByteArray raw = [&] { file.open(QIODevice::ReadOnly); return file.readAll(); }();
        // The limit can fall in the middle of a record. Such a partial last line is taken off, and
        // the lines before it must be whole.
        if (!raw.endsWith('\n'))
            lines.removeLast();
        QVERIFY(lines.size() > 16);
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(rfc5424().match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
            // Line i has to hold record i - 16, so up to the limit no record may be missing or out
            // of order.
            if (i >= 16)
                QVERIFY(messageOf(lines.at(i)).startsWith(QStringLiteral("record %1 ").arg(i - 16)));
        }
    }

    // Writes to a slowly read pipe that a signal keeps interrupting return early or fail with
    // EINTR; every record still arrives whole.
    void interruptedWrites()
    {
        const QString path = tempFile(QStringLiteral("interrupted.fifo"));
        // Removes a FIFO left by an earlier run, since mkfifo() fails if the path exists.
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Without O_NONBLOCK this open would wait for a writer, and the child that writes is
        // started only afterwards.
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        const int count = 40;
        QProcess child;
        child.start(QStringLiteral(LOGGING_CHILD), {QStringLiteral("interrupted"), path, QString::number(count)});
        QVERIFY(child.waitForStarted(10000));

        QByteArray received;
        QElapsedTimer timer;
        timer.start();
        char chunk[4096];
        while (timer.elapsed() < 120000) {
            const ssize_t got = ::read(reader, chunk, sizeof(chunk));
            if (got > 0)
                received.append(chunk, int(got));
            else if (got == 0 && child.state() == QProcess::NotRunning)
                break;
            // Read slowly, so that the writer finds the pipe full.
            QThread::usleep(got > 0 ? 100 : 2000);
            // No event loop runs here, so this call with no waiting time is what lets QProcess
            // notice that the child has ended.
            if (got <= 0)
                child.waitForFinished(0);
        }
        ::close(reader);
        if (child.state() != QProcess::NotRunning)
            child.waitForFinished(60000);
        QCOMPARE(child.state(), QProcess::NotRunning);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        QList<QByteArray> lines = received.split('\n');
        // The text ends with a line break, so the last piece is empty. Anything else would be a
        // record that was cut off.
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), 16 + count + 1);
        // At 200000 characters a record is larger than a pipe's usual 64 KiB, so it can't go out
        // in one piece while the reader is slow.
        const QString padding(200000, QLatin1Char('x'));
        for (int i = 0; i < count; ++i)
            QCOMPARE(messageOf(QString::fromLatin1(lines.at(16 + i))), QStringLiteral("long %1 %2").arg(i).arg(padding));
        QVERIFY(lines.constLast().contains("$ Logging ended: "));
    }

    void twoProcesses()
    {
        const QString path = tempFile(QStringLiteral("shared.log"));
        const int count = 5000;
        QProcess first, second;
        // Both children append to the same file at the same time, with 5000 messages each.
        first.start(QStringLiteral(LOGGING_CHILD), {QStringLiteral("append"), path, QStringLiteral("one"), QString::number(count)});
        second.start(QStringLiteral(LOGGING_CHILD), {QStringLiteral("append"), path, QStringLiteral("two"), QString::number(count)});
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);

        const QStringList lines = readLines(path);
        // Each process adds 16 header lines, its messages and a footer, so the total is 2 * 5017 =
        // 10034.
        QCOMPARE(lines.size(), 2 * (17 + count));
        QHash<QString, int> seen;
        for (const QString &line : lines) {
            // Records of the two may alternate in any order, but a record written in parts could
            // be mixed with one of the other process and would break the pattern.
            QVERIFY2(rfc5424().match(line).hasMatch(), qPrintable(line));
            ++seen[messageOf(line)];
        }
        for (int i = 0; i < count; ++i) {
            // A count of 1 rules out both lost and repeated records, and value() gives 0 for a
            // message that was never seen.
            QCOMPARE(seen.value(QStringLiteral("one %1").arg(i)), 1);
            QCOMPARE(seen.value(QStringLiteral("two %1").arg(i)), 1);
        }
    }
};

// No test needs a window, so a QCoreApplication is enough. It also provides the application name,
// the process id and the event loop that the waits rely on.
QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
