#pragma once

#include "core/app_service.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Keeps the focused text field above the on-screen keyboard: every frame it eases the
// field's form up (move mode) or shortens it from below (fit mode) by just enough,
// and back when the keyboard goes. Forms steer it with SceneMarks: the group
// "kb_avoid_root" on the form's root and the flag "kb_fit" for fit mode, plus the
// optional hook on_keyboard_fit_changed(active) on a fit-mode root.
class KeyboardInsetManager : public QObject, public AppService<KeyboardInsetManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double shift READ shift NOTIFY inset_changed)
public:
    static const QString KB_AVOID_ROOT;
    static const QString KB_FIT_META;
    static constexpr const char *KB_FIT_HOOK = "on_keyboard_fit_changed";
    static constexpr double MARGIN_PX = 24.0;
    static constexpr double PASSWORD_EXTRA_FRAC = 0.09;
    static constexpr double SPEED = 18.0;
    static constexpr double MAX_SHIFT_FRAC = 0.6;

    // Height of a simulated keyboard, whole window pixels (debug builds: F8).
    static inline int simulated_height_px = 0;

    static KeyboardInsetManager *create(QQmlEngine *, QJSEngine *);
    // Starts the service for this window (once per run; again to follow another window).
    static KeyboardInsetManager *start(QQuickWindow *window);
    // Stops following the window and lets go of any shifted form at once.
    static void stop();

    Q_INVOKABLE static bool _is_editable_text_input(QObject *control);
    static bool has_virtual_keyboard();
    // The platform keyboard's height in window pixels (0 without one).
    static double platform_keyboard_height();

    // One frame of `delta` seconds (the frame ticker calls it).
    void process(double delta);

    QQuickItem *adopted_root() const { return _root; }
    double shift() const { return _shift; }
    double target() const { return _target; }
    bool fit_mode() const { return _fit; }

signals:
    void inset_changed(double shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // No default argument: QML must take the instance from create(), not build its own.
    explicit KeyboardInsetManager(QObject *parent);
    QQuickItem *resolve_root(QQuickItem *field) const;
    void adopt(QQuickItem *root);
    void restore();
    void forget();
    void relax(double delta);
    void ease(double delta);
    void apply();

    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _root;
    bool _has_root = false;
    bool _fit = false;
    // A root that fills its parent is moved through its anchor margins, not y or height.
    bool _by_margins = false;
    double _rest_y = 0.0;
    double _rest_bottom = 0.0;
    double _rest_top_margin = 0.0;
    double _rest_bottom_margin = 0.0;
    double _shift = 0.0;
    double _target = 0.0;
};
