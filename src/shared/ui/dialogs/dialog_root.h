#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Root of a dialog scene. It closes itself: a fade of its opacity to 0 over 0.15 s,
// then removal. Back (handle_back) and the cancel action (Escape) close it without any
// callback, unless `dismissable` is off, when the cancel action is consumed and nothing
// else happens.
class DialogRoot : public UiControl
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool dismissable READ dismissable WRITE set_dismissable NOTIFY dismissable_changed)
    Q_PROPERTY(bool closing READ closing NOTIFY closing_changed)
public:
    static constexpr double FADE_SECONDS = 0.15;

    explicit DialogRoot(QQuickItem *parent = nullptr);

    Q_INVOKABLE virtual void handle_back();
    Q_INVOKABLE void close();

    bool closing() const { return _closing; }
    bool dismissable() const { return _dismissable; }
    void set_dismissable(bool on);

signals:
    void closing_changed();
    void dismissable_changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QQuickItem *part(const char *name) const;
    // Runs fn when the named part (a kit button) is clicked; false when there is no such part.
    bool wire_clicked(const char *name, std::function<void()> fn);

private:
    bool _closing = false;
    bool _dismissable = true;
};
