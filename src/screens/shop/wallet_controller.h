#pragma once

#include "screens/screen_base.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

// The wallet panel the shop opens over itself: the four balances (coins, gems, toman, US
// dollars) read afresh from the backend when it opens, never from a cache. Its title bar's
// close asks the opener to free it (close_requested); it has no other way out.
class WalletController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WalletPanelBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString coins_text READ coins_text NOTIFY amounts_changed)
    Q_PROPERTY(QString gems_text READ gems_text NOTIFY amounts_changed)
    Q_PROPERTY(QString toman_text READ toman_text NOTIFY amounts_changed)
    Q_PROPERTY(QString usd_text READ usd_text NOTIFY amounts_changed)

public:
    explicit WalletController(QQuickItem *parent = nullptr);

    QVariant texts() const;
    QString coins_text() const { return _coins; }
    QString gems_text() const { return _gems; }
    QString toman_text() const { return _toman; }
    QString usd_text() const { return _usd; }

    // A wallet record ({"Coins", "Gems", "Toman", "Usd" in cents}) as the labels show it.
    void show_balance(const QJsonObject &wallet);

signals:
    void close_requested();
    void amounts_changed();
    // The fetch ended (ok false when it failed and the labels stayed).
    void loaded(bool ok);

protected:
    void _ready() override;

private:
    QCoro::Task<> fetch();

    QString _coins, _gems, _toman, _usd;
};
