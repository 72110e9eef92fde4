#pragma once

// The one window fixture: an offscreen window on its own QML engine with the app's import
// path and the app's layers (UiLayers::install), shown and exposed. Scenes are built from
// QML text into the screen host (create) or any item (make); clicks land once the window
// is laid out. At 720 x 1280 one canvas unit is one window pixel; widget tests use the
// app's 432 x 936.

#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
#include "support/test_loop.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <optional>

// Every item of type T in the visual tree below root (delegates and Repeater items have
// no QObject parent, so findChildren misses them).
template <typename T> QList<T *> items_below(QQuickItem *root)
{
    QList<T *> out;
    for (QQuickItem *child : root->childItems()) {
        if (auto *t = qobject_cast<T *>(child))
            out.append(t);
        out += items_below<T>(child);
    }
    return out;
}

class WindowFixture
{
public:
    // The window's layers are the app's (a 720-wide canvas scaled to the window's width);
    // at 720 x 1280 one canvas unit is one window pixel.
    explicit WindowFixture(int width = 720, int height = 1280)
    {
        UiFonts::load();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = new QQuickWindow();
        window->resize(width, height);
        host = UiLayers::install(window, engine.get());
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("WindowFixture: window not exposed");
        TestLoop::pump(1);
    }
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    ~WindowFixture()
    {
        delete window.data();
        TestLoop::pump(1);
    }

    // Lays out what changed (positioners and layouts place their children when a frame
    // is drawn), so that positions read or clicked are the final ones.
    void settle() { window->grabWindow(); }

    // A left click in the middle of `item`, once the window is laid out.
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        settle();
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, button, {}, c.toPoint());
    }

    QQuickItem *layer(const char *name) const
    {
        return UiLayers::find(window.data(), QString::fromLatin1(name));
    }

    // An item made from QML text, put into `parent`.
    QQuickItem *make(const QByteArray &qml, QQuickItem *parent)
    {
        QQmlComponent c(engine.get());
        c.setData(qml, QUrl(QStringLiteral("file:///fixture/Item%1.qml").arg(++_made)));
        auto *item = qobject_cast<QQuickItem *>(c.create());
        if (!item) {
            qWarning("WindowFixture: %s", qPrintable(c.errorString()));
            return nullptr;
        }
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        item->setParent(parent);
        item->setParentItem(parent);
        return item;
    }

    // Writes a scene file and registers it under `path`.
    QUrl add_scene(const QString &path, const QByteArray &qml)
    {
        const QString file = _dir.filePath(QString(path).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".qml"));
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(qml);
        f.close();
        const QUrl url = QUrl::fromLocalFile(file);
        SceneRegistry::add(path, url);
        return url;
    }

    // A scene from QML text (QtQuick and Torva.Ui are imported). With show, it is put into
    // the screen host before it completes, as a screen would be placed.
    QQuickItem *create(const QString &body, bool show = true, const QString &extra_imports = {})
    {
        QQmlComponent c(engine.get());
        c.setData(("import QtQuick\nimport Torva.Ui\n" + extra_imports + "\n" + body).toUtf8(), QUrl("qrc:/test/inline.qml"));
        return finish(c, show);
    }
    QQuickItem *create_url(const QUrl &url, bool show = true)
    {
        QQmlComponent c(engine.get(), url);
        return finish(c, show);
    }
    // Puts an item built earlier on screen.
    void show(QQuickItem *item)
    {
        item->setParentItem(host);
        item->setParent(host);
    }

    std::unique_ptr<QQmlEngine> engine;
    QPointer<QQuickWindow> window;
    QQuickItem *host = nullptr;

private:
    QQuickItem *finish(QQmlComponent &c, bool show)
    {
        if (c.isError()) {
            qWarning().noquote() << c.errorString();
            return nullptr;
        }
        QObject *obj = c.beginCreate(engine->rootContext());
        auto *item = qobject_cast<QQuickItem *>(obj);
        if (!item) {
            qWarning().noquote() << c.errorString();
            delete obj;
            return nullptr;
        }
        if (show)
            this->show(item);
        else
            item->setParent(window.data()); // owned, not shown
        c.completeCreate();
        return item;
    }

    QTemporaryDir _dir;
    int _made = 0;
};
