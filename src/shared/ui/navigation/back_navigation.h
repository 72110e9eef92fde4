#pragma once

#include "core/app_service.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

// Answers the system back request (the Android back key; Escape on desktop): the top
// dialog gets it, else the current screen's handle_back(), else (also when that hook
// answers false) a synthetic cancel action (an Escape press and release) goes into the
// window. Lives at the root of the
// window as "BackNavigation".
class BackNavigation : public QObject, public AppService<BackNavigation>
{
    Q_OBJECT
public:
    static inline const QString VEIL_NAME = QStringLiteral("NavigationVeil");
    // The layers scanned for dialogs, in this order: the invite popup's, then the dialogs'.
    static const QStringList DIALOG_LAYERS;

    // Starts the service for this window (a child of it, named "BackNavigation"); it is
    // the Instance() until it ends with its window.
    static BackNavigation *start(QQuickWindow *window);

    Q_INVOKABLE void dispatch_back();
    Q_INVOKABLE QQuickItem *top_dialog() const;
    // True when the running BackNavigation serves `tree`'s window and a dialog is open.
    static bool dialog_open(QObject *tree);

    QQuickWindow *window() const { return _window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit BackNavigation(QQuickWindow *window);
    QQuickItem *layer(const QString &name) const;
    void send_cancel();

    QPointer<QQuickWindow> _window;
    bool _synthesizing = false;
};
