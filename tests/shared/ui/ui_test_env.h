#pragma once

// Shared by the widget tests: an offscreen window with the application's layers, QML
// scenes built into it, and time stepped through the frame ticker.

#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
#include "support/test_loop.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace UiTest {

inline void init()
{
    TestLoop::init_test_env();
    UiFonts::load();
}

class Window
{
public:
    Window()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(432, 936);
        host = UiLayers::install(&window, &engine);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("UiTest: window not exposed");
    }

    // Builds a scene from QML text (QtQuick and Torva.Ui are imported). With show, it is
    // put into the screen host before it completes, as a screen would place it.
    QQuickItem *create(const QString &body, bool show = true, const QString &extra_imports = {})
    {
        QQmlComponent c(&engine);
        c.setData(("import QtQuick\nimport Torva.Ui\n" + extra_imports + "\n" + body).toUtf8(), QUrl("qrc:/test/inline.qml"));
        return finish(c, show);
    }
    QQuickItem *create_url(const QUrl &url, bool show = true)
    {
        QQmlComponent c(&engine, url);
        return finish(c, show);
    }
    // Puts an item built earlier on screen.
    void show(QQuickItem *item)
    {
        item->setParentItem(host);
        item->setParent(host);
    }

    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *host = nullptr;

private:
    QQuickItem *finish(QQmlComponent &c, bool show)
    {
        if (c.isError()) {
            qWarning().noquote() << c.errorString();
            return nullptr;
        }
        QObject *obj = c.beginCreate(engine.rootContext());
        auto *item = qobject_cast<QQuickItem *>(obj);
        if (!item) {
            qWarning().noquote() << c.errorString();
            delete obj;
            return nullptr;
        }
        if (show)
            this->show(item);
        else
            item->setParent(&window); // owned, not shown
        c.completeCreate();
        return item;
    }
};

template <typename T> T *part(QQuickItem *root, const char *name)
{
    return root ? root->findChild<T *>(QLatin1String(name)) : nullptr;
}

} // namespace UiTest
