#pragma once

#include "shared/ui/ui_control.h"

#include <QImage>
#include <QVariant>

// The bar that names the power being aimed and what to tap next, with a cancel button.
// It holds nothing beyond what it shows; its callers hide it when the activation ends.
class LudoPowerHintBar : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LudoPowerHintBarBase)
    Q_PROPERTY(QVariant icon READ icon NOTIFY shown_changed)
    Q_PROPERTY(QString name_text READ name_text NOTIFY shown_changed)
    Q_PROPERTY(QString description_text READ description_text NOTIFY shown_changed)
    // The icon and texts step aside (a notice line shows over the bar); the buttons stay.
    Q_PROPERTY(bool texts_hidden READ texts_hidden WRITE set_texts_hidden NOTIFY shown_changed)
public:
    explicit LudoPowerHintBar(QQuickItem *parent = nullptr);

    Q_INVOKABLE void show_power(int type, const QVariant &icon, const QString &secondary_line = QString());
    Q_INVOKABLE void show_text(const QVariant &icon, const QString &p_name, const QString &secondary_line = QString());
    Q_INVOKABLE void set_secondary_line(const QString &line);

    QVariant icon() const { return QVariant::fromValue(_icon); }
    QString name_text() const { return _name; }
    QString description_text() const { return _description; }
    bool texts_hidden() const { return _texts_hidden; }
    void set_texts_hidden(bool on)
    {
        if (on == _texts_hidden)
            return;
        _texts_hidden = on;
        emit shown_changed();
    }

signals:
    void cancel_pressed();
    void shown_changed();

protected:
    void _ready() override;

private:
    QImage _icon;
    QString _name;
    QString _description;
    bool _texts_hidden = false;
};
