/*
 * Checks the plug-in's translations in three forms: the compiled catalogues in the resources, the
 * .ts sources they are edited in, and the texts that lupdate finds marked in the dialogs. The
 * table in german() is the common reference: its pairs say which texts must exist, and its German
 * strings are compared word for word. readTs() reduces a .ts file to the facts the tests compare,
 * and serves both the hand-edited sources and lupdate's output. A new or changed text therefore
 * needs the table, the counts and every non-English catalogue changed together.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using Pair = QPair<QString, QString>;

const QStringList &locales()
{
    static const QStringList all = {
        "ar", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "he", "hr", "it", "ja", "ko", "lt",
        "lv", "nb_NO", "nl", "pl", "pt_BR", "pt_PT", "ro", "ru", "sr", "sv", "th", "tr", "vi", "zh_CN",
        "zh_HK", "zh_TW",
    };
    return all;
}

// The (context, source) pairs of every catalogue but the English one, with the German texts.
const QList<QPair<Pair, QString>> &german()
{
    // A text is identified by its exact characters, so "Orientation" and "Orientation:" are two
    // entries.
    static const QList<QPair<Pair, QString>> all = {
        {{"CameraProperties", "Auto"}, "Automatisch"},
        {{"CameraProperties", "Camera"}, "Kamera"},
        {{"CameraProperties", "Cloudy"}, QString::fromUtf8("Bewölkt")},
        {{"CameraProperties", "Contrast"}, "Kontrast"},
        {{"CameraProperties", "Fill"}, QString::fromUtf8("Füllen")},
        {{"CameraProperties", "Flash"}, "Blitz"},
        {{"CameraProperties", "Fluorescent"}, "Neonlicht"},
        {{"CameraProperties", "Index:"}, "Index:"},
        {{"CameraProperties", "Off"}, "Aus"},
        {{"CameraProperties", "Orientation"}, "Ausrichtung"},
        {{"CameraProperties", "Orientation:"}, "Ausrichtung:"},
        {{"CameraProperties", "Red Eye"}, "Rote-Augen-Effekt"},
        {{"CameraProperties", "Saturation"}, QString::fromUtf8("Sättigung")},
        {{"CameraProperties", "Sharpening"}, "Scharfzeichnen"},
        {{"CameraProperties", "Sunlight"}, "Sonnenlicht"},
        {{"CameraProperties", "Tungsten"}, "Kunstlicht"},
        {{"CameraProperties", "White Balance"}, QString::fromUtf8("Weißabgleich")},
        {{"ImageCaptureDialog", "Capture"}, "Erfassen"},
        {{"ImageChooserDialog", "Images"}, "Bilder"},
    };
    return all;
}

// The set loses order and duplicates, which is why the tests also compare a message count.
QSet<Pair> allPairs()
{
    QSet<Pair> pairs;
    for (const auto &entry : german())
        pairs.insert(entry.first);
    return pairs;
}

// What readTs() found. The other fields can be relied on only when error is empty.
struct TsFile
{
    QString language;
    QSet<Pair> pairs;
    // Counts every translation element, repeats included: a text listed twice gives 20 here while
    // pairs still holds 19.
    int messages = 0;
    QStringList typed; // "source: type" of every message with a type attribute
    QString error;
};

TsFile readTs(const QString &path)
{
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ts.error = file.errorString();
        return ts;
    }
    QXmlStreamReader xml(&file);
    // Both variables carry over between elements: a context name applies to all messages after it,
    // and a source to the translation that follows it. The reader depends on that order in the
    // file.
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS")) {
            ts.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // An unfinished "Auto" is recorded as "Auto: unfinished". A finished message has no
            // type attribute and adds nothing.
            if (!type.isEmpty())
                ts.typed << source + QStringLiteral(": ") + type;
            ts.pairs.insert({context, source});
            ++ts.messages;
        }
    }
    // Malformed XML also ends the loop, with only part of the messages counted, so the error has
    // to be passed on.
    if (xml.hasError())
        ts.error = xml.errorString();
    return ts;
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void compiled_data()
    {
        QTest::addColumn<QString>("locale");
        for (const QString &locale : locales())
            QTest::newRow(qPrintable(locale)) << locale;
    }

    void compiled()
    {
        QFETCH(QString, locale);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/languages/OmbrixPlugin_") + locale + QStringLiteral(".qm")));
        // The English catalogue is empty on purpose of this test's expectation: it loads, holds
        // nothing, and Qt refuses to install an empty translator. English users then see the
        // source texts themselves.
        if (locale == QLatin1String("en")) {
            QVERIFY(translator.isEmpty());
            QVERIFY(!QCoreApplication::installTranslator(&translator));
            return;
        }
        for (const auto &entry : german()) {
            // translate() gives an empty string for a text the catalogue lacks. Only German is
            // compared by wording; for the other locales any text will do.
            const QString text = translator.translate(qPrintable(entry.first.first), qPrintable(entry.first.second));
            if (locale == QLatin1String("de"))
                QCOMPARE(text, entry.second);
            else
                QVERIFY2(!text.isEmpty(), qPrintable(entry.first.first + " / " + entry.first.second));
        }
        // Installing reports success only for a translator with content, and removing it keeps
        // this row's texts out of the next row.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QVERIFY(QCoreApplication::removeTranslator(&translator));
    }

    // The sources are edited by hand: each holds the 19 texts, all finished, under its own locale.
    void sources_data() { compiled_data(); }

    void sources()
    {
        QFETCH(QString, locale);
        // The folder macro and the literal after it are joined at compile time; for "de" the path
        // ends in /OmbrixPlugin_de.ts.
        const TsFile ts = readTs(QStringLiteral(OMBRIX_LANGUAGES_DIR "/OmbrixPlugin_") + locale + QStringLiteral(".ts"));
        QVERIFY2(ts.error.isEmpty(), qPrintable(ts.error));
        QCOMPARE(ts.language, locale);
        // The English source must have no messages, so the checks below cannot apply to it.
        if (locale == QLatin1String("en")) {
            QCOMPARE(ts.messages, 0);
            return;
        }
        // The count and the set work together: the count finds duplicates, the set finds wrong or
        // missing texts.
        QCOMPARE(ts.messages, 19);
        QCOMPARE(ts.pairs, allPairs());
        QVERIFY2(ts.typed.isEmpty(), qPrintable(ts.typed.join(", ")));
    }

    // The documents mark exactly the catalogued texts, less "Index:" which no document uses.
    void markedTexts()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // lupdate merges into a file that exists, so a fresh folder makes sure that the result
        // holds only what the documents mark now.
        const QString out = dir.filePath(QStringLiteral("marked.ts"));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(OMBRIX_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral(OMBRIX_DIALOGS_DIR), QStringLiteral("-ts"), out});
        QVERIFY(lupdate.waitForFinished(60000));
        // The channels are merged, so a failure shows lupdate's errors as well as its normal
        // output.
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
        const TsFile ts = readTs(out);
        QVERIFY2(ts.error.isEmpty(), qPrintable(ts.error));
        QSet<Pair> expected = allPairs();
        expected.remove({QStringLiteral("CameraProperties"), QStringLiteral("Index:")});
        QCOMPARE(ts.pairs, expected);
        // The 19 catalogued texts less "Index:". The typed list is not checked, because lupdate
        // marks new texts as unfinished.
        QCOMPARE(ts.messages, 18);
    }
};

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
