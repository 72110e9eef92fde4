/*
 * Shows four balances that are fetched from the backend once the panel is ready. _ready wires the
 * title bar's close and starts fetch, which waits for the answer, passes a good one to
 * show_balance and reports the outcome through loaded.
 */
#include "screens/shop/wallet_controller.h"

#include "core/backend/backend_user.h"
#include "core/json_read.h"
#include "screens/shop/wallet_texts.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/screen_title_bar.h"
#include "shared/ui/shop_price_formatter.h"
#include "singletons/game_manager.h"

#include <QDebug>
#include <QPointer>

// The labels start as the unknown mark, so a panel still waiting does not show a zero balance.
WalletController::WalletController(QQuickItem *parent)
    : ScreenBase(parent), _coins(WalletTexts::UNKNOWN), _gems(WalletTexts::UNKNOWN), _toman(WalletTexts::UNKNOWN),
      _usd(WalletTexts::UNKNOWN)
{
}

QVariant WalletController::texts() const
{
    return WalletTexts::all();
}

void WalletController::_ready()
{
    if (auto *bar = qobject_cast<ScreenTitleBar *>(required_part(QStringLiteral("TitleBar"))))
        connect(bar, &ScreenTitleBar::close_requested, this, &WalletController::close_requested);
    fetch();
}

void WalletController::show_balance(const QJsonObject &wallet)
{
    _coins = BCurrencyPill::format_amount(JsonRead::whole64(wallet, QStringLiteral("Coins")));
    _gems = BCurrencyPill::format_amount(JsonRead::whole64(wallet, QStringLiteral("Gems")));
    _toman = BCurrencyPill::format_amount(JsonRead::whole64(wallet, QStringLiteral("Toman")));
    _usd = ShopPriceFormatter::balance_text(QStringLiteral("usd"), JsonRead::whole64(wallet, QStringLiteral("Usd")));
    emit amounts_changed();
}

QCoro::Task<> WalletController::fetch()
{
    GameManager *gm = GameManager::Instance();
    // Without a user service the fetch ends here: the labels keep their text and loaded is not
    // emitted.
    if (!gm || !gm->User)
        co_return;
    QPointer<WalletController> self(this);
    const QJsonObject r = co_await gm->User->get_balance();
    // The panel may be closed and freed during the wait, so the pointer is tested before any
    // member is touched.
    if (!self || !in_tree())
        co_return;
    if (!JsonRead::flag(r.value(QLatin1String("ok")))) {
        qWarning().noquote() << QStringLiteral("WalletController: balance fetch failed: %1")
                                    .arg(JsonRead::error_text(r.value(QLatin1String("error")).toObject()));
        emit loaded(false);
        co_return;
    }
    show_balance(r);
    emit loaded(true);
}
