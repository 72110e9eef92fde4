#pragma once

// An offscreen window with the app's named layers, and small helpers for tests of
// dialogs, toasts, navigation and the keyboard inset.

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

#include <QCoro/QCoroTask>

class UiFixture
{
public:
    // The window's layers are the app's (a 720-wide canvas scaled to the window's width);
    // at 720 x 1280 one canvas unit is one window pixel.
    explicit UiFixture(int width = 720, int height = 1280)
    {
        UiFonts::load();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = new QQuickWindow();
        window->resize(width, height);
        UiLayers::install(window, engine.get());
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("UiFixture: window not exposed");
        TestLoop::pump(1);
    }

    ~UiFixture()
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
            qWarning("UiFixture: %s", qPrintable(c.errorString()));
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

    std::unique_ptr<QQmlEngine> engine;
    QPointer<QQuickWindow> window;

private:
    QTemporaryDir _dir;
    int _made = 0;
};

// Runs a task to its end in stepped time; nullopt when it did not end within max_seconds.
template <typename T>
std::optional<T> run_task(QCoro::Task<T> task, double max_seconds = 30.0, double dt = 1.0 / 60.0)
{
    auto result = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> r) -> QCoro::Task<> {
        *r = co_await t;
    }(std::move(task), result);
    TestLoop::step_until([&] { return result->has_value(); }, max_seconds, dt);
    return *result;
}

// Starts a task and returns where its result will land.
template <typename T>
std::shared_ptr<std::optional<T>> start_task(QCoro::Task<T> task)
{
    auto result = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> r) -> QCoro::Task<> {
        *r = co_await t;
    }(std::move(task), result);
    return result;
}
