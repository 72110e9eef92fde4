#pragma once

#include "core/app_service.h"
#include "shared/ui/dialogs/dialog_texts.h"
#include "shared/ui/dialogs/toast_stack.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <deque>
#include <functional>

class QQmlComponent;
class QQmlEngine;
class QJSEngine;

// The service through which every part of the app opens a dialog or a toast. Dialogs are
// scenes instantiated into the dialog layer (`Overlay`, order 100); they close
// themselves. Callbacks are callables (Callable::of(...) from C++, functions from QML);
// an empty one means "just close".
class DialogManager : public QObject, public AppService<DialogManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem *Overlay READ Overlay NOTIFY started)
public:
    enum ToastType { INFO = 0, SUCCESS = 1, WARNING = 2, ERROR = 3 };
    Q_ENUM(ToastType)


    // The running service, or null before start() and after stop(). The object itself
    // stays (QML holds it from create()) and serves again at the next start().
    static DialogManager *Instance();
    static DialogManager *create(QQmlEngine *, QJSEngine *);
    // Starts on the window's layers "DialogLayer" and "ToastColumn" (UiLayers makes them).
    static DialogManager *start(QQuickWindow *window);
    // Starts on the given layers; the toast column goes into toast_layer.
    static DialogManager *start(QQuickItem *dialog_layer, QQuickItem *toast_layer);
    // Stops the service: open dialogs and toasts are removed, Instance() becomes null.
    static void stop();

    QQuickItem *Overlay() const { return _overlay; }
    ToastStack *toast_stack() const { return _stack; }

    Q_INVOKABLE QQuickItem *show_dialog(const QString &title, const QString &message,
                                        const QVariantList &buttons = {}, const QVariantList &callbacks = {});
    Q_INVOKABLE void show_confirm(const QString &title, const QString &message,
                                  const QString &confirm_text = DialogTexts::YES,
                                  const QString &cancel_text = DialogTexts::NO,
                                  const QVariant &on_confirm = QVariant(),
                                  const QString &confirm_style = QStringLiteral("blue"),
                                  const QString &cancel_style = QStringLiteral("gray"));
    Q_INVOKABLE void show_alert(const QString &title, const QString &message,
                                const QString &button_text = DialogTexts::OK,
                                const QString &style = QStringLiteral("blue"));
    Q_INVOKABLE void show_input(const QString &title, const QString &message, const QString &placeholder,
                                const QString &initial_text = QString(),
                                const QString &confirm_text = DialogTexts::CONFIRM,
                                const QString &confirm_style = QStringLiteral("green"), bool secret = false,
                                const QVariant &on_confirm = QVariant());
    // on_verify(code) and on_resend() answer a record and may be asynchronous (Callable::of_async).
    Q_INVOKABLE QQuickItem *show_code_entry(const QString &title, const QString &email, const QVariant &on_verify,
                                            const QVariant &on_resend, int resend_after_sec = 60,
                                            const QVariant &on_cancel = QVariant());
    Q_INVOKABLE QQuickItem *show_restore_game(const QVariantMap &prompt, const QVariant &on_join,
                                              const QVariant &on_resign);
    Q_INVOKABLE void show_report(const QVariantMap &seed);

    Q_INVOKABLE void toast(const QString &message, int type = INFO);
    Q_INVOKABLE void show_achievement_earned_toast(const QString &title_fa, const QVariant &on_tapped = QVariant());
    Q_INVOKABLE void show_achievement_claimed_toast(const QString &title_fa, int coins, int gems, int xp);

    Q_INVOKABLE static QVariantMap _button(const QString &text, const QString &style);
    // Removes a dialog at once; none of its callbacks run.
    Q_INVOKABLE static void remove_dialog(QQuickItem *dialog);

    bool achievement_showing() const { return _achievement_showing; }
    int achievement_queue_size() const { return int(_achievement_queue.size()); }

signals:
    void started();

private:
    explicit DialogManager(QObject *parent);
    void attach(QQuickItem *dialog_layer, QQuickItem *toast_layer);
    void detach();
    QQmlEngine *engine() const;
    QQmlComponent *component(const QString &scene);
    // Instantiates a scene, not yet in any tree.
    QQuickItem *instantiate(const QString &scene);
    // The opening protocol of every dialog.
    QQuickItem *open(const QString &scene, const QVariantList &args);
    void spawn_achievement(std::function<void(QQuickItem *, const QVariant &)> configure);
    void achievement_done();

    QPointer<QQuickItem> _overlay;
    QPointer<ToastStack> _stack;
    QHash<QString, QQmlComponent *> _components;
    bool _achievement_showing = false;
    std::deque<std::function<void()>> _achievement_queue;
    quint64 _achievement_generation = 0;
    bool _started = false;
};
