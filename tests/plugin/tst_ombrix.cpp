/*
 * Exercises the Ombrix singleton from outside, through QML documents and the meta-object system,
 * without including its class. Most slots build their own engine, fetch the singleton with
 * singletonOf() and then call it by method or property name. The singleton is shared by all live
 * engines and goes with the last one, so each slot must let its engines die before the next
 * expects a fresh object. main() has a second role: started with --core-application, it is the
 * child process that notAGuiApplication() expects to crash.
 */
#include "../common/messagecapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QtTest>

namespace {

// Reads the singleton through a property of a throwaway object. The holder dies on return but the
// singleton stays, since its parent is an engine; callers must not delete the result. Returns null
// when the document can't be created.
QObject *singletonOf(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.0\nimport Velmora.Ombrix 1.0\nQtObject { property QtObject o: Ombrix }\n",
                      QUrl("qrc:/singleton.qml"));
    QScopedPointer<QObject> holder(component.create());
    return holder ? holder->property("o").value<QObject *>() : nullptr;
}

// Compiles a new document on every call, so a right answer also shows that the engine can still
// resolve the type and reach a live singleton.
QString readVersion(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.0\nimport Velmora.Ombrix 1.0\nQtObject { property string v: Ombrix.version }\n",
                      QUrl("qrc:/version.qml"));
    QScopedPointer<QObject> holder(component.create());
    return holder ? holder->property("v").toString() : QString();
}

// The red square covers pixels 10 to 29 in both directions on a 64 by 48 blue ground. So (2, 2) is
// blue, (15, 15) is red, and a grab of QRect(10, 10, 20, 20) is red throughout.
const char viewQml[] = "import QtQuick 2.15\n"
                       "Rectangle { width: 64; height: 48; color: \"#0000ff\"\n"
                       "  Rectangle { x: 10; y: 10; width: 20; height: 20; color: \"#ff0000\" } }\n";

} // namespace

class TestOmbrix : public QObject
{
    Q_OBJECT

private slots:
    void oneSingletonAcrossEngines()
    {
        auto *first = new QQmlEngine;
        auto *second = new QQmlEngine;
        // QPointer turns null when the object is destroyed, which lets the checks below tell a
        // surviving singleton from a deleted one.
        QPointer<QObject> ombrix = singletonOf(*first);
        QVERIFY(ombrix);
        QCOMPARE(singletonOf(*second), ombrix.data());
        QCOMPARE(ombrix->parent(), first);

        // The first engine goes while the second still uses the object.
        delete first;
        QVERIFY(ombrix);
        // Deleting a QObject deletes its children, so the singleton survives only because it was
        // given to the second engine in time.
        QCOMPARE(ombrix->parent(), second);
        QCOMPARE(readVersion(*second), QStringLiteral("1.2.15"));

        // With no other engine left to take it over, the singleton is destroyed along with its
        // parent.
        delete second;
        QVERIFY(!ombrix);

        QQmlEngine third;
        // A new engine after the last one must get a new object, not a pointer to the deleted one.
        QObject *fresh = singletonOf(third);
        QVERIFY(fresh);
        QCOMPARE(fresh->parent(), &third);
        QCOMPARE(readVersion(third), QStringLiteral("1.2.15"));
    }

    void grabs()
    {
        QQuickView view;
        QQmlComponent component(view.engine());
        component.setData(viewQml, QUrl("qrc:/view.qml"));
        QScopedPointer<QObject> root(component.create());
        QVERIFY(root);
        view.setContent(QUrl("qrc:/view.qml"), &component, root.data());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(50);

        QObject *ombrix = singletonOf(*view.engine());
        QVERIFY(ombrix);

        bool ok = false;
        // Two results are checked each time: invokeMethod() tells whether a method with this
        // signature was found and called, ok carries what the method itself returned. Without a
        // QRect argument the whole window is grabbed.
        QVERIFY(QMetaObject::invokeMethod(ombrix, "grabWindowToClipboard", Q_RETURN_ARG(bool, ok)));
        QVERIFY(ok);
        const QImage whole = QGuiApplication::clipboard()->image();
        QCOMPARE(whole.size(), QSize(64, 48));
        QCOMPARE(whole.pixelColor(2, 2), QColor(0, 0, 255));
        QCOMPARE(whole.pixelColor(15, 15), QColor(255, 0, 0));

        QVERIFY(QMetaObject::invokeMethod(ombrix, "grabWindowToClipboard", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QRect, QRect(10, 10, 20, 20))));
        QVERIFY(ok);
        const QImage part = QGuiApplication::clipboard()->image();
        QCOMPARE(part.size(), QSize(20, 20));
        QCOMPARE(part.pixelColor(0, 0), QColor(255, 0, 0));
        // Pixel (19, 19) of the part is (29, 29) in the window, the last red one; a grab shifted
        // by one pixel right or down would show blue here.
        QCOMPARE(part.pixelColor(19, 19), QColor(255, 0, 0));

        const QString file = QDir::tempPath() + QStringLiteral("/g.png");
        // The singleton expands $TEMP itself; the test reads the file back through
        // QDir::tempPath(), so both must name the same folder.
        QVERIFY(QMetaObject::invokeMethod(ombrix, "grabWindowToFile", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QString, QStringLiteral("$TEMP/g.png")),
                                          Q_ARG(QRect, QRect(10, 10, 20, 20))));
        QVERIFY(ok);
        const QImage saved(file, "PNG");
        QCOMPARE(saved.size(), QSize(20, 20));
        QCOMPARE(saved.pixelColor(5, 5), QColor(255, 0, 0));

        // The suffix selects the image format. Only the size is compared, as JPEG doesn't keep
        // exact colours.
        QVERIFY(QMetaObject::invokeMethod(ombrix, "grabWindowToFile", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QString, QStringLiteral("$TEMP/g.jpg"))));
        QVERIFY(ok);
        QCOMPARE(QImage(QDir::tempPath() + QStringLiteral("/g.jpg")).size(), QSize(64, 48));

        // An unknown suffix or a missing folder writes nothing.
        QVERIFY(QMetaObject::invokeMethod(ombrix, "grabWindowToFile", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QString, QStringLiteral("$TEMP/g.nosuchformat"))));
        QVERIFY(!ok);
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + QStringLiteral("/g.nosuchformat")));
        QVERIFY(QMetaObject::invokeMethod(ombrix, "grabWindowToFile", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QString, QStringLiteral("$TEMP/missing/g.png"))));
        QVERIFY(!ok);

        // Clearing the content makes the view delete the root item and forget the component, which
        // as a later local is destroyed before the view. The scoped pointer must then give up its
        // pointer, or the item would be deleted twice.
        view.setContent(QUrl(), nullptr, nullptr);
        root.take();
    }

    void noWindow()
    {
        QQmlEngine engine;
        QObject *ombrix = singletonOf(engine);
        QVERIFY(ombrix);
        // The text must match the logged message exactly: an expected message that never comes
        // fails the test.
        QTest::ignoreMessage(QtCriticalMsg, "QQuickWindow *Ombrix::window() const No QuickWindow found");
        // Starts as true, so the check below passes only if the call really wrote false.
        bool ok = true;
        QVERIFY(QMetaObject::invokeMethod(ombrix, "grabWindowToClipboard", Q_RETURN_ARG(bool, ok)));
        QVERIFY(!ok);
    }

    void scaleFactor()
    {
        // CTest runs this under QT_FONT_DPI=72 and 144.
        const qreal dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
        // An unset or non-numeric variable reads as 0 and stops the test here.
        QVERIFY(dpi > 0);
        QQmlEngine engine;
        QObject *ombrix = singletonOf(engine);
        QVERIFY(ombrix);
        // 72 dpi is the reference: 72 gives a factor of 1 and 144 gives 2.
        QCOMPARE(ombrix->property("displayScaleFactor").toReal(), dpi / 72.0);

        QSignalSpy spy(ombrix, SIGNAL(displayScaleFactorChanged()));
        // 96 differs from both values CTest sets, so the factor has to change and the signal has
        // to fire.
        QVERIFY(QMetaObject::invokeMethod(ombrix, "onLogicalDotsPerInchChanged", Q_ARG(qreal, 96)));
        QCOMPARE(spy.count(), 1);

        // A factor set by hand takes precedence: the next dots-per-inch report leaves the signal
        // count at 2.
        ombrix->setProperty("displayScaleFactor", 1.5);
        QCOMPARE(spy.count(), 2);
        QVERIFY(QMetaObject::invokeMethod(ombrix, "onLogicalDotsPerInchChanged", Q_ARG(qreal, 96)));
        QCOMPARE(spy.count(), 2);

        QTest::ignoreMessage(QtDebugMsg, "void Ombrix::setDisplayScaleFactor(qreal) Reset to default scale factor");
        // Zero drops the factor set by hand. The default is worked out from the real screen again,
        // not from the 96 reported above: under 144 dpi it returns to 2, not to 96 / 72.
        ombrix->setProperty("displayScaleFactor", 0);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(ombrix->property("displayScaleFactor").toReal(), dpi / 72.0);
    }

    void componentCache()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Cached.qml"));
        // The disk cache takes a compiled file whose source has the same modification time: two
        // writes within one tick of the file system's clock would look alike, so each write
        // gets a time of its own.
        auto writeValue = [&path](int value) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("import QtQml 2.0\nQtObject { property int value: " + QByteArray::number(value) + " }\n");
            // The data must reach the file before its time is set, as a later write would replace
            // that time with the current one.
            QVERIFY(file.flush());
            // Value 1 and value 2 give times 60 seconds apart.
            const QDateTime modified = QDateTime::fromSecsSinceEpoch(1600000000 + 60 * value, Qt::UTC);
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        };
        auto loadValue = [&path](QQmlEngine &engine) {
            QQmlComponent component(&engine, QUrl::fromLocalFile(path));
            QScopedPointer<QObject> object(component.create());
            // -1 marks a document that could not be created, as the test writes only 1 and 2.
            return object ? object->property("value").toInt() : -1;
        };

        QQmlEngine engine;
        writeValue(1);
        QCOMPARE(loadValue(engine), 1);
        writeValue(2);
        // The file already says 2, but the engine still answers from its component cache. Without
        // this step the final check could pass with no cache involved.
        QCOMPARE(loadValue(engine), 1);

        // The cache is cleared from a document running in the same engine, so the call arrives as
        // it would from an app's QML.
        QQmlComponent caller(&engine);
        caller.setData("import QtQml 2.0\nimport Velmora.Ombrix 1.0\n"
                       "QtObject { Component.onCompleted: Ombrix.clearComponentCache() }\n",
                       QUrl("qrc:/clear.qml"));
        QScopedPointer<QObject> cleared(caller.create());
        QVERIFY2(cleared, qPrintable(caller.errorString()));
        QCOMPARE(loadValue(engine), 2);
    }

    void debugLines()
    {
        const QString core = QStringLiteral("Velmora.Ombrix.Core");
        MessageCapture capture;
        capture.setForward(false);
        QQmlEngine engine;
        // The capture is already in place here, because the constructor's lines are written while
        // the singleton is created.
        QObject *ombrix = singletonOf(engine);
        QVERIFY(ombrix);
        const QString constructor = QStringLiteral("Ombrix::Ombrix(QObject *) ");
        QStringList constructed = capture.texts(core, QtDebugMsg).filter(constructor);
        QCOMPARE(constructed.size(), 4);
        QVERIFY(constructed.at(0).startsWith(constructor + "devicePixelRatio "));
        QVERIFY(constructed.at(1).startsWith(constructor + "primaryScreen.physicalDotsPerInch "));
        QVERIFY(constructed.at(2).startsWith(constructor + "primaryScreen.logicalDotsPerInch "));
        QCOMPARE(constructed.at(3), constructor + "referenceDotsPerInch 72");

        // A fresh singleton reads the home folder once, from the host's property when it has one.
        const char homeVariable[] = "Velmora/Runtime/pathVariables.HOME";
        // The value under this key is saved and put back around the reads, so the test leaves the
        // application's properties as it found them.
        const QVariant storedHome = qApp->property(homeVariable);
        const QString hostHome = QDir::tempPath();
        qApp->setProperty("userHomePath", hostHome);
        capture.clear();
        QCOMPARE(ombrix->property("userHomePath").toString(), hostHome);
        // The second read must return the same folder without logging; the comparison below
        // expects exactly one line for both.
        QCOMPARE(ombrix->property("userHomePath").toString(), hostHome);
        // Setting an invalid QVariant removes the dynamic property.
        qApp->setProperty("userHomePath", QVariant());
        qApp->setProperty(homeVariable, storedHome);
        QCOMPARE(capture.texts(core, QtDebugMsg),
                 QStringList(QStringLiteral("QString Ombrix::userHomePath() App property: \"") + hostHome + '"'));

        capture.clear();
        QVERIFY(QMetaObject::invokeMethod(ombrix, "collectGarbage"));
        QCOMPARE(capture.texts(core, QtDebugMsg), QStringList(QStringLiteral("void Ombrix::collectGarbage()")));

        capture.clear();
        QTimer timer;
        // A marker value, so a call that leaves the result untouched fails the comparison below.
        QString result = QStringLiteral("unset");
        QVERIFY(QMetaObject::invokeMethod(ombrix, "objectToString", Q_RETURN_ARG(QString, result),
                                          Q_ARG(QObject *, &timer)));
        QCOMPARE(result, QString());
        const QStringList lines = capture.texts(core, QtDebugMsg);
        // Guards the fixed indexes below, which take the first three lines and the last two.
        QVERIFY(lines.size() > 4);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("QString Ombrix::objectToString(QObject *) const QTimer(")),
                 qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), QStringLiteral("static className QObject"));
        QCOMPARE(lines.at(2), QStringLiteral("property objectName typeName QString isEnumType false"));
        QVERIFY(lines.contains(QStringLiteral("property timerType typeName Qt::TimerType isEnumType true")));
        QVERIFY(lines.contains(QStringLiteral("method timeout signature timeout()")));
        // The class chain closes the dump, from the object's own class to its base, with the base
        // indented by two spaces.
        QCOMPARE(lines.mid(lines.size() - 2),
                 (QStringList{QStringLiteral("metaObject className QTimer"),
                              QStringLiteral("  metaObject className QObject")}));

        capture.clear();
        QVERIFY(QMetaObject::invokeMethod(ombrix, "objectToString", Q_RETURN_ARG(QString, result),
                                          Q_ARG(QObject *, nullptr)));
        QCOMPARE(result, QStringLiteral("null"));
        QCOMPARE(capture.texts(core, QtDebugMsg),
                 QStringList(QStringLiteral("QString Ombrix::objectToString(QObject *) const QObject(0x0)")));
    }

    void notAGuiApplication()
    {
        QProcess child;
        // The expected abort would end the whole test run, so this executable starts itself again
        // and lets the child crash instead.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--core-application")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(child.readAllStandardError().contains("This is not a GUI application"));
    }
};

int main(int argc, char **argv)
{
    // Decided before any application object exists, since a process may hold only one. The flag
    // has to be the last argument.
    if (argc > 1 && qstrcmp(argv[argc - 1], "--core-application") == 0) {
        QCoreApplication app(argc, argv);
        QQmlEngine engine;
        singletonOf(engine);
        // Reached only if creating the singleton did not abort; the normal exit then fails the
        // parent's CrashExit check.
        return 0;
    }
    QGuiApplication app(argc, argv);
    TestOmbrix test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ombrix.moc"
