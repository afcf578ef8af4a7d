/*
 * Checks the conversion of XML text to nested QVariantMaps, mainly through a table that compares
 * the result as JSON with a short expectation. The same rows are also run through a parsed
 * QDomDocument, so the text route and the DOM route are held to one result unless a row opts out.
 * Further tests cover how null reaches scripts, the exact debug messages, the nesting limit, and
 * external or exploding entities. MessageCapture objects are created before the conversions whose
 * messages are examined.
 */
#include "../common/messagecapture.h"
#include "xmlutility.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Prefix of the messages logged by toVariantMap(); it must match the function's declaration, so
// changing the parameters there means changing this text.
const char signature[] = "static QVariantMap XmlUtility::toVariantMap(const QString &, const QVariantMap &)";

// JSON objects are written with sorted keys, so maps with equal content give equal bytes and a
// failing comparison prints readable text.
QByteArray json(const QVariantMap &map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// Expectations are written with single quotes.
QByteArray json(const char *text)
{
    // The swap affects each single quote, so an expectation cannot contain an apostrophe as data.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text).replace('\'', '"'), &error);
    // A malformed expectation is a mistake in the table, not in the converter, so the program
    // stops instead of reporting a failed row.
    if (error.error != QJsonParseError::NoError)
        qFatal("Bad expectation %s: %s", text, qPrintable(error.errorString()));
    // Writing the parsed text out again brings it into the same form as the map, so key order and
    // spacing in the expectation do not matter.
    return document.toJson(QJsonDocument::Compact);
}

QString nested(int depth)
{
    // A level takes 7 characters, 3 to open and 4 to close: depth 2 gives "<a><a></a></a>".
    QString xml;
    xml.reserve(depth * 7);
    for (int i = 0; i < depth; ++i)
        xml += QLatin1String("<a>");
    for (int i = 0; i < depth; ++i)
        xml += QLatin1String("</a>");
    return xml;
}

// The same conversion over a parsed DOM, as callers holding a document use it.
QVariantMap throughDom(const QString &xml, const QVariantMap &options)
{
    QDomDocument document;
    // With namespace processing off, a tag name keeps its prefix, as in "x:item", and dropping it
    // is left to the conversion.
    if (!document.setContent(xml, false))
        return QVariantMap();
    const XmlUtility::Options parsed(options);
    // With the option set, the root is stored under its own name like any child; otherwise the map
    // is the content of the root.
    if (parsed.rootProperty) {
        QVariantMap map;
        XmlUtility::addElement(document.documentElement(), map, parsed);
        return map;
    }
    const QVariant value = XmlUtility::toVariant(document.documentElement(), parsed);
    // A root holding just text converts to a string and an empty root to null. Neither is a map,
    // so the answer is an empty one, as the "root text" row expects.
    return value.userType() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace

class TestXmlUtility : public QObject
{
    Q_OBJECT

private slots:
    void conversions_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<QByteArray>("expected");
        // False skips the DOM comparison, for input that the two parsers judge differently.
        QTest::addColumn<bool>("sameInDom");

        const QVariantMap none;
        const QVariantMap root{{"rootProperty", true}};
        // "a" occurs twice, so its values form a list and its entries in "#nodes" carry an index;
        // "b" and the comment occur once and do not. Read in sequence, "#nodes" gives the document
        // order that the map itself loses.
        QTest::newRow("example") << "<r><a>1</a><b>2</b><a>3</a><!--c--></r>" << none
                                 << QByteArray("{'#comment':'c','#nodes':['a[0]','b','a[1]','#comment'],'a':['1','3'],'b':'2'}")
                                 << true;
        QTest::newRow("root text") << "<r>t</r>" << none << QByteArray("{}") << true;
        QTest::newRow("root text, root property") << "<r>t</r>" << root << QByteArray("{'r':'t'}") << true;
        QTest::newRow("empty root") << "<r/>" << none << QByteArray("{}") << true;
        QTest::newRow("empty root, root property") << "<r></r>" << root << QByteArray("{'r':null}") << true;
        // The attribute forces a map, so the text moves to "#text"; without it, "e" would be the
        // plain string "t".
        QTest::newRow("attribute and text") << "<r><e x=\"v\">t</e></r>" << none
                                            << QByteArray("{'#nodes':['e'],'e':{'@x':'v','#text':'t'}}") << true;
        QTest::newRow("single child") << "<r><b>2</b></r>" << none << QByteArray("{'#nodes':['b'],'b':'2'}")
                                      << true;
        // An empty name for the order list leaves the list out.
        QTest::newRow("no order list") << "<r><a>1</a><a>2</a></r>" << QVariantMap{{"nodesProperty", ""}}
                                       << QByteArray("{'a':['1','2']}") << true;
        // The marker %1 takes the index and the result is appended to the name: "a" and "_0" give
        // "a_0".
        QTest::newRow("index format") << "<r><a>1</a><a>2</a></r>" << QVariantMap{{"indexFormat", "_%1"}}
                                      << QByteArray("{'#nodes':['a_0','a_1'],'a':['1','2']}") << true;
        const QString prefixed = "<r xmlns:x=\"u\" xmlns:y=\"v\"><x:item>1</x:item><y:item>2</y:item></r>";
        // Without their prefixes both elements are called "item" and fall into one group, while
        // the xmlns attributes keep their full names.
        QTest::newRow("prefixes dropped")
            << prefixed << none
            << QByteArray("{'@xmlns:x':'u','@xmlns:y':'v','#nodes':['item[0]','item[1]'],'item':['1','2']}")
            << true;
        // With prefixes the names differ, so there are two single values and no index.
        QTest::newRow("prefixes kept")
            << prefixed << QVariantMap{{"preserveNamespaces", true}}
            << QByteArray("{'@xmlns:x':'u','@xmlns:y':'v','#nodes':['x:item','y:item'],'x:item':'1','y:item':'2'}")
            << true;
        // The element loses its prefix but the attribute keeps it, and an undeclared prefix is not
        // an error.
        QTest::newRow("undeclared prefix") << "<r><z:e z:k=\"1\"/></r>" << none
                                           << QByteArray("{'#nodes':['e'],'e':{'@z:k':'1'}}") << true;
        QTest::newRow("prefixed root, root property")
            << "<x:r xmlns:x=\"u\"><e/></x:r>" << root
            << QByteArray("{'r':{'@xmlns:x':'u','#nodes':['e'],'e':null}}") << true;
        // Text on both sides of a child is not joined: "t2" replaces "t1".
        QTest::newRow("mixed content") << "<r>t1<b/>t2</r>" << none
                                       << QByteArray("{'#nodes':['b'],'#text':'t2','b':null}") << true;
        QTest::newRow("comment alone") << "<r><!--c--></r>" << none
                                       << QByteArray("{'#comment':'c','#nodes':['#comment']}") << true;
        // CDATA replaces the text before it. It is also kept when it is just a space, whereas
        // plain white space is dropped, as the next row shows.
        QTest::newRow("CDATA wins last") << "<r><e>x<![CDATA[<y> ]]></e><f><![CDATA[ ]]></f></r>" << none
                                         << QByteArray("{'#nodes':['e','f'],'e':'<y> ','f':' '}") << true;
        // A no-break space written as &#160; counts as white space too, so "f" is null.
        QTest::newRow("white space only") << "<r>\n  <e>\n  </e>\n  <f>&#160;&#32;\t</f>\n</r>" << none
                                          << QByteArray("{'#nodes':['e','f'],'e':null,'f':null}") << true;
        // &b; expands to "A-A", and &m; brings in a whole element, which becomes a child "i" like
        // one written in place.
        QTest::newRow("entities")
            << "<!DOCTYPE r [<!ENTITY a \"A\"><!ENTITY b \"&a;-&a;\"><!ENTITY m \"<i>&b;</i>\">]>"
               "<r><e>&b; &amp; &#x42;</e>&m;</r>"
            << none << QByteArray("{'#nodes':['e','i'],'e':'A-A & B','i':'A-A'}") << true;
        QTest::newRow("other nodes skipped") << "<r><?pi data?><e/></r>" << none
                                             << QByteArray("{'#nodes':['e'],'e':null}") << true;
        // The comment makes "e" a map with an order list of its own, which names the comment by
        // the chosen "note".
        QTest::newRow("own names")
            << "<r><e k=\"1\">t<!--c--></e></r>"
            << QVariantMap{{"textProperty", "txt"}, {"commentProperty", "note"}, {"attributePrefix", "-"}}
            << QByteArray("{'#nodes':['e'],'e':{'-k':'1','note':'c','#nodes':['note'],'txt':'t'}}") << true;
        // The prefix of one attribute's key may make another attribute's name.
        QTest::newRow("prefix like a name") << "<r><e x=\"1\"/><e _x=\"2\" x=\"3\"/></r>"
                                            << QVariantMap{{"attributePrefix", "_"}}
                                            << QByteArray("{'#nodes':['e[0]','e[1]'],'e':[{'_x':'1'},{'__x':'2','_x':'3'}]}")
                                            << true;
        // A null option is taken as empty text, not as a request for the default, so the text is
        // stored under an empty key.
        QTest::newRow("null option is empty") << "<r><e k=\"1\">t</e></r>" << QVariantMap{{"textProperty", QVariant()}}
                                              << QByteArray("{'#nodes':['e'],'e':{'@k':'1','':'t'}}") << true;
        // The comment name equals an element name, so both kinds share one list and one run of
        // indexes.
        QTest::newRow("comments share a group") << "<r><n>1</n><!--c--></r>" << QVariantMap{{"commentProperty", "n"}}
                                                << QByteArray("{'#nodes':['n[0]','n[1]'],'n':['1','c']}") << true;
        // Later entries replace earlier ones: attributes, groups, order list, text.
        QTest::newRow("element over attribute") << "<r a=\"attr\"><a>el</a></r>" << QVariantMap{{"attributePrefix", ""}}
                                                << QByteArray("{'#nodes':['a'],'a':'el'}") << true;
        QTest::newRow("order list over group") << "<r><a>1</a></r>" << QVariantMap{{"nodesProperty", "a"}}
                                               << QByteArray("{'a':['a']}") << true;
        // Inside "e", the child gives "a" the value "1" and enters the order list; then the text
        // "t" takes over the key, while the list still names "a".
        QTest::newRow("text over all") << "<r><e><a>1</a>t</e></r>" << QVariantMap{{"textProperty", "a"}}
                                       << QByteArray("{'#nodes':['e'],'e':{'#nodes':['a'],'a':'t'}}") << true;
        // "a1" + "0" reads like the eleventh "a": the first entry of that text is renamed.
        QTest::newRow("colliding entries")
            << "<r><a/><a/><a/><a/><a/><a/><a/><a/><a/><a/><a/><a1/></r>" << QVariantMap{{"indexFormat", "%1"}}
            << QByteArray("{'#nodes':['a0','a1','a2','a3','a4','a5','a6','a7','a8','a9','a1','a10'],"
                          "'a':[null,null,null,null,null,null,null,null,null,null,null],'a1':null}")
            << true;
        // With nothing to replace, the format is appended as it is, so both entries read "a#"; "b"
        // occurs once and gets no suffix.
        QTest::newRow("format without marker") << "<r><a/><a/><b/></r>" << QVariantMap{{"indexFormat", "#"}}
                                               << QByteArray("{'#nodes':['a#','a#','b'],'a':[null,null],'b':null}")
                                               << true;
        // Qt's DOM accepts these; they are not well-formed.
        QTest::newRow("undeclared entity") << "<r><e>&x;</e></r>" << none << QByteArray("{}") << false;
        QTest::newRow("repeated attribute") << "<r a=\"1\" a=\"2\"/>" << root << QByteArray("{}") << false;
        QTest::newRow("not well-formed") << "<r><a></r>" << none << QByteArray("{}") << true;
        QTest::newRow("empty text") << "" << none << QByteArray("{}") << true;
        // Even with the root property set, nothing of the first root is kept once the text proves
        // malformed.
        QTest::newRow("two roots") << "<r/><s/>" << root << QByteArray("{}") << true;
    }

    void conversions()
    {
        QFETCH(QString, xml);
        QFETCH(QVariantMap, options);
        QFETCH(QByteArray, expected);
        QFETCH(bool, sameInDom);

        MessageCapture capture;
        capture.setForward(false);
        const QVariantMap map = XmlUtility::toVariantMap(xml, options);
        QCOMPARE(json(map), json(expected.constData()));
        if (sameInDom)
            QCOMPARE(json(throughDom(xml, options)), json(map));
    }

    void nullReachesScriptAsNull()
    {
        const QVariantMap map = XmlUtility::toVariantMap("<r><e/><f>t</f></r>");
        // An empty element is stored as a QJsonValue holding null, not as an invalid QVariant.
        QCOMPARE(map.value("e").userType(), int(QMetaType::QJsonValue));
        QVERIFY(map.value("e").value<QJsonValue>().isNull());

        QJSEngine engine;
        engine.globalObject().setProperty("m", engine.toScriptValue(map));
        // Strict equality tells null from undefined, so a missing or undefined member would fail
        // here.
        QCOMPARE(engine.evaluate("m.e === null && m.f === 't' && m['#nodes'].length === 2").toBool(), true);
    }

    void messages()
    {
        MessageCapture capture;
        capture.setForward(false);

        // The four calls log one message apiece, and the checks below pick them by position, so
        // the order matters.
        XmlUtility::toVariantMap(QString());
        XmlUtility::toVariantMap("<r><a></r>");
        XmlUtility::toVariantMap("<r><?target data?><e/></r>");
        // The external DTD might declare "ref", so the parser reports an unresolved reference
        // instead of an error; without a DOCTYPE, as in the "undeclared entity" row, the input is
        // rejected.
        XmlUtility::toVariantMap("<!DOCTYPE r SYSTEM \"r.dtd\"><r><e>&ref;</e></r>");

        const QStringList texts = capture.texts("Velmora.Ombrix.Utility", QtDebugMsg);
        QCOMPARE(texts.size(), 4);
        // The signature contains parentheses, asterisks and the like, so it is escaped before it
        // goes into the pattern.
        const QRegularExpression parseError(QStringLiteral("^%1 \".+\" Line: \\d+ Column: \\d+$")
                                                .arg(QRegularExpression::escape(signature)));
        QVERIFY2(parseError.match(texts.at(0)).hasMatch(), qPrintable(texts.at(0)));
        QVERIFY2(parseError.match(texts.at(1)).hasMatch(), qPrintable(texts.at(1)));
        // The text is 10 characters long, and the mismatch shows once the closing tag has been
        // read.
        QVERIFY(texts.at(1).endsWith("Line: 1 Column: 10"));
        QCOMPARE(texts.at(2), QString(signature) + " Unhandled node \"target\"");
        QCOMPARE(texts.at(3), QString(signature) + " Unhandled node \"ref\"");

        // The DOM route names the unhandled node the same way.
        capture.clear();
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<r><?target data?></r>")));
        // Skipping the one child leaves the element empty, hence null.
        QVERIFY(XmlUtility::toVariant(document.documentElement(), XmlUtility::Options()).value<QJsonValue>().isNull());
        QCOMPARE(capture.texts("Velmora.Ombrix.Utility"),
                 QStringList("static QVariant XmlUtility::toVariant(const QDomElement &, const XmlUtility::Options &) "
                             "Unhandled node \"target\""));
    }

    void depthLimit_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        // The limit is inclusive: 1024 levels pass and 1025 do not. The last row is far beyond it,
        // to show that such input is turned down quickly and without exhausting the stack.
        QTest::newRow("1024") << 1024 << true;
        QTest::newRow("1025") << 1025 << false;
        QTest::newRow("200000") << 200000 << false;
    }

    void depthLimit()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);

        MessageCapture capture;
        capture.setForward(false);
        QElapsedTimer timer;
        timer.start();
        // With the root property set, the root is itself the first "a" in the map, so the steps
        // down match the depth.
        const QVariantMap map = XmlUtility::toVariantMap(nested(depth), {{"rootProperty", true}});
        QVERIFY(timer.elapsed() < 10000);

        const QString tooDeep = QString(signature) + " Too deeply nested, limit: 1024";
        if (accepted) {
            QVERIFY(!capture.contains("Too deeply nested"));
            // Walk down to the innermost element, which is empty.
            QVariant value = map.value("a");
            // The root counts as level 1. For depth 1024 the loop passes 1023 maps and ends on the
            // null of the innermost element.
            int levels = 1;
            while (value.userType() == QMetaType::QVariantMap) {
                value = value.toMap().value("a");
                ++levels;
            }
            QCOMPARE(levels, depth);
            QVERIFY(value.value<QJsonValue>().isNull());
        } else {
            QVERIFY(map.isEmpty());
            // Comparing the full list shows that the limit is reported once and no parse error
            // comes with it.
            QCOMPARE(capture.texts("Velmora.Ombrix.Utility"), QStringList(tooDeep));
        }
        // The next conversion is unaffected.
        QCOMPARE(XmlUtility::toVariantMap("<r><e>x</e></r>").value("e").toString(), QStringLiteral("x"));
    }

    void externalEntityNotFetched()
    {
        QTemporaryDir dir;
        // The file exists and is readable, so its text would turn up in the result if the entity
        // were loaded.
        const QString secret = dir.filePath("secret.txt");
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SECRET-TEXT");
        file.close();

        // Both markers are filled in a single pass, so a percent sign in the file's URL cannot be
        // mistaken for one.
        const QString xml = QStringLiteral("<!DOCTYPE r [<!ENTITY ext SYSTEM \"%1\">]><r><e>&ext;</e><f>%2</f></r>")
                                .arg(QUrl::fromLocalFile(secret).toString(), QStringLiteral("&ext;x"));
        MessageCapture capture;
        capture.setForward(false);
        const QVariantMap map = XmlUtility::toVariantMap(xml);
        QVERIFY(!json(map).contains("SECRET"));
        // The reference adds nothing: "e" counts as empty and gives null, and of "f" just the "x"
        // remains.
        QVERIFY(map.value("e").value<QJsonValue>().isNull());
        QCOMPARE(map.value("f").toString(), QStringLiteral("x"));
    }

    void entityExpansionBounded()
    {
        QString xml = QStringLiteral("<!DOCTYPE r [<!ENTITY e0 \"0123456789\">");
        // An entity refers ten times to the one before it, so e0 has 10 characters, e1 has 100,
        // and e9 would reach 10,000,000,000.
        for (int i = 1; i < 10; ++i)
            xml += QStringLiteral("<!ENTITY e%1 \"&e%2;&e%2;&e%2;&e%2;&e%2;&e%2;&e%2;&e%2;&e%2;&e%2;\">").arg(i).arg(i - 1);
        xml += QStringLiteral("]><r><e>&e9;</e></r>");

        MessageCapture capture;
        capture.setForward(false);
        QElapsedTimer timer;
        timer.start();
        // The conversion has to give up with an empty map and one message, well before the
        // expansion is complete.
        QVERIFY(XmlUtility::toVariantMap(xml).isEmpty());
        QVERIFY(timer.elapsed() < 10000);
        QCOMPARE(capture.texts("Velmora.Ombrix.Utility").size(), 1);
    }
};

// The XML and script classes used here work without a GUI application.
QTEST_GUILESS_MAIN(TestXmlUtility)
#include "tst_xmlutility.moc"
