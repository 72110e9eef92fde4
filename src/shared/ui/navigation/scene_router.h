#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <QCoro/QCoroTask>

class QQuickItem;
class QQuickWindow;

// Replaces the current screen by another one behind a veil: the old screen plays its
// exit, the next one loads on the loader thread, the veil covers, the screens swap, the
// veil reveals and the new screen plays its entrance. One navigation at a time.
//
// Hooks looked up on the screens' root items (all optional):
//   transition_keeps_view() -> bool, transition_out(brief) -> seconds,
//   transition_in(brief) -> seconds, restore_transition().
class SceneRouter
{
public:
    using Prepare = std::function<QCoro::Task<>()>;

    static constexpr double DEADLINE_SEC = 20.0;
    static constexpr double COVER_SEC = 0.12;
    static constexpr double COVER_BRIEF_SEC = 0.06;
    static constexpr double REVEAL_SEC = 0.22;
    static constexpr double REVEAL_BRIEF_SEC = 0.08;
    static constexpr double KEPT_VIEW_FADE_SEC = 0.12;
    static inline const QString VEIL_NAME = QStringLiteral("NavigationVeil");

    // `from`: any item of the current screen. True when the new screen arrived and is
    // still the current one at the end; false on every refusal and failure.
    static QCoro::Task<bool> go(QObject *from, QString path, Prepare prepare = {}, bool silent = false);

    // A plain change without veil or hooks: the current screen is replaced at once.
    // `tree` is any item of the window, or the window. False when the scene cannot be made.
    static bool change_scene(QObject *tree, const QString &path);

    static bool navigating();
    // The current screen of the window that `tree` belongs to.
    static QQuickItem *current_screen(QObject *tree);
};

// SceneRouter for QML: SceneRouter.go(this, "scenes/home/home").
class SceneRouterQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SceneRouter)
    QML_SINGLETON
public:
    explicit SceneRouterQml(QObject *parent = nullptr) : QObject(parent) {}

    // `prepare`, when given, is a function called behind the veil.
    Q_INVOKABLE void go(QObject *from, const QString &path, const QJSValue &prepare = QJSValue(),
                        bool silent = false);
    Q_INVOKABLE bool change_scene(QObject *tree, const QString &path);
    Q_INVOKABLE bool navigating() const;
};
