#pragma once

#include "shared/ui/box_style.h"
#include "shared/ui/ui_control.h"

#include <QUrl>

// A card with a title, art, a price plaque and a ribbon; "normal", "selected" or "locked".
class BCard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BCardBase)
    // Replaces Item.state: a card has no QML states of its own.
    Q_PROPERTY(QString state READ card_state WRITE set_card_state NOTIFY card_state_changed)
    Q_PROPERTY(double modulate READ modulate NOTIFY card_state_changed)

public:
    static constexpr double LOCKED_BRIGHTNESS = 0.78;

    explicit BCard(QQuickItem *parent = nullptr);

    QString card_state() const { return _state; }
    void set_card_state(const QString &s);
    double modulate() const { return _modulate; }

    Q_INVOKABLE void set_title(const QString &t);
    Q_INVOKABLE void set_art(const QUrl &texture);
    Q_INVOKABLE void set_price(qint64 amount, const QString &currency = QStringLiteral("coin"));
    Q_INVOKABLE void set_ribbon(const QString &text);

signals:
    void action_pressed();
    void card_state_changed();

protected:
    void _ready() override;

private:
    void apply_state();
    QString _state = QStringLiteral("normal");
    double _modulate = 1.0;
};
