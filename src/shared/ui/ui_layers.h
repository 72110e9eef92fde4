#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The window's layers: named Items that are direct children of the window's content item,
// stacked by z. Screens load into "ScreenHost"; overlays go on their own layer:
//
//   ScreenHost 0, ConnectionStatusLayer 90 (connection status), NavigationLayer 95 (the
//   veil), BugReportFabLayer 96 (the testers' report button, above the veil so a change of
//   screen does not hide it), DialogLayer 100, InviteLayer 101, ToastColumn 102, FxLayer 110 (screen effects
//   play over everything, toasts included).
//
// This is the only place that names, orders and makes them: a window without them (a
// test's bare window) gets them from install(), never from the code that uses one.
//
// Each layer (WindowLayer.qml) is a design canvas CANVAS_WIDTH wide, scaled to the window's
// width and laid out right to left (LayoutMirroring, inherited; boards switch it off).
//
// From C++:   QQuickItem *dialogs = UiLayers::find(window, UiLayers::DIALOG_LAYER);
// In a test:  UiLayers::install(window, engine) adds any missing layer to a bare window.
class UiLayers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int CANVAS_WIDTH READ canvas_width CONSTANT)
    Q_PROPERTY(int SCREEN_Z READ screen_z CONSTANT)
    Q_PROPERTY(int CONNECTION_Z READ connection_z CONSTANT)
    Q_PROPERTY(int NAVIGATION_Z READ navigation_z CONSTANT)
    Q_PROPERTY(int DIALOG_Z READ dialog_z CONSTANT)
    Q_PROPERTY(int INVITE_Z READ invite_z CONSTANT)
    Q_PROPERTY(int FX_Z READ fx_z CONSTANT)
    Q_PROPERTY(int TOAST_Z READ toast_z CONSTANT)

public:
    static constexpr int CANVAS_WIDTH = 720;
    static constexpr int SCREEN_Z = 0;
    static constexpr int CONNECTION_Z = 90;
    static constexpr int NAVIGATION_Z = 95;
    static constexpr int FAB_Z = 96;
    static constexpr int DIALOG_Z = 100;
    static constexpr int INVITE_Z = 101;
    static constexpr int TOAST_Z = 102;
    static constexpr int FX_Z = 110;

    static inline const QString SCREEN_HOST = QStringLiteral("ScreenHost");
    static inline const QString CONNECTION_LAYER = QStringLiteral("ConnectionStatusLayer");
    static inline const QString NAVIGATION_LAYER = QStringLiteral("NavigationLayer");
    static inline const QString FAB_LAYER = QStringLiteral("BugReportFabLayer");
    static inline const QString DIALOG_LAYER = QStringLiteral("DialogLayer");
    static inline const QString INVITE_LAYER = QStringLiteral("InviteLayer");
    static inline const QString FX_LAYER = QStringLiteral("FxLayer");
    static inline const QString TOAST_COLUMN = QStringLiteral("ToastColumn");

    struct Layer
    {
        QString name;
        int z;
    };
    static QList<Layer> layers();

    // The layer of that name under the window's content item, or nullptr.
    static QQuickItem *find(QQuickWindow *window, const QString &name);
    // The window an item is shown in, then find().
    static QQuickItem *find_from(QQuickItem *item, const QString &name);
    // Adds every missing layer (a WindowLayer scene) to a bare window; returns the screen host.
    static QQuickItem *install(QQuickWindow *window, QQmlEngine *engine);

    explicit UiLayers(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QQuickItem *layer(QQuickItem *from, const QString &name) const { return find_from(from, name); }

private:
    int canvas_width() const { return CANVAS_WIDTH; }
    int screen_z() const { return SCREEN_Z; }
    int connection_z() const { return CONNECTION_Z; }
    int navigation_z() const { return NAVIGATION_Z; }
    int dialog_z() const { return DIALOG_Z; }
    int invite_z() const { return INVITE_Z; }
    int fx_z() const { return FX_Z; }
    int toast_z() const { return TOAST_Z; }
};
