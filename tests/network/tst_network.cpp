#include "network.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {

QStringList sortedKeys(const QVariantMap &map)
{
    QStringList keys = map.keys();
    keys.sort();
    return keys;
}

QJsonArray ipAddr()
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), {QStringLiteral("-j"), QStringLiteral("addr")});
    if (!ip.waitForFinished(10000) || ip.exitCode() != 0)
        return QJsonArray();
    return QJsonDocument::fromJson(ip.readAllStandardOutput()).array();
}

bool runIp(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    return ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

QString withoutScope(const QString &address)
{
    return address.section(QLatin1Char('%'), 0, 0);
}

const QStringList configurationKeys{
    QStringLiteral("bearerType"), QStringLiteral("bearerTypeFamily"), QStringLiteral("bearerTypeName"),
    QStringLiteral("children"), QStringLiteral("identifier"), QStringLiteral("isRoamingAvailable"),
    QStringLiteral("isValid"), QStringLiteral("name"), QStringLiteral("purpose"), QStringLiteral("state"),
    QStringLiteral("type")};

} // namespace

class TestNetwork : public QObject
{
    Q_OBJECT

private slots:
    void interfacesMatchIp();
    void addressesOfUpInterfaces();
    void configurations();
    void namespaceSequence();

private:
    void runInNamespace();
};

void TestNetwork::interfacesMatchIp()
{
    const QJsonArray expected = ipAddr();
    if (expected.isEmpty())
        QSKIP("ip -j addr is not available");

    Network network;
    const QVariantList interfaces = network.interfaces();
    QCOMPARE(interfaces.size(), expected.size());
    QHash<QString, QVariantMap> byName;
    for (const QVariant &value : interfaces) {
        const QVariantMap map = value.toMap();
        QCOMPARE(sortedKeys(map), (QStringList{QStringLiteral("addressEntries"), QStringLiteral("hardwareAddress"),
                                               QStringLiteral("humanReadableName"), QStringLiteral("isValid"),
                                               QStringLiteral("name")}));
        QVERIFY(map.value(QStringLiteral("isValid")).toBool());
        byName.insert(map.value(QStringLiteral("name")).toString(), map);
    }

    for (const QJsonValue &value : expected) {
        const QJsonObject ipInterface = value.toObject();
        const QString name = ipInterface.value(QStringLiteral("ifname")).toString();
        QVERIFY2(byName.contains(name), qPrintable(name));
        const QVariantMap map = byName.value(name);
        if (ipInterface.value(QStringLiteral("link_type")).toString() != QLatin1String("loopback")) {
            QCOMPARE(map.value(QStringLiteral("hardwareAddress")).toString().toLower(),
                     ipInterface.value(QStringLiteral("address")).toString().toLower());
        }

        const QVariantList entries = map.value(QStringLiteral("addressEntries")).toList();
        const QJsonArray addrInfo = ipInterface.value(QStringLiteral("addr_info")).toArray();
        QCOMPARE(entries.size(), addrInfo.size());
        for (const QJsonValue &infoValue : addrInfo) {
            const QJsonObject info = infoValue.toObject();
            const QString local = info.value(QStringLiteral("local")).toString();
            QVariantMap entry;
            for (const QVariant &e : entries) {
                const QVariantMap candidate = e.toMap();
                if (withoutScope(candidate.value(QStringLiteral("ip")).toMap().value(QStringLiteral("address")).toString()) == local)
                    entry = candidate;
            }
            QVERIFY2(!entry.isEmpty(), qPrintable(name + QLatin1Char(' ') + local));
            QCOMPARE(sortedKeys(entry), (QStringList{QStringLiteral("broadcast"), QStringLiteral("ip"),
                                                     QStringLiteral("netmask"), QStringLiteral("prefixLength")}));
            QCOMPARE(entry.value(QStringLiteral("prefixLength")).toInt(), info.value(QStringLiteral("prefixlen")).toInt());
            const QVariantMap ipMap = entry.value(QStringLiteral("ip")).toMap();
            QCOMPARE(sortedKeys(ipMap), (QStringList{QStringLiteral("address"), QStringLiteral("isLoopback"),
                                                     QStringLiteral("protocol"), QStringLiteral("scopeId")}));
            const bool ipv6 = info.value(QStringLiteral("family")).toString() == QLatin1String("inet6");
            QCOMPARE(ipMap.value(QStringLiteral("protocol")).toInt(),
                     int(ipv6 ? Network::ProtocolIPv6 : Network::ProtocolIPv4));
            QCOMPARE(ipMap.value(QStringLiteral("isLoopback")).toBool(), QHostAddress(local).isLoopback());
            if (!ipv6)
                QCOMPARE(ipMap.value(QStringLiteral("scopeId")).toString(), QString());
            if (info.contains(QStringLiteral("broadcast"))) {
                QCOMPARE(entry.value(QStringLiteral("broadcast")).toMap().value(QStringLiteral("address")).toString(),
                         info.value(QStringLiteral("broadcast")).toString());
            }
            if (ipv6)
                QVERIFY(!entry.value(QStringLiteral("broadcast")).isValid());
        }
    }
}

void TestNetwork::addressesOfUpInterfaces()
{
    const QJsonArray expected = ipAddr();
    if (expected.isEmpty())
        QSKIP("ip -j addr is not available");
    QSet<QString> upAddresses;
    for (const QJsonValue &value : expected) {
        const QJsonObject ipInterface = value.toObject();
        if (!ipInterface.value(QStringLiteral("flags")).toArray().contains(QStringLiteral("UP")))
            continue;
        const QJsonArray addrInfo = ipInterface.value(QStringLiteral("addr_info")).toArray();
        for (const QJsonValue &info : addrInfo)
            upAddresses.insert(info.toObject().value(QStringLiteral("local")).toString());
    }

    Network network;
    QSet<QString> found;
    const QVariantList addresses = network.addresses();
    for (const QVariant &value : addresses)
        found.insert(withoutScope(value.toMap().value(QStringLiteral("address")).toString()));
    QCOMPARE(found, upAddresses);
    QCOMPARE(Network::addressToJson(QHostAddress()), QVariant());
}

void TestNetwork::configurations()
{
    const QJsonArray expected = ipAddr();
    if (expected.isEmpty())
        QSKIP("ip -j addr is not available");
    QSet<QString> up;
    QSet<QString> down;
    for (const QJsonValue &value : expected) {
        const QJsonObject ipInterface = value.toObject();
        if (ipInterface.value(QStringLiteral("link_type")).toString() == QLatin1String("loopback"))
            continue;
        const QString name = ipInterface.value(QStringLiteral("ifname")).toString();
        const QJsonArray flags = ipInterface.value(QStringLiteral("flags")).toArray();
        if (flags.contains(QStringLiteral("UP")) && flags.contains(QStringLiteral("LOWER_UP")))
            up.insert(name);
        else
            down.insert(name);
    }

    Network network;
    const QVariantList all = network.getConfigurations();
    QCOMPARE(all.size(), up.size() + down.size());
    for (const QVariant &value : all) {
        const QVariantMap map = value.toMap();
        QCOMPARE(sortedKeys(map), configurationKeys);
        const QString name = map.value(QStringLiteral("name")).toString();
        QVERIFY2(up.contains(name) || down.contains(name), qPrintable(name));
        QCOMPARE(map.value(QStringLiteral("state")).toInt(),
                 int(up.contains(name) ? Network::ConfigurationStateActive : Network::ConfigurationStateDefined));
        QCOMPARE(map.value(QStringLiteral("children")).toList(), QVariantList());
    }
    const QVariantList active = network.getConfigurations(Network::ConfigurationStateActive);
    QCOMPARE(active.size(), up.size());
    QCOMPARE(network.isOnline(), !up.isEmpty());
    const QVariantMap defaultConfiguration = network.defaultConfiguration();
    QCOMPARE(sortedKeys(defaultConfiguration), configurationKeys);
    if (!up.isEmpty()) {
        QVERIFY(up.contains(defaultConfiguration.value(QStringLiteral("name")).toString()));
        QCOMPARE(defaultConfiguration.value(QStringLiteral("state")).toInt(), int(Network::ConfigurationStateActive));
    }
}

// In a namespace of its own the test can add and remove interfaces.
void TestNetwork::namespaceSequence()
{
    if (qEnvironmentVariableIsSet("OMBRIX_IN_NETNS")) {
        runInNamespace();
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMBRIX_IN_NETNS"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QCoreApplication::applicationFilePath(),
                                            QStringLiteral("namespaceSequence")});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    if (output.startsWith("unshare:"))
        QSKIP(output.trimmed().constData());
    QVERIFY2(child.exitCode() == 0, output.constData());
    // A skip inside the namespace exits 0 too; show it here instead of passing.
    if (output.contains("SKIP   : TestNetwork::namespaceSequence()"))
        QSKIP(output.constData());
}

void TestNetwork::runInNamespace()
{
    Network network;
    QVERIFY(!network.isOnline());
    QCOMPARE(network.getConfigurations(), QVariantList());
    const QVariantMap defaultConfiguration = network.defaultConfiguration();
    QCOMPARE(defaultConfiguration.value(QStringLiteral("isValid")).toBool(), false);
    QCOMPARE(defaultConfiguration.value(QStringLiteral("type")).toInt(), int(Network::ConfigurationTypeInvalid));
    QCOMPARE(defaultConfiguration.value(QStringLiteral("state")).toInt(), int(Network::ConfigurationStateUndefined));

    QSignalSpy added(&network, &Network::configurationAdded);
    QSignalSpy removed(&network, &Network::configurationRemoved);
    QSignalSpy online(&network, &Network::onlineStateChanged);
    QSignalSpy completed(&network, &Network::updateCompleted);
    // Let the manager's own first scan finish, so that each later scan answers one request.
    network.updateConfigurations();
    QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1, 20000);
    QTest::qWait(200);
    completed.clear();

    if (!runIp({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("ombrix0"), QStringLiteral("type"),
                QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), QStringLiteral("ombrix1")}))
        QSKIP("no veth pair in this namespace");
    QVERIFY(runIp({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("ombrix0"), QStringLiteral("up")}));
    QVERIFY(runIp({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("ombrix1"), QStringLiteral("up")}));
    network.updateConfigurations();
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(added.count() >= 1 && online.count() == 1, 20000);
    QCOMPARE(sortedKeys(added.first().first().toMap()), configurationKeys);
    QCOMPARE(online.count(), 1);
    QCOMPARE(online.first().first().toBool(), true);
    QVERIFY(network.isOnline());

    QVERIFY(runIp({QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("ombrix0")}));
    network.updateConfigurations();
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(removed.count() == added.count() && online.count() == 2, 20000);
    QCOMPARE(online.last().first().toBool(), false);
    QVERIFY(!network.isOnline());
}

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
