/*
 * Opens dialogs in the dialog layer and toasts in the toast column by instantiating scenes from a
 * cache of compiled components. start() binds the service to its two layers and detach() lets go
 * of what was made there, so the one object can be stopped and started again. The dialog methods
 * put their arguments in order and hand them to open(), which places the scene, adopts the
 * callbacks and calls its configure. Achievement toasts go one at a time: while one is showing,
 * further ones wait in a queue, and a completion starts the next.
 */
#include "shared/ui/dialogs/dialog_manager.h"

#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/dialogs/toast.h"
#include "shared/ui/dialogs/toast_stack.h"
#include "shared/ui/ui_layers.h"
#include "shared/ui/ui_tree.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <memory>

DialogManager::DialogManager(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DialogManager"));
}

DialogManager *DialogManager::Instance()
{
    // The object outlives stop(), so the _started flag is what tells a running service from an
    // idle one.
    DialogManager *m = AppService::Instance();
    return m && m->_started ? m : nullptr;
}

DialogManager *DialogManager::create(QQmlEngine *, QJSEngine *)
{
    DialogManager *m = AppService::Instance();
    if (!m) {
        m = new DialogManager(QCoreApplication::instance());
        m->become_instance();
    }
    // The QML engine would otherwise own its singleton and delete it along with itself, while C++
    // may still use the object.
    QQmlEngine::setObjectOwnership(m, QQmlEngine::CppOwnership);
    return m;
}

DialogManager *DialogManager::start(QQuickWindow *window)
{
    QQuickItem *dialog_layer = UiLayers::find(window, UiLayers::DIALOG_LAYER);
    QQuickItem *toast_layer = UiLayers::find(window, UiLayers::TOAST_COLUMN);
    if (!dialog_layer || !toast_layer)
        qWarning("DialogManager: the window lacks its dialog or toast layer (UiLayers::install makes them)");
    return start(dialog_layer, toast_layer);
}

DialogManager *DialogManager::start(QQuickItem *dialog_layer, QQuickItem *toast_layer)
{
    DialogManager *m = create(nullptr, nullptr);
    // Drops what an earlier start left, so starting twice doesn't leave two toast columns or
    // components of the old engine.
    m->detach();
    m->attach(dialog_layer, toast_layer);
    // Looks the service up at each alert rather than keeping m, so an alert after stop() is
    // dropped.
    AsyncSafe::set_alert([](const QString &title, const QString &message) {
        if (DialogManager *dm = DialogManager::Instance())
            dm->show_alert(title, message);
    });
    m->_started = true;
    emit m->started();
    return m;
}

void DialogManager::stop()
{
    DialogManager *m = AppService::Instance();
    if (!m)
        return;
    m->detach();
    m->_started = false;
}

void DialogManager::attach(QQuickItem *dialog_layer, QQuickItem *toast_layer)
{
    // Set before the toast column is made, because engine() is read from this layer; without a
    // dialog layer the column can't be loaded either.
    _overlay = dialog_layer;
    if (!toast_layer)
        return;
    QQuickItem *item = instantiate(routes::TOAST_STACK);
    _stack = qobject_cast<ToastStack *>(item);
    if (!_stack) {
        delete item;
        qWarning("DialogManager: toast column scene is missing");
        return;
    }
    // The QObject parent decides who deletes the item, the parent item where it is drawn; open()
    // sets both for the same reason.
    _stack->setParent(toast_layer);
    _stack->setParentItem(toast_layer);
    UiTree::fill_parent(_stack, toast_layer);
}

void DialogManager::detach()
{
    if (_overlay) {
        const auto children = _overlay->childItems();
        for (QQuickItem *c : children)
            UiTree::remove_item(c);
    }
    if (_stack)
        UiTree::remove_item(_stack);
    _overlay = nullptr;
    _stack = nullptr;
    qDeleteAll(_components);
    _components.clear();
    _achievement_showing = false;
    _achievement_queue.clear();
    // Completions of toasts made before this point carry the old number and are ignored from here
    // on, so a late one can't disturb the queue of the next start.
    ++_achievement_generation;
}

QQmlEngine *DialogManager::engine() const
{
    if (_overlay)
        return qmlEngine(_overlay);
    return nullptr;
}

// Compiles a scene on first use and keeps it until detach(). Failures aren't cached, so a scene
// that couldn't be loaded is tried again at the next request.
QQmlComponent *DialogManager::component(const QString &scene)
{
    if (auto it = _components.constFind(scene); it != _components.constEnd())
        return *it;
    QQmlEngine *e = engine();
    const QUrl url = SceneRegistry::url(scene);
    if (!e || !SceneRegistry::url_exists(url))
        return nullptr;
    auto *c = new QQmlComponent(e, url, QQmlComponent::PreferSynchronous);
    if (c->isError()) {
        qWarning("DialogManager: cannot load %s: %s", qPrintable(scene), qPrintable(c->errorString()));
        delete c;
        return nullptr;
    }
    _components.insert(scene, c);
    return c;
}

QQuickItem *DialogManager::instantiate(const QString &scene)
{
    QQmlComponent *c = component(scene);
    if (!c) {
        qWarning("DialogManager: scene %s is not available", qPrintable(scene));
        return nullptr;
    }
    QObject *obj = c->create(qmlContext(_overlay) ? qmlContext(_overlay) : nullptr);
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        delete obj;
        qWarning("DialogManager: scene %s did not make an item", qPrintable(scene));
        return nullptr;
    }
    // Some methods hand these items out to QML, and the JavaScript garbage collector must not take
    // them while they are open.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

// Null when there is no layer or the scene can't be made; the callbacks passed along are then not
// adopted. The item joins the tree before its configure is called, so that call already finds a
// parent.
QQuickItem *DialogManager::open(const QString &scene, const QVariantList &args)
{
    if (!_overlay) {
        qWarning("DialogManager: no dialog layer; %s not shown", qPrintable(scene));
        return nullptr;
    }
    QQuickItem *dialog = instantiate(scene);
    if (!dialog)
        return nullptr;
    dialog->setParent(_overlay);
    dialog->setParentItem(_overlay);
    UiTree::fill_parent(dialog, _overlay);
    // Callables passed along (also inside a list argument) belong to the dialog from now on.
    auto own = [this, dialog](const QVariant &a) {
        Callable *c = Callable::from_variant(a, dialog, engine());
        return c ? QVariant::fromValue(c) : a;
    };
    QVariantList adopted;
    for (const QVariant &a : args) {
        // One level is unpacked, which is what show_dialog() needs: its callbacks arrive as a list
        // inside the argument list. A value that yields no callable passes through as it came.
        if (a.metaType().id() == QMetaType::QVariantList) {
            QVariantList inner;
            for (const QVariant &e : a.toList())
                inner.append(own(e));
            adopted.append(QVariant(inner));
        } else {
            adopted.append(own(a));
        }
    }
    // by-name: a dialog is any scene opened by its path; configure is its named contract.
    SceneHooks::call(dialog, "configure", adopted);
    // Gives the new dialog the keyboard, so that key presses go to it and not to what lies
    // beneath.
    dialog->forceActiveFocus();
    return dialog;
}

QQuickItem *DialogManager::show_dialog(const QString &title, const QString &message, const QVariantList &buttons,
                                       const QVariantList &callbacks)
{
    return open(routes::DIALOG, {title, message, buttons, callbacks});
}

void DialogManager::show_confirm(const QString &title, const QString &message, const QString &confirm_text,
                                 const QString &cancel_text, const QVariant &on_confirm,
                                 const QString &confirm_style, const QString &cancel_style)
{
    // Cancel comes first and so takes the left of the two outer slots, confirm the right. The
    // empty callback in first place keeps on_confirm lined up with the second button.
    show_dialog(title, message, {_button(cancel_text, cancel_style), _button(confirm_text, confirm_style)},
                {QVariant(), on_confirm});
}

void DialogManager::show_alert(const QString &title, const QString &message, const QString &button_text,
                               const QString &style)
{
    show_dialog(title, message, {_button(button_text, style)}, {});
}

void DialogManager::show_input(const QString &title, const QString &message, const QString &placeholder,
                               const QString &initial_text, const QString &confirm_text,
                               const QString &confirm_style, bool secret, const QVariant &on_confirm)
{
    // Handed over by position, so the order here has to match the parameters of the scene's
    // configure.
    open(routes::INPUT_DIALOG,
         {title, message, placeholder, initial_text, confirm_text, confirm_style, secret, on_confirm});
}

QQuickItem *DialogManager::show_code_entry(const QString &title, const QString &email, const QVariant &on_verify,
                                           const QVariant &on_resend, int resend_after_sec,
                                           const QVariant &on_cancel)
{
    return open(routes::CODE_ENTRY_DIALOG, {title, email, on_verify, on_resend, resend_after_sec, on_cancel});
}

QQuickItem *DialogManager::show_restore_game(const QVariantMap &prompt, const QVariant &on_join,
                                             const QVariant &on_resign)
{
    return open(routes::RESTORE_GAME_DIALOG, {prompt, on_join, on_resign});
}

void DialogManager::show_report(const QVariantMap &seed)
{
    open(routes::REPORT_DIALOG, {seed});
}

QVariantMap DialogManager::_button(const QString &text, const QString &style)
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("style"), style}};
}

void DialogManager::remove_dialog(QQuickItem *dialog)
{
    UiTree::remove_item(dialog);
}

void DialogManager::toast(const QString &message, int type)
{
    if (!_stack) {
        qWarning("DialogManager: no toast column; toast dropped");
        return;
    }
    QQuickItem *t = instantiate(routes::TOAST);
    if (!t)
        return;
    if (auto *plain = qobject_cast<Toast *>(t))
        plain->configure(message, type);
    _stack->add_toast(t);
}

void DialogManager::show_achievement_earned_toast(const QString &title_fa, const QVariant &on_tapped)
{
    // The callback is kept unwrapped until the toast exists.
    Callable *tapped = Callable::from_variant(on_tapped, this, engine());
    QPointer<Callable> tapped_ptr(tapped);
    auto spawn = [this, title_fa, tapped_ptr] {
        spawn_achievement([title_fa, tapped_ptr](QQuickItem *toast, const QVariant &done) {
            // The manager holds the callback while the toast waits in the queue; from here it
            // belongs to the toast and goes away with it.
            if (tapped_ptr)
                tapped_ptr->setParent(toast);
            // by-name: the achievement toast is a scene another module registers; configure_earned is its contract.
            SceneHooks::call(toast, "configure_earned",
                             {title_fa, tapped_ptr ? QVariant::fromValue(tapped_ptr.data()) : QVariant(), done});
        });
    };
    if (!_achievement_showing)
        spawn();
    else
        _achievement_queue.push_back(spawn);
}

void DialogManager::show_achievement_claimed_toast(const QString &title_fa, int coins, int gems, int xp)
{
    auto spawn = [this, title_fa, coins, gems, xp] {
        spawn_achievement([=](QQuickItem *toast, const QVariant &done) {
            // by-name: the achievement toast's configure_claimed, as above.
            SceneHooks::call(toast, "configure_claimed", {title_fa, coins, gems, xp, done});
        });
    };
    if (!_achievement_showing)
        spawn();
    else
        _achievement_queue.push_back(spawn);
}

void DialogManager::spawn_achievement(std::function<void(QQuickItem *, const QVariant &)> configure)
{
    // Claimed before anything can fail; achievement_done() clears it again, also when no toast
    // could be made.
    _achievement_showing = true;
    QQuickItem *toast = _stack ? instantiate(routes::ACHIEVEMENT_TOAST) : nullptr;
    if (!toast) {
        // Nothing will ever complete it; let the next one try.
        achievement_done();
        return;
    }
    // Completion releases the queue once, whether the toast calls it or just goes away.
    auto fired = std::make_shared<bool>(false);
    // Copied into the callable so it knows which start it belongs to: if it holds 3 and detach()
    // has moved the count to 4, completing does nothing.
    const quint64 generation = _achievement_generation;
    auto complete = [this, fired, generation] {
        if (*fired || generation != _achievement_generation)
            return;
        *fired = true;
        achievement_done();
    };
    QVariant done = Callable::of(complete, this);
    // As a child of the toast, the callable lives no longer than the toast does.
    qvariant_cast<Callable *>(done)->setParent(toast);
    connect(toast, &QObject::destroyed, this, complete);
    configure(toast, done);
    _stack->add_toast(toast);
}

void DialogManager::achievement_done()
{
    _achievement_showing = false;
    if (_achievement_queue.empty())
        return;
    // Taken off the queue before it runs, because next() may come straight back here: when a toast
    // can't be made, spawn_achievement() calls this again, and three waiting entries that all fail
    // are worked off in nested calls until the queue is empty.
    auto next = std::move(_achievement_queue.front());
    _achievement_queue.pop_front();
    next();
}
