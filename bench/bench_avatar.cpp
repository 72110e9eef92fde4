// A 50-row list of avatar widgets laid out twice (two widths), with the shared image
// cache and without it (every redraw decodes its image again).
#include "benches.h"

#include "shared/catalog/avatar_catalog.h"
#include "shared/catalog/avatar_display.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_CatalogPlugin)

void bench_avatar()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent list(&engine);
    list.setData(R"(
import QtQuick
import Torva.Catalog
Column {
    id: col
    property real rowSize: 48
    Repeater {
        model: 50
        AvatarDisplay {
            width: col.rowSize
            height: col.rowSize
            shape: AvatarDisplayBase.Circle
            Component.onCompleted: set_avatar(["male_viking|angry|vip", "female_astronaut|neutral|normal",
                                               "neutral_robot|thinking|premium"][index % 3], false)
        }
    }
}
)", QUrl(QStringLiteral("qrc:/bench/list.qml")));
    QQuickWindow window;
    window.resize(400, 800);
    auto *root = qobject_cast<QQuickItem *>(list.create());
    if (!root) {
        qWarning().noquote() << list.errorString();
        return;
    }
    root->setParentItem(window.contentItem());
    window.show();

    // Two layouts per run: rows of 48 then 160 pixels (two image sizes).
    const auto layout_twice = [root] {
        root->setProperty("rowSize", 160.0);
        root->setProperty("rowSize", 48.0);
    };
    AvatarDisplay::set_image_cache_enabled(false);
    const double uncached = bench_ns(20, layout_twice);
    AvatarDisplay::set_image_cache_enabled(true);
    const double cached = bench_ns(20, layout_twice);
    bench_print(QStringLiteral("avatar list x50, two layouts, cached"), cached);
    bench_print(QStringLiteral("avatar list x50, two layouts, uncached"), uncached, cached);
    delete root;
}
