#pragma once

#include <QColor>
#include "shared/ui/ui_control.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A plain toast (scene routes::TOAST): fades in, stays, fades out and removes
// itself. With auto_dismiss off it shows at once and stays (a sample in a scene).
class Toast : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ToastBase)
    Q_PROPERTY(bool auto_dismiss READ auto_dismiss WRITE set_auto_dismiss NOTIFY auto_dismiss_changed)
    Q_PROPERTY(QString message READ message NOTIFY applied)
    // What the label shows: a sample that stays keeps its scene's text until given one.
    Q_PROPERTY(QString label_text READ label_text NOTIFY applied)
    Q_PROPERTY(int type READ type NOTIFY applied)
    Q_PROPERTY(QColor tint READ tint NOTIFY applied)
    Q_PROPERTY(QString icon READ icon NOTIFY applied)
public:
    static constexpr double SLIDE_DURATION = 0.3;
    static constexpr double DISPLAY_DURATION = 2.5;

    explicit Toast(QQuickItem *parent = nullptr);

    Q_INVOKABLE void configure(const QString &message, int type = 0);

    // Tint and icon picture of a toast type (any other number looks like INFO).
    static QColor tint_for(int type);
    static QString icon_for(int type);

    bool auto_dismiss() const { return _auto_dismiss; }
    void set_auto_dismiss(bool on);
    QString message() const { return _message; }
    QString label_text() const { return _label_text; }
    int type() const { return _type; }
    QColor tint() const { return tint_for(_type); }
    QString icon() const { return icon_for(_type); }

signals:
    void auto_dismiss_changed();
    void applied();

protected:
    // Once, when the scene is complete and in a window.
    void _ready() override;

private:
    void apply();

    QString _message;
    QString _label_text;
    int _type = 0;
    bool _auto_dismiss = true;
};
