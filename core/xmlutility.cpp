/*
 * Turns XML, given as text or as a DOM element, into nested variant maps. Both entry points feed
 * MapBuilder the same sequence: start of an element, its attributes, then texts, comments and
 * child elements, then its end. The builder keeps a frame per open element; closing the element
 * turns the frame into a value, which goes into the parent's frame or, at depth zero, out to the
 * caller as the root. Names are interned inside the builder, so the name pointers it hands out are
 * valid only while it lives.
 */
#include "xmlutility.h"

#include "loggingcategories.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QHash>
#include <QJsonValue>
#include <QStringView>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Hashes the characters and not the address, so a view into the reader's buffer finds an entry
// whose key is a view of a stored string.
struct ViewHash
{
    size_t operator()(QStringView view) const noexcept { return qHash(view); }
};

// True when QString::arg would find a place marker ("%1", "%L1", any decimal digit) in format.
bool hasPlaceMarker(const QString &format)
{
    // After a percent sign that starts no marker the search resumes one character later, so "%%1"
    // is recognised at its second percent sign.
    for (int i = format.indexOf(QLatin1Char('%')); i >= 0; i = format.indexOf(QLatin1Char('%'), i + 1)) {
        int next = i + 1;
        if (next < format.size() && format.at(next) == QLatin1Char('L'))
            ++next;
        if (next < format.size() && format.at(next).digitValue() >= 0)
            return true;
    }
    return false;
}

// An exact copy: QStringRef::toString() may share the reader's whole buffer, and its capacity.
QString copyOf(const QStringRef &text)
{
    return QString(text.unicode(), text.size());
}

// An empty view counts as blank, because all_of is true for an empty range.
bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Builds the maps of one conversion without recursion: one frame per open element. Names are
// interned, so that equal keys share one string and groups compare by string identity.
class MapBuilder
{
public:
    explicit MapBuilder(const XmlUtility::Options &options)
        : m_options(options)
        , m_hasMarker(hasPlaceMarker(options.indexFormat))
        , m_commentName(intern(options.commentProperty))
    {
    }

    int depth() const { return m_depth; }

    void startElement(QStringView qualifiedName)
    {
        // m_depth, not the size of m_frames, tells how many elements are open. A closed frame
        // stays in the vector and serves the next element at that depth: a root with two childless
        // children needs two frames, not three.
        if (m_depth == int(m_frames.size()))
            m_frames.emplace_back();
        Frame &frame = m_frames[size_t(m_depth++)];
        frame.name = &propertyName(qualifiedName);
    }

    void attribute(QStringView qualifiedName, const QString &value)
    {
        // Keyed by the attribute's name: a prefixed key may equal another attribute's name.
        auto it = m_attributeKeys.find(qualifiedName);
        // The key is a view of the same character data that the stored pair shares, so it stays
        // valid as long as the entry. With the default prefix, the attribute id is kept under
        // "@id".
        if (it == m_attributeKeys.end()) {
            const QString name = qualifiedName.toString();
            it = m_attributeKeys.emplace(QStringView(name), std::make_pair(name, m_options.attributePrefix + name))
                     .first;
        }
        // Attributes go straight into the result, past addValue, so they are neither grouped into
        // lists nor named in the order list.
        top().result.insert(it->second.second, value);
    }

    // The last text or CDATA section of an element wins.
    void text(const QString &text) { top().text = text; }

    // Comments are added like child elements, so with the default options two of them become a
    // list under "#comment" and appear as "#comment[0]" and "#comment[1]" in the order list.
    void comment(const QString &text) { addValue(top(), *m_commentName, text); }

    // Closes the open element; the root's value and name go to rootValue and rootName.
    void endElement(QVariant *rootValue, const QString **rootName)
    {
        // The value must be built before the frame is cleared, and the depth lowered before
        // addValue, so that top() then means the parent. The reference stays valid because nothing
        // here adds to m_frames.
        Frame &frame = top();
        QVariant value = finish(frame);
        const QString *name = frame.name;
        frame.clear();
        --m_depth;
        if (m_depth == 0) {
            *rootValue = std::move(value);
            *rootName = name;
        } else {
            addValue(top(), *name, std::move(value));
        }
    }

private:
    // A group holds its first value alone: most names occur once, and need no list.
    struct Group
    {
        const QString *name;
        // Position in the frame's entries of the group's first value, where finish can put the
        // plain name if the value stays single.
        int firstEntry;
        int count = 0;
        QVariant first;
        QVariantList values;
    };

    // An order-list entry: the group and the index of the value within it.
    struct Entry
    {
        // An index, not a pointer, because the groups vector may reallocate as it grows.
        int group;
        int index;
    };

    // What has been gathered for one open element. Until finish runs, result holds the attributes
    // alone, while children and comments wait in groups and entries.
    struct Frame
    {
        const QString *name = nullptr;
        QVariantMap result;
        std::vector<Group> groups;
        std::vector<Entry> entries;
        QHash<const QString *, int> groupIndex;
        QString text;

        // The name is left as it is, since startElement overwrites it when the frame is reused.
        // Clearing the vectors keeps their capacity for the next element.
        void clear()
        {
            result = QVariantMap();
            groups.clear();
            entries.clear();
            groupIndex.clear();
            text = QString();
        }
    };

    // Groups are found by a short scan; elements with many distinct children use an index.
    static constexpr size_t scanLimit = 8;

    // Needs an open element: at depth 0 the index would be out of range, so toVariantMap checks
    // depth() before it passes on a text or comment.
    Frame &top() { return m_frames[size_t(m_depth - 1)]; }

    // Equal texts yield the same pointer. It stays valid for the builder's lifetime, because an
    // unordered_map does not move its elements when it rehashes and nothing is erased.
    const QString *intern(QStringView text)
    {
        auto it = m_strings.find(text);
        if (it == m_strings.end()) {
            const QString copy = text.toString();
            it = m_strings.emplace(QStringView(copy), copy).first;
        }
        return &it->second;
    }

    // Remembers the result per qualified name. When prefixes are dropped, a:item and b:item have
    // separate cache entries but the same interned "item", so their values fall into one group.
    const QString &propertyName(QStringView qualifiedName)
    {
        auto it = m_propertyNames.find(qualifiedName);
        if (it == m_propertyNames.end()) {
            const QString copy = qualifiedName.toString();
            const QString *name = intern(XmlUtility::propertyName(copy, m_options));
            it = m_propertyNames.emplace(QStringView(copy), std::make_pair(copy, name)).first;
        }
        return *it->second.second;
    }

    // Files a value under its name and records its place in document order. The name must come
    // from intern, because groups are matched by its address, not by its text.
    void addValue(Frame &frame, const QString &name, QVariant value)
    {
        int group = -1;
        if (frame.groups.size() <= scanLimit) {
            for (size_t i = 0; i < frame.groups.size(); ++i) {
                if (frame.groups[i].name == &name) {
                    group = int(i);
                    break;
                }
            }
        } else {
            group = frame.groupIndex.value(&name, -1);
        }
        if (group < 0) {
            group = int(frame.groups.size());
            frame.groups.push_back({&name, int(frame.entries.size()), 0, QVariant(), QVariantList()});
            // The index starts with the ninth group, when all nine are entered at once; a tenth
            // adds just itself. This matches the lookup above, which scans up to eight groups and
            // asks the index beyond that.
            if (frame.groups.size() > scanLimit) {
                if (frame.groupIndex.isEmpty()) {
                    for (size_t i = 0; i < frame.groups.size(); ++i)
                        frame.groupIndex.insert(frame.groups[i].name, int(i));
                } else {
                    frame.groupIndex.insert(&name, group);
                }
            }
        }
        Group &g = frame.groups[size_t(group)];
        // The count before the increment is the zero-based index of this value in its group.
        frame.entries.push_back({group, g.count});
        if (g.count == 0) {
            g.first = std::move(value);
        } else {
            // The second value turns the group into a list: the first one moves to its front,
            // which keeps document order and makes the recorded indexes fit.
            if (g.count == 1) {
                g.values.append(g.first);
                g.first = QVariant();
            }
            g.values.append(std::move(value));
        }
        ++g.count;
    }

    // Suffixes are made once and kept; with the format "[%1]", index 2 gives "[2]". A format
    // without a marker is used unchanged, as QString::arg would print a warning for it.
    const QString &suffix(int index)
    {
        while (m_suffixes.size() <= index)
            m_suffixes.append(m_hasMarker ? m_options.indexFormat.arg(m_suffixes.size()) : m_options.indexFormat);
        return m_suffixes.at(index);
    }

    // Kept per interned name for the whole conversion, so lists in many elements share the same
    // strings. The reference holds until the next append, so callers copy it at once.
    const QString &entryName(const QString &name, int index)
    {
        QVector<QString> &names = m_entryNames[&name];
        while (names.size() <= index)
            names.append(name + suffix(names.size()));
        return names.at(index);
    }

    // Chooses the form of an element's value. With default options an element with no content
    // becomes JSON null, one with just the text x becomes the string x, and one with id="1" and
    // that text becomes a map of "@id" and "#text".
    QVariant finish(Frame &frame)
    {
        QVariantMap &result = frame.result;
        const bool withOrder = !frame.entries.empty() && !m_options.nodesProperty.isEmpty();
        QVariantList order;
        if (withOrder) {
            order.reserve(int(frame.entries.size()));
            // Entries are first written with their index, and single ones are renamed below.
            // Children b, c, b start as b[0], c[0], b[1] and end as b[0], c, b[1].
            for (const Entry &entry : frame.entries)
                order.append(entryName(*frame.groups[size_t(entry.group)].name, entry.index));
        }

        // A single value's order entry becomes the plain name: the first entry that reads as
        // name + index 0, normally the value's own, unless an indexed entry of a repeated group
        // reads the same.
        QHash<QString, int> firstMatch;
        // With no repeated group, each single value's own entry is the right one, and the string
        // lookups can be skipped.
        const bool anyRepeated = std::any_of(frame.groups.begin(), frame.groups.end(),
                                             [](const Group &g) { return g.count > 1; });
        if (withOrder && anyRepeated) {
            for (const Group &group : frame.groups) {
                if (group.count == 1)
                    firstMatch.insert(entryName(*group.name, 0), group.firstEntry);
            }
            for (size_t i = 0; i < frame.entries.size(); ++i) {
                const Entry &entry = frame.entries[i];
                // Entries of single groups need no check: their names differ, so with index 0
                // added they can match just themselves.
                if (frame.groups[size_t(entry.group)].count < 2)
                    continue;
                // With the format "%1", a single child a1 reads a10, and so does the eleventh of
                // repeated children a. The earlier of the two entries gets the plain name a1.
                auto it = firstMatch.find(order.at(int(i)).toString());
                if (it != firstMatch.end() && int(i) < it.value())
                    it.value() = int(i);
            }
        }

        // Groups are inserted after the attributes, so a child whose name equals an attribute's
        // key replaces that attribute.
        for (Group &group : frame.groups) {
            if (group.count == 1) {
                result.insert(*group.name, group.first);
                if (withOrder) {
                    const int entry = anyRepeated ? firstMatch.value(entryName(*group.name, 0)) : group.firstEntry;
                    order[entry] = *group.name;
                }
            } else {
                result.insert(*group.name, group.values);
            }
        }
        if (withOrder)
            result.insert(m_options.nodesProperty, std::move(order));

        if (result.isEmpty()) {
            if (frame.text.isEmpty())
                return m_null;
            return frame.text;
        }
        if (!frame.text.isEmpty())
            result.insert(m_options.textProperty, frame.text);
        return QVariant(result);
    }

    // Held by reference, so the options must outlive the builder.
    const XmlUtility::Options &m_options;
    const bool m_hasMarker;
    // Copies of one variant share its data.
    const QVariant m_null = QVariant::fromValue(QJsonValue(QJsonValue::Null));
    std::unordered_map<QStringView, QString, ViewHash> m_strings;
    std::unordered_map<QStringView, std::pair<QString, const QString *>, ViewHash> m_propertyNames;
    std::unordered_map<QStringView, std::pair<QString, QString>, ViewHash> m_attributeKeys;
    std::unordered_map<const QString *, QVector<QString>> m_entryNames;
    QVector<QString> m_suffixes;
    // Set through intern, so it must stay declared after m_strings: members are initialised in
    // declaration order.
    const QString *m_commentName;
    std::vector<Frame> m_frames;
    int m_depth = 0;
};

// A map can be returned only if the root is wrapped under its name or is a map itself. A root
// holding just the text x gives an entry with rootProperty and an empty map without it.
QVariantMap rootMap(const QVariant &rootValue, const QString &rootName, const XmlUtility::Options &options)
{
    if (options.rootProperty)
        return QVariantMap{{rootName, rootValue}};
    if (rootValue.userType() == QMetaType::QVariantMap)
        return rootValue.toMap();
    return QVariantMap();
}

} // namespace

// Keys that are absent keep the defaults from the header. A key that is present counts even when
// empty: an empty nodesProperty turns the order list off.
XmlUtility::Options::Options(const QVariantMap &options)
{
    auto read = [&options](const char *key, QString &field) {
        const auto it = options.constFind(QLatin1String(key));
        if (it != options.constEnd())
            field = it->toString();
    };
    read("attributePrefix", attributePrefix);
    read("textProperty", textProperty);
    read("commentProperty", commentProperty);
    read("nodesProperty", nodesProperty);
    read("indexFormat", indexFormat);
    rootProperty = options.value(QStringLiteral("rootProperty"), rootProperty).toBool();
    preserveNamespaces = options.value(QStringLiteral("preserveNamespaces"), preserveNamespaces).toBool();
}

QVariantMap XmlUtility::toVariantMap(const QString &xml, const QVariantMap &options)
{
    const Options opts(options);
    MapBuilder builder(opts);
    QVariant rootValue;
    const QString *rootName = nullptr;

    // One streaming pass: the depth is checked before each element is opened.
    QXmlStreamReader reader(xml);
    // Names arrive as written, prefix included, and an undeclared prefix is no error; propertyName
    // decides later whether an element's prefix stays.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The depth is that before opening: the 1024th nested element sees 1023 and passes,
            // the next one sees 1024 and ends the conversion.
            if (builder.depth() >= maximumDepth) {
                qCDebug(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Too deeply nested, limit:" << maximumDepth;
                return QVariantMap();
            }
            builder.startElement(reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                builder.attribute(attribute.qualifiedName(), copyOf(attribute.value()));
            break;
        }
        case QXmlStreamReader::EndElement:
            builder.endElement(&rootValue, &rootName);
            break;
        // Skipping blank text also keeps the indentation after a child element from overwriting an
        // earlier text.
        case QXmlStreamReader::Characters:
            // As in a parsed DOM, texts of white space only are not part of the document.
            if (builder.depth() > 0 && (reader.isCDATA() || !isBlank(reader.text())))
                builder.text(copyOf(reader.text()));
            break;
        case QXmlStreamReader::Comment:
            if (builder.depth() > 0)
                builder.comment(copyOf(reader.text()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (builder.depth() > 0)
                qCDebug(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Unhandled node"
                                           << reader.processingInstructionTarget().toString();
            break;
        case QXmlStreamReader::EntityReference:
            if (builder.depth() > 0)
                qCDebug(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Unhandled node" << reader.name().toString();
            break;
        default:
            break;
        }
    }
    // Checked even if the root was closed, since extra content after it is an error too; no
    // partial map is returned.
    if (reader.hasError()) {
        qCDebug(FRAMEWORK_UTILITY) << Q_FUNC_INFO << reader.errorString() << "Line:" << reader.lineNumber()
                                   << "Column:" << reader.columnNumber();
        return QVariantMap();
    }
    return rootName ? rootMap(rootValue, *rootName, opts) : QVariantMap();
}

// Walks the tree without recursion: next holds, for each open element, the child to visit next,
// and grows and shrinks in step with the builder's frames.
QVariant XmlUtility::toVariant(const QDomElement &element, const Options &options)
{
    if (element.isNull())
        return QVariant();

    MapBuilder builder(options);
    QVariant rootValue;
    const QString *rootName = nullptr;
    std::vector<QDomNode> next;

    auto open = [&](const QDomElement &e) {
        builder.startElement(e.tagName());
        const QDomNamedNodeMap attributes = e.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomNode attribute = attributes.item(i);
            builder.attribute(attribute.nodeName(), attribute.nodeValue());
        }
        next.push_back(e.firstChild());
    };

    open(element);
    while (!next.empty()) {
        const QDomNode node = next.back();
        if (node.isNull()) {
            next.pop_back();
            builder.endElement(&rootValue, &rootName);
            continue;
        }
        // Advance before the node is handled: open pushes onto next, after which back() belongs to
        // the child.
        next.back() = node.nextSibling();
        switch (node.nodeType()) {
        case QDomNode::ElementNode:
            open(node.toElement());
            break;
        case QDomNode::TextNode:
        case QDomNode::CDATASectionNode:
            // nodeValue(): Qt's DOM does not count a CDATA section as character data.
            builder.text(node.nodeValue());
            break;
        case QDomNode::CommentNode:
            builder.comment(node.nodeValue());
            break;
        default:
            qCDebug(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Unhandled node" << node.nodeName();
            break;
        }
    }
    return rootValue;
}

// An existing entry of that name is replaced; repeated calls do not build a list.
void XmlUtility::addElement(const QDomElement &element, QVariantMap &map, const Options &options)
{
    map.insert(propertyName(element.tagName(), options), toVariant(element, options));
}

// Cuts at the first colon: soap:Body becomes Body, and a name without a colon is returned
// unchanged.
QString XmlUtility::propertyName(const QString &name, const Options &options)
{
    if (options.preserveNamespaces)
        return name;
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}
