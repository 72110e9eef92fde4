/*
 * Declares the C++ base of a QML card that stores its state, price, currency, texts and art.
 * Derived properties share the change signal of the value they come from, so a binding on
 * panel_style or price_icon refreshes when the state or the price is set. A new derived property
 * needs the same pairing, or its bindings go stale.
 */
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
    Q_PROPERTY(BoxStyle *panel_style READ panel_style NOTIFY card_state_changed)
    Q_PROPERTY(QString title READ title WRITE set_title NOTIFY title_changed)
    Q_PROPERTY(QUrl art READ art WRITE set_art NOTIFY art_changed)
    // A negative price hides the plaque.
    Q_PROPERTY(qint64 price READ price WRITE set_price NOTIFY price_changed)
    Q_PROPERTY(bool has_price READ has_price NOTIFY price_changed)
    Q_PROPERTY(QString price_text READ price_text NOTIFY price_changed)
    Q_PROPERTY(QUrl price_icon READ price_icon NOTIFY price_changed)
    Q_PROPERTY(QString ribbon READ ribbon WRITE set_ribbon NOTIFY ribbon_changed)

public:
    static constexpr double LOCKED_BRIGHTNESS = 0.78;

    explicit BCard(QQuickItem *parent = nullptr);

    QString card_state() const { return _state; }
    void set_card_state(const QString &s);
    // Only "locked" dims the card; "selected" keeps 1.0.
    double modulate() const { return _state == u"locked" ? LOCKED_BRIGHTNESS : 1.0; }
    BoxStyle *panel_style() const;

    QString title() const { return _title; }
    QUrl art() const { return _art; }
    qint64 price() const { return _price; }
    bool has_price() const { return _price >= 0; }
    // Digits without grouping: 1234567 stays "1234567". A negative price still yields text such as
    // "-1", so has_price() decides whether it is meant to be seen.
    QString price_text() const { return QString::number(_price); }
    QUrl price_icon() const;
    QString ribbon() const { return _ribbon; }

    Q_INVOKABLE void set_title(const QString &t);
    Q_INVOKABLE void set_art(const QUrl &texture);
    // Assigning the price property passes the amount alone, so the default argument makes the
    // currency "coin"; a gem price needs this call with "gem".
    Q_INVOKABLE void set_price(qint64 amount, const QString &currency = QStringLiteral("coin"));
    Q_INVOKABLE void set_ribbon(const QString &text);

signals:
    void action_pressed();
    void card_state_changed();
    void title_changed();
    void art_changed();
    void price_changed();
    void ribbon_changed();

protected:
    void _ready() override;

private:
    QString _state = QStringLiteral("normal");
    QString _title;
    QUrl _art;
    // Zero counts as a price, so has_price() is true on a new card until a negative amount is set.
    qint64 _price = 0;
    QString _currency = QStringLiteral("coin");
    QString _ribbon;
};
