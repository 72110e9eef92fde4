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
#include <optional>

namespace {

bool g_navigating = false;

const QUrl VEIL_URL(QStringLiteral("qrc:/qt/qml/Torva/Ui/Navigation/NavigationVeil.qml"));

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

namespace {

// One navigation, step by step (the numbers are the steps of SceneRouter::go). It lives
// in the frame of the go() that runs it.
class Navigation
{
public:
    Navigation(QObject *from, QString path, SceneRouter::Prepare prepare, bool silent)
        : _from(from), _window(UiTree::window_of(from)), _path(std::move(path)), _prepare(std::move(prepare)),
          _silent(silent)
    {
    }

    QCoro::Task<bool> run()
    {
        if (!begin())
            co_return false;
        if (!raise_veil()) {
            restore_old();
            co_return false;
        }
        start_loading();
        keep_view_if_asked();
        co_await play_old_exit();
        show_status();
        co_await run_prepare();
        if (!old_still_current())
            co_return false;
        QQmlComponent *scene = co_await await_load();
        if (!_window)
            co_return false;
        if (!scene)
            scene = load_directly();
        if (!scene) {
            qWarning("SceneRouter: screen %s could not be opened", qPrintable(_path));
            co_return fail();
        }
        if (!old_still_current())
            co_return false;
        co_await cover();
        if (!old_still_current())
            co_return false;
        if (!swap(scene))
            co_return fail();
        co_await reveal_and_enter();
        // 21.
        co_return _screen && _window && UiTree::current_screen(_window) == _screen;
    }

private:
    // 1 to 3: one navigation at a time, from a screen that is still shown; the old
    // screen loses focus, keyboard and input.
    bool begin()
    {
        if (g_navigating || !_from || !_window)
            return false;
        g_navigating = true;
        _scope.emplace();
        _old = UiTree::current_screen(_window);
        _focused = _window->activeFocusItem();
        if (_focused && _focused != _window->contentItem())
            _window->contentItem()->forceActiveFocus();
        if (QInputMethod *im = QGuiApplication::inputMethod())
            im->hide();
        _old_block.block(_old);
        return true;
    }

    // Steps 14 and 18 on failure: the old screen as it was.
    void restore_old()
    {
        if (_old) {
            _old_block.unblock();
            // by-name: restore_transition is a screen hook of the router's contract.
            SceneHooks::call(_old, "restore_transition");
        }
        if (_focused && _focused->isVisible())
            _focused->forceActiveFocus();
    }

    bool fail()
    {
        restore_old();
        _scope->finish();
        show_failure_toast();
        return false;
    }

    // 4 and 5: the veil in the screens' engine.
    bool raise_veil()
    {
        _engine = engine_for(_from, _old, _window);
        if (!_engine)
            return false;
        _scope->veil = make_veil(_engine, _window, bool(_prepare));
        _veil = _scope->veil;
        _brief = _silent || UIMotion::reduced_motion();
        return true;
    }

    // 6: the next screen loads on the loader thread.
    void start_loading()
    {
        _url = SceneRegistry::url(_path);
        _found = SceneRegistry::url_exists(_url) && shown_as_screen(_path);
        if (_found)
            _loader = std::make_unique<QQmlComponent>(_engine, _url, QQmlComponent::Asynchronous);
    }

    // 7: a screen that animates its exit in full view keeps the veil clear.
    void keep_view_if_asked()
    {
        if (_old) {
            // by-name: transition_keeps_view is a screen hook of the router's contract.
            const auto keeps = SceneHooks::call(_old, "transition_keeps_view");
            _kept = keeps && keeps->toBool();
        }
        if (_kept && _veil) {
            _kept_alpha = _veil->alpha();
            _veil->set_alpha(0.0);
            _veil->set_status_visible(false);
        }
    }

    // 8: the old screen's exit.
    QCoro::Task<> play_old_exit()
    {
        if (!_old)
            co_return;
        // by-name: transition_out is a screen hook of the router's contract.
        const auto length = SceneHooks::call(_old, "transition_out", {_brief});
        if (length && length->toDouble() > 0) {
            co_await Clock::sleep(length->toDouble());
            co_await next_frame();
        }
    }

    // 9: the veil's label, faded in over a kept view while the load goes on.
    void show_status()
    {
        if (!_veil)
            return;
        if (!_kept) {
            _veil->set_status_visible(true);
        } else if (_loader && _loader->isLoading()) {
            Tween::create(_veil)->track(_veil, "alpha", _kept_alpha, SceneRouter::KEPT_VIEW_FADE_SEC);
            _veil->set_status_visible(true);
        }
    }

    // 10: the caller's preparation behind the veil.
    QCoro::Task<> run_prepare()
    {
        if (_prepare && _old && _window && UiTree::current_screen(_window) == _old)
            co_await _prepare();
    }

    // 11, 15, 17: no other part changed the screen meanwhile.
    bool old_still_current() const { return _old && _window && UiTree::current_screen(_window) == _old; }

    // 12: the load, looked at once per frame up to the deadline; null when it failed.
    QCoro::Task<QQmlComponent *> await_load()
    {
        if (!_loader)
            co_return nullptr;
        const double deadline = Clock::monotonic_sec() + SceneRouter::DEADLINE_SEC;
        for (;;) {
            const auto status = _loader->status();
            if (status == QQmlComponent::Ready)
                co_return _loader.get();
            if (status == QQmlComponent::Error || status == QQmlComponent::Null)
                co_return nullptr;
            if (Clock::monotonic_sec() >= deadline)
                co_return nullptr;
            co_await next_frame();
            if (!_window)
                co_return nullptr;
        }
    }

    // 13: the last resort, a direct load.
    QQmlComponent *load_directly()
    {
        if (!_found)
            return nullptr;
        _direct = std::make_unique<QQmlComponent>(_engine, _url, QQmlComponent::PreferSynchronous);
        if (_direct->isReady())
            return _direct.get();
        if (_direct->isError())
            qWarning("SceneRouter: cannot load %s: %s", qPrintable(_path), qPrintable(_direct->errorString()));
        return nullptr;
    }

    // 16: the veil covers.
    QCoro::Task<> cover()
    {
        if (!_veil)
            co_return;
        Tween *t = Tween::create(_veil)->track(_veil, "alpha", 1.0,
                                               _brief ? SceneRouter::COVER_BRIEF_SEC : SceneRouter::COVER_SEC);
        co_await *t;
    }

    // 18: the new screen in place of the old one.
    bool swap(QQmlComponent *scene)
    {
        _screen = swap_in(scene, _window, _old);
        return _screen != nullptr;
    }

    // 19 and 20: the veil reveals; the new screen plays its entrance with its input held.
    QCoro::Task<> reveal_and_enter()
    {
        co_await next_frame();
        QPointer<Tween> reveal;
        if (_veil) {
            _veil->set_status_visible(false);
            reveal = Tween::create(_veil)->track(_veil, "alpha", 0.0,
                                                 _brief ? SceneRouter::REVEAL_BRIEF_SEC : SceneRouter::REVEAL_SEC);
        }
        if (!_screen || !SceneHooks::has(_screen, "transition_in")) {
            if (reveal)
                co_await *reveal;
            co_return;
        }
        Blocked new_block;
        new_block.block(_screen);
        // by-name: transition_in is a screen hook of the router's contract.
        const auto length = SceneHooks::call(_screen, "transition_in", {_brief});
        co_await Clock::sleep(std::max(0.0, length ? length->toDouble() : 0.0));
        co_await next_frame();
        if (_screen && _window && UiTree::current_screen(_window) == _screen) {
            new_block.unblock();
            QQuickItem *start = UiParts::find_path(_screen, QStringLiteral("StartGameButton"));
            if (UiTree::visible_on_screen(start))
                start->forceActiveFocus();
        }
    }

    QPointer<QObject> _from;
    QPointer<QQuickWindow> _window;
    QString _path;
    SceneRouter::Prepare _prepare;
    bool _silent = false;
    // Engaged once this navigation holds the flag; it lets go of it (and the veil) last.
    std::optional<NavigationScope> _scope;
    QPointer<QQuickItem> _old;
    QPointer<QQuickItem> _focused;
    Blocked _old_block;
    QQmlEngine *_engine = nullptr;
    QPointer<NavigationVeil> _veil;
    bool _brief = false;
    QUrl _url;
    bool _found = false;
    std::unique_ptr<QQmlComponent> _loader;
    std::unique_ptr<QQmlComponent> _direct;
    bool _kept = false;
    double _kept_alpha = 0.55;
    QPointer<QQuickItem> _screen;
};

} // namespace

QCoro::Task<bool> SceneRouter::go(QObject *from_obj, QString path, Prepare prepare, bool silent)
{
    Navigation navigation(from_obj, std::move(path), std::move(prepare), silent);
    co_return co_await navigation.run();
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
