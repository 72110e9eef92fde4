#pragma once

#include "shared/ui/ui_control.h"

// A coin or gem balance with an add button.
class BCurrencyPill : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BCurrencyPillBase)
    Q_PROPERTY(QString currency READ currency WRITE set_currency NOTIFY currency_changed)
    Q_PROPERTY(bool show_add READ show_add WRITE set_show_add NOTIFY show_add_changed)
    // What the icon and its sparkle show: the scene's coin until currency is assigned on screen.
    Q_PROPERTY(QUrl icon READ icon NOTIFY shown_currency_changed)
    Q_PROPERTY(int fx_variant READ fx_variant NOTIFY shown_currency_changed)
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY text_changed)
    // The icon's sparkle runs (it keeps the frames coming); screens turn it off under
    // reduced motion.
    Q_PROPERTY(bool sparkle MEMBER _sparkle NOTIFY sparkle_changed)

public:
    explicit BCurrencyPill(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }

    QString currency() const { return _currency; }
    void set_currency(const QString &c);
    bool show_add() const { return _show_add; }
    void set_show_add(bool s);

    QUrl icon() const;
    int fx_variant() const { return _shown_currency == u"gem" ? 1 : 0; }
    QString text() const { return _text; }

    Q_INVOKABLE void set_amount(qint64 value);
    Q_INVOKABLE void set_text(const QString &t);

    // Amounts as the kit writes them: "1,234,567", "-2,500"; ASCII digits.
    static QString format_amount(qint64 value);

signals:
    void add_pressed();
    void currency_changed();
    void show_add_changed();
    void shown_currency_changed();
    void text_changed();
    void sparkle_changed();

protected:
    void _ready() override;

private:
    void show_currency();
    QString _currency = QStringLiteral("coin");
    QString _shown_currency = QStringLiteral("coin");
    QString _text = QStringLiteral("0");
    bool _show_add = true;
    bool _sparkle = true;
};

// format_amount for QML, as the `Amounts` singleton.
class AmountsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Amounts)
    QML_SINGLETON
public:
    explicit AmountsQml(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QString format_amount(double value) const { return BCurrencyPill::format_amount(qint64(value)); }
};
