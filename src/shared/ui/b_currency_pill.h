#pragma once

#include "shared/ui/ui_control.h"

// A coin or gem balance with an add button.
class BCurrencyPill : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BCurrencyPillBase)
    Q_PROPERTY(QString currency READ currency WRITE set_currency NOTIFY currency_changed)
    Q_PROPERTY(bool show_add READ show_add WRITE set_show_add NOTIFY show_add_changed)

public:
    explicit BCurrencyPill(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }

    QString currency() const { return _currency; }
    void set_currency(const QString &c);
    bool show_add() const { return _show_add; }
    void set_show_add(bool s);

    Q_INVOKABLE void set_amount(qint64 value);
    Q_INVOKABLE void set_text(const QString &t);

    // Amounts as the kit writes them: "1,234,567", "-2,500"; ASCII digits.
    static QString format_amount(qint64 value);

signals:
    void add_pressed();
    void currency_changed();
    void show_add_changed();

protected:
    void _ready() override;

private:
    void apply_currency();
    QString _currency = QStringLiteral("coin");
    bool _show_add = true;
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
