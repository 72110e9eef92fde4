/*
 * Checks that QML and C++ share one audio service. A small inline QML object copies values from
 * the singleton into its properties and calls it from a function; the test then compares these
 * with the C++ instance and its buses.
 */
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "support/test_loop.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The plugin is linked in statically, so it has to be pulled in by name for the import of
// Torva.Audio to be found.
Q_IMPORT_QML_PLUGIN(Torva_AudioPlugin)

// Screens reach the app's service as the QML singleton AudioManager.
class TestAudioQml : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void singleton_is_the_instance();
};

void TestAudioQml::singleton_is_the_instance()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent c(&engine);
    c.setData(R"(import QtQuick
import Torva.Audio
QtObject {
    property var service: AudioManager
    property int tracks: AudioManager.MUSIC_TRACKS.length
    property string last_name: AudioManager.MUSIC_TRACKS[5].display_name
    property string jazz: AudioManager.resolve_music_choice_of("lounge_jazz")
    function louder() { AudioManager.set_sfx_volume_linear(1.7); AudioManager.play_event("dice_roll") }
})", QUrl("qrc:/test/audio.qml"));
    std::unique_ptr<QObject> obj(c.create());
    QVERIFY2(obj, qPrintable(c.errorString()));
    QCOMPARE(obj->property("service").value<QObject *>(), AudioManager::Instance());
    QCOMPARE(obj->property("tracks").toInt(), 6);
    QCOMPARE(obj->property("last_name").toString(), QStringLiteral("بدون موزیک"));
    QCOMPARE(obj->property("jazz").toString(), QStringLiteral("assets/audio/music/lounge_jazz.ogg"));
    QVERIFY(QMetaObject::invokeMethod(obj.get(), "louder"));
    // 20 * log10(1.7) is about 4.609, so the call from QML arrived and was not clamped to 1.
    QVERIFY(qAbs(AudioManager::Instance()->bus_volume_db("SFX") - 4.608978428) < 1e-6);
    // SFX is made before Music.
    QCOMPARE(AudioBuses::Instance()->get_bus_index("Music"), 2);
}

QTEST_MAIN(TestAudioQml)
#include "test_audio_qml.moc"
