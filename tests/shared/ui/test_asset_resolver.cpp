/*
 * Checks that asset lookups from C++ and from QML pass through AssetResolver, which asks the pack
 * layer first, then the mirror layer, and falls back to the packaged resource. FileLayer stands in
 * for an installed layer: it keeps real files in a temporary folder, answers by logical path and
 * records each question, so a test can tell whether a caller asked at all. The layers are shared
 * by the whole process, so cleanup() resets them after each test function or data row. The last
 * test drives the interceptor alone to show which URLs it leaves untouched.
 */
#include "core/asset_resolver.h"
#include "shared/ui/asset_url_interceptor.h"
#include "shared/ui/box_style.h"
#include "shared/ui/design.h"
#include "shared/ui/fx/fx_emitters.h"
#include "shared/ui/fx/fx_picture.h"
#include "shared/ui/shop_price_formatter.h"
#include "shared/ui/ui_icons.h"
#include "singletons/audio/sound_backend.h"
#include "ui_test_env.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>

// Statically linked QML plugins have to be named in the executable, or the linker may drop them
// and the imports of their modules fail.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)

namespace {

// An installed layer made of real files: a copy of the packaged file (or a picture of
// its own) under a temporary folder, for the logical paths it was given.
class FileLayer
{
public:
    // A failed QVERIFY records the failure and returns from this constructor only; the test
    // function that made the object carries on.
    FileLayer() { QVERIFY(dir.isValid()); }

    // Serves a copy of the packaged file at the logical path.
    QString add_copy(const QString &logical)
    {
        const QString to = place(logical);
        // QFile::copy refuses to overwrite, so an earlier file at this place has to go first.
        QFile::remove(to);
        if (!QFile::copy(QStringLiteral(":/") + logical, to))
            qWarning("FileLayer: no packaged %s", qPrintable(logical));
        return to;
    }
    // Serves a 3x5 red picture at the logical path, unlike any packaged one.
    QString add_picture(const QString &logical)
    {
        const QString to = place(logical);
        // The odd 3x5 size is the marker: tests recognise this picture by its size alone, without
        // comparing pixels.
        QImage img(3, 5, QImage::Format_ARGB32);
        img.fill(Qt::red);
        img.save(to, "PNG");
        return to;
    }
    // Answers every path, so the caller's lookup shows whether it asked at all.
    void answer_everything(bool on) { _everything = on; }

    AssetResolver::Layer layer()
    {
        // The closure holds a pointer to this object, so the FileLayer has to outlive every lookup
        // made while its layer is installed.
        return [this](const QString &logical) {
            // Recorded before the answer is known, so questions that get an empty answer are
            // listed too.
            asked << logical;
            if (_everything && !_files.contains(logical))
                add_copy(logical);
            // A path that was not added gives an empty string, which the resolver takes as "not
            // here" and moves on.
            return _files.value(logical);
        };
    }

    QTemporaryDir dir;
    QStringList asked;

private:
    // Registers the logical path and creates its parent folders, since neither QFile::copy nor
    // QImage::save makes them. For "assets/audio/ui_click.ogg" the folder assets/audio appears
    // under the temporary one.
    QString place(const QString &logical)
    {
        const QString to = dir.filePath(logical);
        QDir().mkpath(QFileInfo(to).absolutePath());
        _files.insert(logical, to);
        return to;
    }
    // Keyed by logical path, with no ":/" or "qrc:/" in front; the values are absolute file paths.
    QHash<QString, QString> _files;
    bool _everything = false;
};

} // namespace

// Every packaged data lookup goes through the resolver, and QML's data URLs with it;
// code is never redirected.
class TestAssetResolver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }
    // The installed layers point into FileLayer objects local to a test function, so they must be
    // dropped before the next test looks anything up.
    void cleanup() { AssetResolver::reset(); }

    void layers_in_order_then_packaged();
    void lookups_ask_the_resolver_data();
    void lookups_ask_the_resolver();
    void qml_pictures_come_from_the_layer();
    void code_is_never_redirected_data();
    void code_is_never_redirected();
};

// Takes one icon through the whole order by removing a layer at a time: pack, then mirror, then
// the packaged file.
void TestAssetResolver::layers_in_order_then_packaged()
{
    const QString logical = QStringLiteral("assets/ui/b/icons/icon_coin.png");
    FileLayer pack, mirror;
    const QString from_pack = pack.add_picture(logical);
    const QString from_mirror = mirror.add_picture(logical);
    AssetResolver::set_mirror_layer(mirror.layer());
    AssetResolver::set_pack_layer(pack.layer());

    // The bare logical path, the resource path and the resource URL all name the same asset and
    // must give the same answer.
    for (const QString &form : {logical, ":/" + logical, "qrc:/" + logical})
        QCOMPARE(AssetResolver::resolve(form), from_pack);
    QCOMPARE(AssetResolver::resolve_url(QUrl("qrc:/" + logical)), QUrl::fromLocalFile(from_pack));
    QCOMPARE(QImage(AssetResolver::resolve(logical)).size(), QSize(3, 5));

    // An empty function uninstalls the pack layer, which lets the mirror's picture through.
    AssetResolver::set_pack_layer({});
    QCOMPARE(AssetResolver::resolve(logical), from_mirror);

    // Neither layer has it: the packaged file, which is there.
    AssetResolver::set_mirror_layer([](const QString &) { return QString(); });
    QCOMPARE(AssetResolver::resolve(logical), ":/" + logical);
    QCOMPARE(AssetResolver::resolve_url(logical), QUrl("qrc:/" + logical));
    QVERIFY(AssetResolver::exists(logical));
    QVERIFY(!QImage(AssetResolver::resolve(logical)).isNull());

    // Outside the packaged tree nothing is asked.
    FileLayer spy;
    // With this on, a single question would both be recorded and get an answer, so an unchanged
    // path and an empty list together prove that the layer was bypassed.
    spy.answer_everything(true);
    AssetResolver::set_pack_layer(spy.layer());
    QCOMPARE(AssetResolver::resolve(QStringLiteral("/tmp/elsewhere.png")), QStringLiteral("/tmp/elsewhere.png"));
    QCOMPARE(AssetResolver::resolve_url(QUrl("qrc:/qt/qml/Torva/Ui/x.png")), QUrl("qrc:/qt/qml/Torva/Ui/x.png"));
    QVERIFY(spy.asked.isEmpty());
}

void TestAssetResolver::lookups_ask_the_resolver_data()
{
    QTest::addColumn<QString>("logical");
    QTest::addColumn<std::function<QString()>>("lookup"); // the path or URL the caller reads

    // Brings both kinds of URL to a plain string: a file URL becomes its path, which can be
    // compared with what add_copy() returned, and a qrc URL stays as written.
    const auto url = [](const QUrl &u) { return u.isLocalFile() ? u.toLocalFile() : u.toString(); };
    // Lookups are stored as functions, not results, because the test runs each one twice: before
    // and after a layer is installed.
    QTest::newRow("kit icon") << "assets/ui/b/icons/icon_coin.png"
                              << std::function<QString()>([url] { return url(UiIcons::icon("coin")); });
    QTest::newRow("kit texture") << "assets/theme/b/tex/b_league_frame.png"
                                 << std::function<QString()>([url] { return url(UiIcons::texture("b_league_frame")); });
    QTest::newRow("price icon") << "assets/ui/b/icons/icon_gem.png" << std::function<QString()>([url] {
        return url(ShopPriceFormatter::format("gem", 5).value("Icon").toUrl());
    });
    QTest::newRow("plaque icon") << "assets/ui/b/icons/icon_coin.png" << std::function<QString()>([url] {
        return url(ShopPriceFormatter::plaque("coin", 5).value("Icon").toUrl());
    });
    QTest::newRow("sound") << "assets/audio/ui_click.ogg"
                           << std::function<QString()>([] { return resolve_sound_path("assets/audio/ui_click.ogg"); });
    // The caller passes ":/assets/...", yet the layer must still be asked for the path without the
    // prefix.
    QTest::newRow("sound as a resource path") << "assets/audio/ui_click.ogg" << std::function<QString()>([] {
        return resolve_sound_path(":/assets/audio/ui_click.ogg");
    });
}

void TestAssetResolver::lookups_ask_the_resolver()
{
    QFETCH(QString, logical);
    QFETCH(std::function<QString()>, lookup);
    // No layer: the packaged file, as a resource path or URL.
    const QString packaged = lookup();
    QVERIFY2(packaged == ":/" + logical || packaged == "qrc:/" + logical, qPrintable(packaged));
    QVERIFY(QFile::exists(AssetResolver::packaged(logical)));

    FileLayer pack;
    // The copy has the same content as the packaged file, so only the returned path tells the two
    // apart.
    const QString copy = pack.add_copy(logical);
    AssetResolver::set_pack_layer(pack.layer());
    // The same lookup ran a moment ago without a layer; a caller that remembered that first answer
    // would fail here.
    QCOMPARE(lookup(), copy);
    // value(0) yields an empty string if nothing was asked, so the comparison fails cleanly
    // instead of reading past the end.
    QCOMPARE(pack.asked.value(0), logical);
}

void TestAssetResolver::qml_pictures_come_from_the_layer()
{
    FileLayer pack;
    pack.add_picture(QStringLiteral("assets/ui/b/icons/icon_coin.png"));
    pack.add_copy(QStringLiteral("assets/ui/particles/fx_star_yellow.png"));
    AssetResolver::set_pack_layer(pack.layer());

    UiTest::Window w;
    // Installed before the scene is created, because the engine consults the interceptor while it
    // resolves the scene's URLs.
    AssetUrlInterceptor::install(&w.engine);
    QQuickItem *root = w.create(QStringLiteral(R"(
        Item {
            Image { objectName: "Found"; source: "qrc:/assets/ui/b/icons/icon_coin.png" }
            Image { objectName: "Packaged"; source: "qrc:/assets/ui/b/icons/icon_gem.png" }
            FxBurst { objectName: "Burst" }
            FxPicture { objectName: "Picture"; source: "qrc:/assets/ui/b/icons/icon_coin.png" }
        })"), true, QStringLiteral("import Torva.Ui.Fx"));
    QVERIFY(root);

    // The scene keeps the URL it wrote; what is shown is the layer's picture.
    auto *found = UiTest::part<QQuickItem>(root, "Found");
    QTRY_COMPARE(found->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(found->property("sourceSize").toSize(), QSize(3, 5));

    auto *packaged = UiTest::part<QQuickItem>(root, "Packaged");
    QTRY_COMPARE(packaged->property("status").toInt(), 1);
    // The expected size is read straight from the resource, without the resolver. The next check
    // makes sure it differs from 3x5, or the two sources could not be told apart.
    QCOMPARE(packaged->property("sourceSize").toSize(), QImage(":/assets/ui/b/icons/icon_gem.png").size());
    QVERIFY(packaged->property("sourceSize").toSize() != QSize(3, 5));

    // The effects' sprites and the box styles are looked up in C++.
    auto *burst = UiTest::part<FxEmitter>(root, "Burst");
    QCOMPARE(burst->texture(), QUrl::fromLocalFile(pack.dir.filePath("assets/ui/particles/fx_star_yellow.png")));

    QCOMPARE(UiTest::part<FxPicture>(root, "Picture")->image().size(), QSize(3, 5));

    // A style nothing here has loaded yet; it is read from the layer's copy.
    const QString style = QStringLiteral("assets/theme/b/styles/b_xp_fill_ready.json");
    pack.add_copy(style);
    // A loaded style is shared from then on, so only the first request for this name reaches the
    // layer. Loading it earlier in the run would leave nothing in pack.asked.
    BoxStyle *loaded = Design::stylebox(QStringLiteral("b_xp_fill_ready"));
    QVERIFY(loaded);
    QVERIFY2(pack.asked.contains(style), qPrintable(pack.asked.join(", ")));
}

void TestAssetResolver::code_is_never_redirected_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("redirected");
    // The type the engine gives to ordinary url values. Rows that use it and still expect false
    // show that the path and suffix count as well as the type.
    const int url_string = QQmlAbstractUrlInterceptor::UrlString;
    QTest::newRow("picture") << QUrl("qrc:/assets/ui/x.png") << url_string << true;
    QTest::newRow("sound") << QUrl("qrc:/assets/audio/x.ogg") << url_string << true;
    QTest::newRow("video") << QUrl("qrc:/assets/video/x.webm") << url_string << true;
    QTest::newRow("data") << QUrl("qrc:/assets/data/x.json") << url_string << true;
    QTest::newRow("scene") << QUrl("qrc:/assets/ui/X.qml") << url_string << false;
    QTest::newRow("scene as a QML file") << QUrl("qrc:/assets/ui/X.qml") << int(QQmlAbstractUrlInterceptor::QmlFile) << false;
    QTest::newRow("script") << QUrl("qrc:/assets/ui/x.js") << int(QQmlAbstractUrlInterceptor::JavaScriptFile) << false;
    QTest::newRow("module") << QUrl("qrc:/assets/ui/qmldir") << int(QQmlAbstractUrlInterceptor::QmldirFile) << false;
    QTest::newRow("module file as a string") << QUrl("qrc:/assets/ui/qmldir") << url_string << false;
    QTest::newRow("shader") << QUrl("qrc:/assets/ui/fx.frag.qsb") << url_string << false;
    QTest::newRow("outside the assets") << QUrl("qrc:/qt/qml/Torva/Ui/x.png") << url_string << false;
    QTest::newRow("a file already") << QUrl("file:///tmp/assets/x.png") << url_string << false;
}

void TestAssetResolver::code_is_never_redirected()
{
    QFETCH(QUrl, url);
    QFETCH(int, type);
    QFETCH(bool, redirected);
    FileLayer pack;
    // Every kind gets an answer, so only the interceptor's rule keeps code packaged.
    AssetResolver::set_pack_layer([&pack](const QString &logical) { return pack.dir.filePath(logical); });
    AssetUrlInterceptor interceptor;
    const QUrl out = interceptor.intercept(url, QQmlAbstractUrlInterceptor::DataType(type));
    if (redirected)
        QCOMPARE(out, QUrl::fromLocalFile(pack.dir.filePath(AssetResolver::logical(url.toString()))));
    else
        QCOMPARE(out, url);
}

// The class is declared in a .cpp file, so its generated meta-object code has to be included at
// the end, after the class is complete.
QTEST_MAIN(TestAssetResolver)
#include "test_asset_resolver.moc"
