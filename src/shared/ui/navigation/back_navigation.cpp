/*
 * Watches key events for the whole application and turns a back key aimed at its window into one
 * dispatch_back() call. That call offers the request in turn to the top dialog, the current screen
 * and finally the window as a synthetic Escape, stopping at the first that takes it. While a
 * navigation veil is up the request is dropped.
 */
#include "shared/ui/navigation/back_navigation.h"

#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/ui_layers.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

const QStringList BackNavigation::DIALOG_LAYERS = {QStringLiteral("InviteOverlay"), QStringLiteral("Overlay")};

BackNavigation::BackNavigation(QQuickWindow *window) : QObject(window), _window(window)
{
    setObjectName(QStringLiteral("BackNavigation"));
    // The back key is ours: taking it here keeps the platform from closing the app.
    QCoreApplication::instance()->installEventFilter(this);
}

BackNavigation *BackNavigation::start(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    if (BackNavigation *running = Instance(); running && running->_window == window)
        return running;
    auto *back = new BackNavigation(window);
    back->become_instance();
    return back;
}

QQuickItem *BackNavigation::layer(const QString &name) const
{
    if (name == QLatin1String("InviteOverlay")) {
        // The invite service's own layer, else the window's invite layer.
        if (QQuickItem *l = UiParts::find_item(_window.data(), name))
            return l;
        return UiLayers::find(_window.data(), UiLayers::INVITE_LAYER);
    }
    DialogManager *dm = DialogManager::Instance();
    // The dialog manager is shared, so its overlay counts only when it sits in this window;
    // otherwise the window's own dialog layer is used.
    if (dm && dm->Overlay() && dm->Overlay()->window() == _window)
        return dm->Overlay();
    return UiLayers::find(_window.data(), UiLayers::DIALOG_LAYER);
}

QQuickItem *BackNavigation::top_dialog() const
{
    if (!_window)
        return nullptr;
    for (const QString &name : DIALOG_LAYERS) {
        QQuickItem *l = layer(name);
        if (!l)
            continue;
        const auto children = l->childItems();
        // Among siblings of equal z the last child is drawn on top, so the scan runs backwards.
        // Children that are hidden, being removed or without the hook are passed over.
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            QQuickItem *c = *it;
            if (UiTree::is_removing(c) || !SceneHooks::has(c, "handle_back") || !c->isVisible())
                continue;
            return c;
        }
    }
    return nullptr;
}

bool BackNavigation::dialog_open(QObject *tree)
{
    BackNavigation *back = Instance();
    if (back && back->_window != UiTree::window_of(tree))
        back = nullptr;
    return back && back->top_dialog() != nullptr;
}

void BackNavigation::dispatch_back()
{
    if (!_window)
        return;
    if (UiParts::find_item(_window.data(), VEIL_NAME))
        return; // a navigation is running
    if (QQuickItem *dialog = top_dialog()) {
        // by-name: handle_back is the back-key hook every scene may answer.
        SceneHooks::call(dialog, "handle_back");
        return;
    }
    QQuickItem *screen = UiTree::current_screen(_window);
    if (screen && SceneHooks::has(screen, "handle_back")) {
        // by-name: handle_back, as above. A screen whose hook answers false
        // leaves the key to the cancel action.
        const auto handled = SceneHooks::call(screen, "handle_back");
        // Only an explicit boolean false lets the key go on; a hook that returns nothing or
        // another type has handled it.
        if (!handled || handled->metaType().id() != QMetaType::Bool || handled->toBool())
            return;
    }
    send_cancel();
}

void BackNavigation::send_cancel()
{
    // sendEvent() delivers at once, through this object's own filter. Without the flag, on desktop
    // the synthetic Escape would be taken as a new back request and dispatch itself again without
    // end.
    _synthesizing = true;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(_window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(_window, &release);
    _synthesizing = false;
}

bool BackNavigation::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter sees the events of every object, so only those sent to the window
    // itself are taken.
    if (_synthesizing || !_window || watched != _window)
        return QObject::eventFilter(watched, event);
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    bool is_back = key->key() == Qt::Key_Back;
#if !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
    is_back = is_back || key->key() == Qt::Key_Escape;
#endif
    if (!is_back)
        return QObject::eventFilter(watched, event);
    // Releases and auto-repeats are swallowed too, but only the first press dispatches, so holding
    // the key closes one thing.
    key->accept();
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        dispatch_back();
    return true;
}
