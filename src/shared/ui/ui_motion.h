#pragma once

#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The reduce-motion preference and the small motion vocabulary the screens share.
// Every tween it starts is owned by the animated control (for the menu, by the screen).
class UIMotion
{
public:
    static constexpr double FAST = 0.12; // leaving
    static constexpr double BASE = 0.18; // appearing
    static constexpr double SLOW = 0.3;  // sliding
    static constexpr double PRESS_SECONDS = 0.08;
    static constexpr double SHAKE_STEP = 0.06;
    static const QList<QStringList> MENU_GROUPS;

    // Read from the device preferences at every call: a change is seen at once, everywhere.
    static bool reduced_motion();
    static void set_reduced_motion(bool value);

    static void pop_in(QQuickItem *node);
    static void pop_out(QQuickItem *node, std::function<void()> on_done = {});
    // `btn` needs the signals button_down() and button_up().
    static void attach_press(QObject *btn);
    static void shake(QQuickItem *node, double amount = 10.0);
    static void slide_in_top(QQuickItem *node);
    static void spin(QQuickItem *node);
    static double reveal_menu(QQuickItem *scene, bool brief);
    static double conceal_menu(QQuickItem *scene, double duration);
};

// UIMotion for QML, as the `UIMotion` singleton.
class UIMotionQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UIMotion)
    QML_SINGLETON
    Q_PROPERTY(double FAST READ fast CONSTANT)
    Q_PROPERTY(double BASE READ base CONSTANT)
    Q_PROPERTY(double SLOW READ slow CONSTANT)
    Q_PROPERTY(QVariantList MENU_GROUPS READ menu_groups CONSTANT)

public:
    explicit UIMotionQml(QObject *parent = nullptr) : QObject(parent) {}
    double fast() const { return UIMotion::FAST; }
    double base() const { return UIMotion::BASE; }
    double slow() const { return UIMotion::SLOW; }
    QVariantList menu_groups() const;

    Q_INVOKABLE bool reduced_motion() const { return UIMotion::reduced_motion(); }
    Q_INVOKABLE void set_reduced_motion(bool value) { UIMotion::set_reduced_motion(value); }
    Q_INVOKABLE void pop_in(QQuickItem *node) { UIMotion::pop_in(node); }
    Q_INVOKABLE void pop_out(QQuickItem *node, const QJSValue &on_done = QJSValue());
    Q_INVOKABLE void attach_press(QObject *btn) { UIMotion::attach_press(btn); }
    Q_INVOKABLE void shake(QQuickItem *node, double amount = 10.0) { UIMotion::shake(node, amount); }
    Q_INVOKABLE void slide_in_top(QQuickItem *node) { UIMotion::slide_in_top(node); }
    Q_INVOKABLE void spin(QQuickItem *node) { UIMotion::spin(node); }
    Q_INVOKABLE double reveal_menu(QQuickItem *scene, bool brief) { return UIMotion::reveal_menu(scene, brief); }
    Q_INVOKABLE double conceal_menu(QQuickItem *scene, double duration) { return UIMotion::conceal_menu(scene, duration); }
};
