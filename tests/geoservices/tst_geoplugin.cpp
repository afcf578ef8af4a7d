/*
 * Loads the plug-in by name with a sort option and a token, then checks its features, its manager,
 * the number and order of its map types and the cache folder left on disk.
 */
#include <QGeoServiceProvider>
#include <QtTest>

#include <QtLocation/private/qgeomappingmanager_p.h>

// The real plug-in, found and loaded by Qt Location the way an application's Plugin element does.
class TestGeoPlugin : public QObject
{
    Q_OBJECT

private slots:
    void mappingEngine();
};

void TestGeoPlugin::mappingEngine()
{
    QVERIFY(QGeoServiceProvider::availableServiceProviders().contains(QStringLiteral("Zintara")));
    QGeoServiceProvider provider(QStringLiteral("Zintara"),
                                 {{"Velmora.mapping.mapTypes.sort", true}, {"Velmora.token", "abc"}});
    QCOMPARE(provider.error(), QGeoServiceProvider::NoError);
    QVERIFY(provider.mappingFeatures() & QGeoServiceProvider::OnlineMappingFeature);
    QVERIFY(provider.mappingFeatures() & QGeoServiceProvider::OfflineMappingFeature);
    QCOMPARE(provider.placesFeatures(), QGeoServiceProvider::NoPlacesFeatures);
    // Has to come before the mapping error is read: Qt creates the engine on this first call and
    // sets the error then.
    QGeoMappingManager *manager = provider.mappingManager();
    QVERIFY(manager);
    QCOMPARE(provider.mappingError(), QGeoServiceProvider::NoError);
    QVERIFY(provider.mappingErrorString().isEmpty());
    QCOMPARE(manager->managerName(), QStringLiteral("Zintara"));
    const QList<QGeoMapType> types = manager->supportedMapTypes();
    QCOMPARE(types.size(), 15);
    // Compares each name with the one before it; names equal in lower case may follow in either
    // order.
    for (int i = 1; i < types.size(); ++i)
        QVERIFY(types.at(i - 1).name().toLower() <= types.at(i).name().toLower());
    // Depends on XDG_CACHE_HOME being set by whoever runs the test.
    QVERIFY(QDir(qEnvironmentVariable("XDG_CACHE_HOME") + "/QtLocation/5.8/tiles/Velmora").exists());
}

QTEST_MAIN(TestGeoPlugin)
#include "tst_geoplugin.moc"
