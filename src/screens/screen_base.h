#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The root of every screen, panel and screen-layer dialog scene: `XScreen : ScreenBase`.
//
// The hooks below are the ones the router (transition_*, restore_transition), the back
// navigation (handle_back), the keyboard inset (on_keyboard_fit_changed), the dialog
// manager (configure) and a screen's own motion switch (apply_motion_preference) call by
// name across scenes through SceneHooks. Here they are typed virtuals with defaults that
// change nothing, so a screen overrides only those its behaviour names.
//
// The view state: `view` is one of Loading, Ready, Empty and Message, with a title, a
// body and whether a retry is offered; ScreenStateView.qml draws it and its retry button
// calls refresh().
class ScreenBase : public UiControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(View view READ view NOTIFY view_changed)
    Q_PROPERTY(QString view_title READ view_title NOTIFY view_changed)
    Q_PROPERTY(QString view_body READ view_body NOTIFY view_changed)
    Q_PROPERTY(bool view_retry READ view_retry NOTIFY view_changed)
    Q_PROPERTY(QString retry_text READ retry_text CONSTANT)
    // The foundation's own texts, by name.
    Q_PROPERTY(QVariant screen_texts READ screen_texts CONSTANT)

public:
    enum View { Loading, Ready, Empty, Message };
    Q_ENUM(View)

    explicit ScreenBase(QQuickItem *parent = nullptr);

    // The router's leave hook: starts the exit and returns its length in seconds.
    Q_INVOKABLE virtual double transition_out(bool brief);
    // The router's undo hook after a failed change: the screen as it was before leaving.
    Q_INVOKABLE virtual void restore_transition();
    // The router's entrance hook: starts it and returns its length in seconds.
    Q_INVOKABLE virtual double transition_in(bool brief);
    // True: the router's veil starts transparent over this screen.
    Q_INVOKABLE virtual bool transition_keeps_view();
    // The back key. False: not handled here, so the back navigation sends the cancel
    // action (Escape) instead.
    Q_INVOKABLE virtual bool handle_back();
    // Re-reads the reduced-motion preference and applies it at once.
    Q_INVOKABLE virtual void apply_motion_preference();
    // The keyboard inset took (true) or let go of (false) this fit-mode form.
    Q_INVOKABLE virtual void on_keyboard_fit_changed(bool active);
    // The retry of the Message view (and a screen's own reload).
    Q_INVOKABLE virtual void refresh();

    // The dialog manager's opening hook: the arguments of its show_* call, in order
    // (callables adopted by the dialog already), padded to six with empty values.
    // Dialogs override configure(args).
    Q_INVOKABLE void configure(const QVariant &a0 = {}, const QVariant &a1 = {}, const QVariant &a2 = {},
                               const QVariant &a3 = {}, const QVariant &a4 = {}, const QVariant &a5 = {});
    virtual void configure(const QVariantList &args);

    View view() const { return _view; }
    QString view_title() const { return _view_title; }
    QString view_body() const { return _view_body; }
    bool view_retry() const { return _view_retry; }
    QString retry_text() const;
    QVariant screen_texts() const;

    void show_loading();
    void show_ready();
    void show_empty(const QString &title, const QString &body = {});
    void show_message(const QString &title, const QString &body = {}, bool retry = false);

    // A toast of the dialog manager (DialogManager::INFO, SUCCESS, WARNING or ERROR).
    static void toast(const QString &text, int type);

    // Still in a window's tree: a flow checks it after every wait before touching anything.
    bool in_tree() const { return window() != nullptr; }

signals:
    void view_changed();

private:
    void set_view(View view, const QString &title, const QString &body, bool retry);

    View _view = Ready;
    QString _view_title;
    QString _view_body;
    bool _view_retry = false;
};

// A part the scene hands over to its root: true when it changed, so that the setter
// emits its change signal.
template <typename T>
bool assign_part(QPointer<T> &slot, T *value)
{
    if (slot == value)
        return false;
    slot = value;
    return true;
}
