#ifndef XMLUTILITY_H
#define XMLUTILITY_H

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QDomElement;

// Turns XML text into a JSON-like map: attributes, child elements, texts and comments become
// entries under configurable names, repeated children become lists, and an order list keeps
// the document order of the children.
class XmlUtility
{
public:
    XmlUtility() = delete;

    struct Options
    {
        Options() = default;
        explicit Options(const QVariantMap &options);

        QString attributePrefix = QStringLiteral("@");
        QString textProperty = QStringLiteral("#text");
        QString commentProperty = QStringLiteral("#comment");
        QString nodesProperty = QStringLiteral("#nodes");
        QString indexFormat = QStringLiteral("[%1]");
        bool rootProperty = false;
        bool preserveNamespaces = false;
    };

    // Elements nested deeper than this (the root counts as 1) make the text refused.
    static constexpr int maximumDepth = 1024;

    static QVariantMap toVariantMap(const QString &xml, const QVariantMap &options = QVariantMap());
    static QVariant toVariant(const QDomElement &element, const Options &options);
    static void addElement(const QDomElement &element, QVariantMap &map, const Options &options);
    static QString propertyName(const QString &name, const Options &options);
};

#endif
