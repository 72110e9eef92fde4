#include "shared/ui/navigation/scene_router.h"

#include "shared/ui/navigation/navigation_veil.h"

#include "core/clock.h"
#include "shared/ui/navigation/navigation_texts.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/callable.h"
#include "shared/ui/tween.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_layers.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/ui_motion.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QJSEngine>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

namespace {

bool g_navigating = false;

const QUrl VEIL_URL(QStringLiteral("qrc:/qt/qml/Torva/Ui/Navigation/NavigationVeil.qml"));

// What a screen had before the router blocked its input and focus.
struct Blocked
{
    QPointer<QQuickItem> item;
    bool enabled = true;
    bool saved = false;

    void block(QQuickItem *it)
    {
        item = it;
        if (!it)
            return;
        enabled = it->isEnabled();
        saved = true;
        it->setEnabled(false);
    }
    void unblock()
    {
        if (item && saved)
            item->setEnabled(enabled);
        saved = false;
    }
};

// A scene shown on another layer (a dialog, a part of a match) is never swapped in as the screen.
bool shown_as_screen(const QString &path)
{
    const QString layer = SceneRegistry::layer(path);
    if (layer == SceneRegistry::screen_layer())
        return true;
    qWarning("SceneRouter: %s is no screen (it is shown on %s)", qPrintable(path),
             layer.isEmpty() ? "its opener" : qPrintable(layer));
    return false;
}

// The QML engine behind the screens: that of the first of these made by QML.
QQmlEngine *engine_for(QObject *a, QObject *b, QQuickWindow *window)
{
    QObject *candidates[] = {a, b, window, window ? window->contentItem() : nullptr, UiTree::screen_host(window)};
    for (QObject *o : candidates) {
        if (!o)
            continue;
        if (QQmlEngine *e = qmlEngine(o))
            return e;
    }
    return nullptr;
}

NavigationVeil *make_veil(QQmlEngine *engine, QQuickWindow *window, bool preparing)
{
    QQuickItem *parent = UiLayers::find(window, UiLayers::NAVIGATION_LAYER);
    if (!parent) {
        qWarning("SceneRouter: the window has no %s; no veil", qPrintable(UiLayers::NAVIGATION_LAYER));
        return nullptr;
    }
    QQmlComponent component(engine, VEIL_URL, QQmlComponent::PreferSynchronous);
    QObject *made = component.create();
    auto *veil = qobject_cast<NavigationVeil *>(made);
    if (!veil) {
        qWarning("SceneRouter: veil not available: %s", qPrintable(component.errorString()));
        delete made;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(veil, QQmlEngine::CppOwnership);
    veil->setParent(parent);
    veil->setParentItem(parent);
    UiTree::fill_parent(veil, parent);
    veil->set_preparing(preparing);
    veil->set_alpha(preparing ? 0.15 : 0.55);
    veil->set_status_text(preparing ? NavigationTexts::PREPARING_MENU : NavigationTexts::LOADING);
    veil->set_status_visible(!preparing);
    return veil;
}

// Removes the veil and clears the flag on every way out of a navigation.
struct NavigationScope
{
    QPointer<NavigationVeil> veil;
    void finish()
    {
        if (veil)
            UiTree::remove_item(veil);
        veil = nullptr;
        g_navigating = false;
    }
    ~NavigationScope() { finish(); }
};

void show_failure_toast()
{
    if (DialogManager *dm = DialogManager::Instance())
        dm->toast(NavigationTexts::OPEN_FAILED, DialogManager::ERROR);
}

// Puts the new screen in place of the old one. Null when the scene makes no item.
QQuickItem *swap_in(QQmlComponent *scene, QQuickWindow *window, QQuickItem *old)
{
    QQuickItem *host = UiTree::screen_host(window);
    if (!host)
        return nullptr;
    QObject *obj = scene->create();
    auto *screen = qobject_cast<QQuickItem *>(obj);
    if (!screen) {
        if (scene->isError())
            qWarning("SceneRouter: %s", qPrintable(scene->errorString()));
        delete obj;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(screen, QQmlEngine::CppOwnership);
    if (old)
        UiTree::remove_item(old);
    screen->setParent(host);
    screen->setParentItem(host);
    UiTree::fill_parent(screen, host);
    return screen;
}

} // namespace

bool SceneRouter::navigating()
{
    return g_navigating;
}

QQuickItem *SceneRouter::current_screen(QObject *tree)
{
    return UiTree::current_screen(UiTree::window_of(tree));
}

QCoro::Task<bool> SceneRouter::go(QObject *from_obj, QString path, Prepare prepare, bool silent)
{
    // 1. One navigation at a time, from a screen that is still shown.
    QPointer<QObject> from(from_obj);
    QPointer<QQuickWindow> window = UiTree::window_of(from_obj);
    if (g_navigating || !from || !window)
        co_return false;

    // 2. Block the old screen.
    g_navigating = true;
    NavigationScope scope;
    QPointer<QQuickItem> old = UiTree::current_screen(window);
    QPointer<QQuickItem> focused = window->activeFocusItem();
    if (focused && focused != window->contentItem())
        window->contentItem()->forceActiveFocus();
    if (QInputMethod *im = QGuiApplication::inputMethod())
        im->hide();

    // 3.
    Blocked old_block;
    old_block.block(old);

    auto restore_old = [&] {
        if (old) {
            old_block.unblock();
            SceneHooks::call(old, "restore_transition");
        }
        if (focused && focused->isVisible())
            focused->forceActiveFocus();
    };

    // 4. The veil.
    QQmlEngine *engine = engine_for(from, old, window);
    if (!engine) {
        restore_old();
        co_return false;
    }
    scope.veil = make_veil(engine, window, bool(prepare));
    QPointer<NavigationVeil> veil = scope.veil;

    // 5.
    const bool brief = silent || UIMotion::reduced_motion();

    // 6. Start loading the next screen on the loader thread.
    const QUrl url = SceneRegistry::url(path);
    const bool found = SceneRegistry::url_exists(url) && shown_as_screen(path);
    std::unique_ptr<QQmlComponent> loader;
    if (found)
        loader = std::make_unique<QQmlComponent>(engine, url, QQmlComponent::Asynchronous);

    // 7.
    bool kept = false;
    double kept_alpha = 0.55;
    if (old) {
        const auto keeps = SceneHooks::call(old, "transition_keeps_view");
        kept = keeps && keeps->toBool();
    }
    if (kept && veil) {
        kept_alpha = veil->alpha();
        veil->set_alpha(0.0);
        veil->set_status_visible(false);
    }

    // 8. The old screen's exit.
    if (old) {
        const auto length = SceneHooks::call(old, "transition_out", {brief});
        if (length && length->toDouble() > 0) {
            co_await Clock::sleep(length->toDouble());
            co_await next_frame();
        }
    }

    // 9.
    if (veil) {
        if (kept) {
            if (loader && loader->isLoading()) {
                Tween::create(veil)->track(veil, "alpha", kept_alpha, KEPT_VIEW_FADE_SEC);
                veil->set_status_visible(true);
            }
        } else {
            veil->set_status_visible(true);
        }
    }

    // 10.
    if (prepare && old && window && UiTree::current_screen(window) == old)
        co_await prepare();

    // 11. Another part changed the screen meanwhile.
    if (!old || !window || UiTree::current_screen(window) != old)
        co_return false;

    // 12. Wait for the load, once per frame, up to the deadline.
    QQmlComponent *scene = nullptr;
    if (loader) {
        const double deadline = Clock::monotonic_sec() + DEADLINE_SEC;
        for (;;) {
            const auto status = loader->status();
            if (status == QQmlComponent::Ready) {
                scene = loader.get();
                break;
            }
            if (status == QQmlComponent::Error || status == QQmlComponent::Null)
                break;
            if (Clock::monotonic_sec() >= deadline)
                break;
            co_await next_frame();
            if (!window)
                co_return false;
        }
    }

    // 13. Last resort: load it directly.
    std::unique_ptr<QQmlComponent> direct;
    if (!scene && found) {
        direct = std::make_unique<QQmlComponent>(engine, url, QQmlComponent::PreferSynchronous);
        if (direct->isReady())
            scene = direct.get();
        else if (direct->isError())
            qWarning("SceneRouter: cannot load %s: %s", qPrintable(path), qPrintable(direct->errorString()));
    }

    // 14.
    if (!scene) {
        qWarning("SceneRouter: screen %s could not be opened", qPrintable(path));
        restore_old();
        scope.finish();
        show_failure_toast();
        co_return false;
    }

    // 15.
    if (!window || UiTree::current_screen(window) != old)
        co_return false;

    // 16. Cover.
    if (veil) {
        Tween *cover = Tween::create(veil)->track(veil, "alpha", 1.0, brief ? COVER_BRIEF_SEC : COVER_SEC);
        co_await *cover;
    }

    // 17.
    if (!window || UiTree::current_screen(window) != old)
        co_return false;

    // 18. Swap.
    QPointer<QQuickItem> screen = swap_in(scene, window, old);
    if (!screen) {
        restore_old();
        scope.finish();
        show_failure_toast();
        co_return false;
    }

    // 19. Reveal.
    co_await next_frame();
    QPointer<Tween> reveal;
    if (veil) {
        veil->set_status_visible(false);
        reveal = Tween::create(veil)->track(veil, "alpha", 0.0, brief ? REVEAL_BRIEF_SEC : REVEAL_SEC);
    }

    // 20. The new screen's entrance.
    if (screen && SceneHooks::has(screen, "transition_in")) {
        Blocked new_block;
        new_block.block(screen);
        const auto length = SceneHooks::call(screen, "transition_in", {brief});
        co_await Clock::sleep(std::max(0.0, length ? length->toDouble() : 0.0));
        co_await next_frame();
        if (screen && window && UiTree::current_screen(window) == screen) {
            new_block.unblock();
            QQuickItem *start = UiParts::find_path(screen, QStringLiteral("StartGameButton"));
            if (UiTree::visible_on_screen(start))
                start->forceActiveFocus();
        }
    } else if (reveal) {
        co_await *reveal;
    }

    // 21.
    co_return screen && window && UiTree::current_screen(window) == screen;
}

bool SceneRouter::change_scene(QObject *tree, const QString &path)
{
    QQuickWindow *window = UiTree::window_of(tree);
    if (!window)
        return false;
    QQuickItem *old = UiTree::current_screen(window);
    QQmlEngine *engine = engine_for(tree, old, window);
    const QUrl url = SceneRegistry::url(path);
    if (!engine || !SceneRegistry::url_exists(url)) {
        qWarning("SceneRouter: screen %s not found", qPrintable(path));
        return false;
    }
    if (!shown_as_screen(path))
        return false;
    QQmlComponent scene(engine, url, QQmlComponent::PreferSynchronous);
    if (!scene.isReady()) {
        qWarning("SceneRouter: cannot load %s: %s", qPrintable(path), qPrintable(scene.errorString()));
        return false;
    }
    return swap_in(&scene, window, old) != nullptr;
}

namespace {

// Resumes a waiting preparation when a JS promise settles.
class PromiseWaiter : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void fulfilled() { emit settled(); }
    Q_INVOKABLE void rejected(const QJSValue &reason)
    {
        qWarning("SceneRouter: preparation rejected: %s", qPrintable(reason.toString()));
        emit settled();
    }
signals:
    void settled();
};

// Calls a QML preparation and waits for what it returns: a promise until it settles, a
// Callable (a C++ task) until it ends; anything else has ended already.
QCoro::Task<> run_qml_prepare(QJSValue prepare, QPointer<QObject> from)
{
    QJSValue result = prepare.call();
    if (result.isError()) {
        qWarning("SceneRouter: preparation failed: %s", qPrintable(result.toString()));
        co_return;
    }
    if (auto *callable = qobject_cast<Callable *>(result.toQObject())) {
        co_await callable->call_async();
        co_return;
    }
    QJSEngine *engine = from ? qjsEngine(from.data()) : nullptr;
    if (!engine || !result.isObject() || !result.property(QStringLiteral("then")).isCallable())
        co_return;
    auto waiter = std::make_unique<PromiseWaiter>();
    QJSValue handle = engine->newQObject(waiter.get());
    QQmlEngine::setObjectOwnership(waiter.get(), QQmlEngine::CppOwnership);
    bool settled = false;
    QObject::connect(waiter.get(), &PromiseWaiter::settled, waiter.get(), [&settled] { settled = true; });
    result.property(QStringLiteral("then"))
        .callWithInstance(result, {handle.property(QStringLiteral("fulfilled")), handle.property(QStringLiteral("rejected"))});
    // The promise settles from the engine's job queue; look once a frame.
    while (!settled)
        co_await next_frame();
}

} // namespace

void SceneRouterQml::go(QObject *from, const QString &path, const QJSValue &prepare, bool silent)
{
    SceneRouter::Prepare fn;
    if (prepare.isCallable()) {
        QPointer<QObject> guard(from);
        fn = [prepare, guard]() -> QCoro::Task<> { co_await run_qml_prepare(prepare, guard); };
    }
    SceneRouter::go(from, path, std::move(fn), silent);
}

bool SceneRouterQml::change_scene(QObject *tree, const QString &path)
{
    return SceneRouter::change_scene(tree, path);
}

bool SceneRouterQml::navigating() const
{
    return SceneRouter::navigating();
}

#include "scene_router.moc"
