/*
 * Tests how a leading "~" or "$NAME" in a path is replaced, and how paths and URLs turn into each
 * other. A value is looked up in the store, which is a set of dynamic properties on the
 * application object, then in the settings, then in the environment. pathVariableType() reports
 * these sources as 1, 2 and 3, and 0 when none has the name. Settings and environment are filled
 * once in initTestCase(), while init() empties the store before each test function and data row.
 */
#include "fileutility.h"
#include "macosutility.h"

#include "../common/messagecapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QtTest>

namespace {

const char categoryName[] = "Velmora.Runtime.Utility";
// Warnings begin with the full signature of the function, so a changed parameter list of
// resolvedPath() has to be repeated here.
const QString resolveSignature = QStringLiteral("static QString FileUtility::resolvedPath(const QString &, bool)");

void clearStore()
{
    QCoreApplication *app = QCoreApplication::instance();
    // The names arrive as a separate list, so removing properties inside the loop does not disturb
    // the iteration.
    const auto names = app->dynamicPropertyNames();
    for (const QByteArray &name : names) {
        // Setting an invalid QVariant removes a dynamic property. The prefix test spares
        // properties that are not path variables.
        if (name.startsWith("Velmora/Runtime/pathVariables."))
            app->setProperty(name.constData(), QVariant());
    }
}

} // namespace

class TestPathResolution : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSettings picks its storage from these two names, so they must be set before the default
        // constructor below runs.
        QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTest"));
        QCoreApplication::setApplicationName(QStringLiteral("paths"));
        QSettings settings;
        settings.beginGroup(QStringLiteral("Velmora/Runtime/pathVariables"));
        // The padding makes trimming visible: "$SETVAR/f" has to give "/data/f".
        settings.setValue(QStringLiteral("SETVAR"), QStringLiteral("  /data \t"));
        settings.setValue(QStringLiteral("BLANK"), QStringLiteral("   "));
        // Writing the values out before reading the status makes a failed write stop the run here,
        // not show up later as wrong paths.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
        // BLANK exists in the settings as spaces and here as a real path, so a lookup has to pass
        // over the blank text to find this one.
        qputenv("BLANK", "/from-env");
        qputenv("ENVVAR", "/env");
        // An inherited value for either name would hide the warnings that the undefined rows
        // expect.
        qunsetenv("NOSUCH");
        qunsetenv("docs");
    }

    void init() { clearStore(); }

    void resolve_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("store");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("warning");

        const QString home = QStringLiteral("/home/someone");
        const QVariantMap withHome{{QStringLiteral("HOME"), home}};
        const QString tmp = QDir::tempPath();
        // With an empty temporary path, "$TEMP/x" would give "/x", the same as an undefined
        // variable, and its rows would prove nothing.
        QVERIFY(!tmp.isEmpty());

        QTest::newRow("empty") << QString() << QVariantMap() << QString() << QString();
        QTest::newRow("relative") << "notes.txt" << QVariantMap() << "notes.txt" << QString();
        // The markers count only as the first character; further inside they are ordinary text.
        QTest::newRow("tilde inside") << "/tmp/~x" << withHome << "/tmp/~x" << QString();
        QTest::newRow("dollar inside") << "a/$TEMP" << QVariantMap() << "a/$TEMP" << QString();
        QTest::newRow("tilde") << "~" << withHome << home << QString();
        QTest::newRow("tilde slash") << "~/" << withHome << home + "/" << QString();
        QTest::newRow("tilde path") << "~/a/b" << withHome << home + "/a/b" << QString();
        QTest::newRow("tilde backslash") << "~\\a\\b" << withHome << home + "\\a\\b" << QString();
        // Text after the tilde is a variable name, not a user name: with docs set to "/d",
        // "~docs/a" becomes "/d/a". A bare tilde stands for HOME.
        QTest::newRow("tilde names a variable") << "~docs/a" << QVariantMap{{"docs", "/d"}} << "/d/a" << QString();
        QTest::newRow("tilde undefined") << "~docs/a" << withHome << "/a" << "Nonexistent Path variable \"docs\"";
        QTest::newRow("temp") << "$TEMP" << QVariantMap() << tmp << QString();
        QTest::newRow("temp path") << "$TEMP/x" << QVariantMap() << tmp + "/x" << QString();
        // The expected text is empty but not null, unlike in the first row, and resolve() checks
        // that difference.
        QTest::newRow("dollar alone") << "$" << QVariantMap() << QString("") << "Path variable name not specified";
        QTest::newRow("dollar slash") << "$/x" << QVariantMap() << "/x" << "Path variable name not specified";
        // A slash ends the name when there is one, so here the name is "a\b". Only without a slash
        // does a backslash end it, as in the next row, where V is replaced and "\c" is kept.
        QTest::newRow("backslash before slash") << "$a\\b/c" << QVariantMap{{"a\\b", "/v"}} << "/v/c" << QString();
        QTest::newRow("backslash ends name") << "$V\\c" << QVariantMap{{"V", "/v"}} << "/v\\c" << QString();
        QTest::newRow("case-sensitive") << "$home/x" << QVariantMap() << "/x" << "Nonexistent Path variable \"home\"";
        QTest::newRow("undefined") << "$NOSUCH/file" << QVariantMap() << "/file" << "Nonexistent Path variable \"NOSUCH\"";
        QTest::newRow("settings trimmed") << "$SETVAR/f" << QVariantMap() << "/data/f" << QString();
        QTest::newRow("blank settings falls to env") << "$BLANK/f" << QVariantMap() << "/from-env/f" << QString();
        QTest::newRow("environment") << "$ENVVAR/x" << QVariantMap() << "/env/x" << QString();
        QTest::newRow("store beats environment") << "$ENVVAR/x" << QVariantMap{{"ENVVAR", "/s"}} << "/s/x" << QString();
        // A value that ends in a separator is joined without doubling it: "/" with "/Documents"
        // gives "/Documents", and "/d/" with "/x" gives "/d/x".
        QTest::newRow("root home") << "~/Documents" << QVariantMap{{"HOME", "/"}} << "/Documents" << QString();
        QTest::newRow("root home alone") << "~/" << QVariantMap{{"HOME", "/"}} << "/" << QString();
        QTest::newRow("trailing separator") << "$D/x" << QVariantMap{{"D", "/d/"}} << "/d/x" << QString();
        // Variable names become property names, which are bytes, so a letter outside ASCII has to
        // survive that conversion.
        QTest::newRow("unicode name") << QString::fromUtf8("$n\u00e4me/x") << QVariantMap{{QString::fromUtf8("n\u00e4me"), "/u"}}
                                      << "/u/x" << QString();
    }

    void resolve()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, store);
        QFETCH(QString, expected);
        QFETCH(QString, warning);

        // The store is filled before the capture starts, so messages from setPathVariable() cannot
        // enter the comparison.
        for (auto it = store.cbegin(); it != store.cend(); ++it)
            FileUtility::setPathVariable(it.key(), it.value().toString());

        MessageCapture capture;
        capture.setForward(false);
        const QString result = FileUtility::resolvedPath(path);
        QCOMPARE(result, expected);
        // QString compares null and empty as equal, so the null state needs a check of its own.
        QCOMPARE(result.isNull(), expected.isNull());

        const QStringList warnings = capture.texts(QString::fromLatin1(categoryName), QtWarningMsg);
        // Rows without a warning demand silence, and the others demand exactly one line, so a
        // repeated warning fails as well.
        if (warning.isEmpty())
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        else
            QCOMPARE(warnings, QStringList{resolveSignature + " " + warning});
    }

    // A default enters the store on first use. Asking for the type leaves TEMP at 0; resolving
    // "$TEMP/x" stores it, and the type becomes 1.
    void defaultsAreStored()
    {
        MessageCapture capture;
        capture.setForward(false);
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("TEMP")), 0);
        QVERIFY(!FileUtility::pathVariableNames().contains(QStringLiteral("TEMP")));
        QCOMPARE(FileUtility::resolvedPath(QStringLiteral("$TEMP/x")), QDir::tempPath() + "/x");
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("TEMP")), 1);
        QVERIFY(FileUtility::pathVariableNames().contains(QStringLiteral("TEMP")));
        // The capture has run since the start, so the single line also shows that the earlier
        // queries wrote no debug output here.
        QCOMPARE(capture.texts(QString::fromLatin1(categoryName), QtDebugMsg),
                 QStringList{"static QString FileUtility::pathVariable(const QString &, const QString &, bool) "
                             "Setting default \"TEMP\" = \"" + QDir::tempPath() + "\""});
        // The whole map is compared, which shows that SETVAR and ENVVAR are not listed: it holds
        // stored variables only.
        QCOMPARE(FileUtility::pathVariablesMap(), (QVariantMap{{QStringLiteral("TEMP"), QDir::tempPath()}}));
        // HOME comes from the environment here, which is never copied into the store.
        QCOMPARE(FileUtility::homePath(), QDir::homePath());
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("HOME")), 3);
    }

    void sources()
    {
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("SETVAR")), 2);
        // The type tells where the name was found, not where the value came from: the blank
        // settings entry gives 2, although pathVariable() goes on to the environment.
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("BLANK")), 2);
        QCOMPARE(FileUtility::pathVariable(QStringLiteral("BLANK")), QStringLiteral("/from-env"));
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("ENVVAR")), 3);
        // A false last argument leaves out the environment here and the settings in the SETVAR
        // check below.
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("ENVVAR"), false), 0);
        QVERIFY(FileUtility::pathVariableExists(QStringLiteral("ENVVAR")));
        QVERIFY(!FileUtility::pathVariableNames().contains(QStringLiteral("ENVVAR")));
        QCOMPARE(FileUtility::pathVariable(QStringLiteral("SETVAR"), QString(), false), QString());

        FileUtility::setPathVariable(QStringLiteral("X"), QStringLiteral("/x"));
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("X")), 1);
        QVERIFY(FileUtility::pathVariableNames().contains(QStringLiteral("X")));
        // Setting an empty text removes the variable, so the type falls from 1 back to 0 and the
        // name leaves the list.
        FileUtility::setPathVariable(QStringLiteral("X"), QString(""));
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("X")), 0);
        QVERIFY(!FileUtility::pathVariableNames().contains(QStringLiteral("X")));
    }

    // setPathVariable() cannot produce this state, because an empty text removes the variable. The
    // property is therefore set directly, and it counts as defined: type 1, an empty replacement
    // and no warning.
    void emptyPropertyCountsAsDefined()
    {
        // A host may set the property to an empty (not null) text.
        qApp->setProperty(FileUtility::pathPropertyName(QStringLiteral("EMPTY")).constData(), QString(""));
        MessageCapture capture;
        capture.setForward(false);
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("EMPTY")), 1);
        QCOMPARE(FileUtility::resolvedPath(QStringLiteral("$EMPTY/x")), QStringLiteral("/x"));
        QVERIFY(capture.texts(QString::fromLatin1(categoryName), QtWarningMsg).isEmpty());
    }

    // An empty name is refused with a warning in both directions: reading returns the caller's
    // fallback, and writing stores nothing. Each expected message is registered before the call
    // that writes it.
    void emptyNames()
    {
        QTest::ignoreMessage(QtWarningMsg,
                             "static QString FileUtility::pathVariable(const QString &, const QString &, bool) Empty name");
        QCOMPARE(FileUtility::pathVariable(QString(), QStringLiteral("fallback")), QStringLiteral("fallback"));
        QTest::ignoreMessage(QtWarningMsg,
                             "static void FileUtility::setPathVariable(const QString &, const QString &) Empty name, value= \"v\"");
        FileUtility::setPathVariable(QString(), QStringLiteral("v"));
        QVERIFY(FileUtility::pathVariableNames().isEmpty());
    }

    void setHomePath()
    {
        QVERIFY(FileUtility::setHomePath(QDir::tempPath()));
        QCOMPARE(FileUtility::homePath(), QDir::tempPath());
        // False reports the missing folder, but the path is stored all the same, as the next line
        // shows by resolving "~/a" against it.
        QVERIFY(!FileUtility::setHomePath(QStringLiteral("/no/such/home")));
        QCOMPARE(FileUtility::resolvedPath(QStringLiteral("~/a")), QStringLiteral("/no/such/home/a"));
    }

    void urls_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("qrc") << QUrl("qrc:///a/b") << ":/a/b";
        // The path is taken in decoded form, so "%23" turns into "#" in the resource name.
        QTest::newRow("qrc encoded") << QUrl("qrc:///a%231.png") << ":/a#1.png";
        QTest::newRow("file") << QUrl("file:///tmp/x") << "/tmp/x";
        // Without slashes after the scheme the path itself begins with "~", so it is expanded like
        // a plain path. With HOME at "/h" the result is "/h/x".
        QTest::newRow("file tilde") << QUrl("file:~/x") << "/h/x";
        QTest::newRow("no scheme tilde") << QUrl("~/x") << "/h/x";
        QTest::newRow("no scheme variable") << QUrl("$H/y") << "/h/y";
        // A URL without a path gives a null text, while the next row keeps its path and drops
        // scheme and host.
        QTest::newRow("host without path") << QUrl("http://host") << QString();
        QTest::newRow("http path") << QUrl("http://host/p/q") << "/p/q";
    }

    void urls()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        FileUtility::setPathVariable(QStringLiteral("HOME"), QStringLiteral("/h"));
        FileUtility::setPathVariable(QStringLiteral("H"), QStringLiteral("/h"));
        const QString result = FileUtility::resolvedPath(url);
        QCOMPARE(result, expected);
        QCOMPARE(result.isNull(), expected.isNull());
    }

    void pathUrls()
    {
        QCOMPARE(FileUtility::pathUrl(QStringLiteral(":/images/a.png")), QUrl("qrc:///images/a.png"));
        // The text form is compared too, which pins the three slashes after the scheme.
        QCOMPARE(FileUtility::pathUrl(QStringLiteral(":/images/a.png")).toString(), QStringLiteral("qrc:///images/a.png"));
        QCOMPARE(FileUtility::pathUrl(QStringLiteral("/no/such/file")), QUrl::fromLocalFile("/no/such/file"));
        QCOMPARE(FileUtility::pathUrl(QDir::tempPath()), QUrl::fromLocalFile(QDir::tempPath()));
        QCOMPARE(FileUtility::resourcePathUrl(QStringLiteral("xximages/b.png")).toString(),
                 QStringLiteral("qrc:///images/b.png"));

        // Names holding URL delimiters survive the round trip.
        for (const QString &path : {QStringLiteral(":/a#1.png"), QStringLiteral(":/q?x=1"), QStringLiteral(":/sp%20ace b")}) {
            // Parsed as URL text, "#" would start a fragment, "?" a query, and "%20" would turn
            // into a space. The path must therefore be set as decoded text for resolvedPath() to
            // return it unchanged.
            const QUrl url = FileUtility::pathUrl(path);
            QCOMPARE(url.scheme(), QStringLiteral("qrc"));
            QCOMPARE(FileUtility::resolvedPath(url), path);
        }
        QCOMPARE(FileUtility::pathUrl(QStringLiteral(":/a#1.png")).toString(), QStringLiteral("qrc:///a%231.png"));

        FileUtility::setPathVariable(QStringLiteral("R"), QStringLiteral("/r"));
        // Variables are replaced before the URL is built, so no "$R" remains in it.
        QCOMPARE(FileUtility::resolvedPathUrl(QStringLiteral("$R/f")), QUrl::fromLocalFile("/r/f"));
    }

    void fileIds()
    {
        // An id needs the file scheme, an empty host and the exact lower-case "/.file/id=" path;
        // the next three lines each break one of these conditions.
        QVERIFY(MacOSUtility::isFileId(QUrl("file:///.file/id=6571367.2773272")));
        QVERIFY(!MacOSUtility::isFileId(QUrl("file://host/.file/id=6571367.2773272")));
        QVERIFY(!MacOSUtility::isFileId(QUrl("file:///.FILE/id=6571367.2773272")));
        QVERIFY(!MacOSUtility::isFileId(QUrl("file:///tmp/x")));
        const QUrl id("file:///.file/id=1.2");
        // This id comes back unchanged, not as an empty URL.
        QCOMPARE(MacOSUtility::resolvedPathUrl(id), id);
    }
};

QTEST_GUILESS_MAIN(TestPathResolution)
#include "tst_pathresolution.moc"
