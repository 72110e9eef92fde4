#pragma once

// What the shop family's tests do over and over: a signed-in player with a wallet of
// their own, the shop opened by its route, its tabs, cards and toasts, and the local
// service's catalog changed for one case.

#include "core/backend/backend_catalog.h"
#include "core/backend/backend_user.h"
#include "core/services/player_state.h"
#include "screens/shop/purchase_confirm_dialog.h"
#include "screens/shop/shop_card.h"
#include "screens/shop/shop_controller.h"
#include "screens/shop/wallet_controller.h"
#include "shared/ui/dialogs/toast_stack.h"
#include "shared/ui/tab_item.h"
#include "shared/ui/tabbed_list_panel.h"
#include "support/screen_fixture.h"

#include <QJsonArray>

struct ShopSteps
{
    explicit ShopSteps(ScreenFixture &f) : fx(f), catalog(f.service->backend()->config.catalog) {}
    ScreenFixture &fx;
    // The service's own catalog, put back by restore().
    const QJsonArray catalog;
    QString account;
    int accounts = 0;

    void restore() { fx.service->backend()->config.catalog = catalog; }
    // The catalog without the rows of these stores, or with rows put in.
    void drop_stores(const QStringList &stores)
    {
        QJsonArray kept;
        for (const QJsonValue &row : catalog)
            if (!stores.contains(row.toObject().value("store").toString()))
                kept.append(row);
        fx.service->backend()->config.catalog = kept;
    }
    void add_rows(const QJsonArray &rows)
    {
        QJsonArray all = fx.service->backend()->config.catalog;
        for (const QJsonValue &r : rows)
            all.append(r);
        fx.service->backend()->config.catalog = all;
    }
    // Changes one row of the service's catalog.
    void edit_row(const QString &item_id, const std::function<void(QJsonObject &)> &edit)
    {
        QJsonArray all = fx.service->backend()->config.catalog;
        for (qsizetype i = 0; i < all.size(); ++i) {
            QJsonObject row = all.at(i).toObject();
            if (row.value("itemId").toString() == item_id) {
                edit(row);
                all.replace(i, row);
            }
        }
        fx.service->backend()->config.catalog = all;
    }
    static QJsonObject row(const QString &id, const QString &store, const QString &type, const QJsonValue &currency,
                           const QJsonValue &amount, const QJsonObject &config = {}, const QString &icon = {})
    {
        return {{"itemId", id}, {"itemType", type}, {"store", store}, {"name", QStringLiteral("کالای ") + id},
                {"description", ""}, {"icon", icon}, {"tags", QJsonArray{store}}, {"config", config},
                {"priceCurrency", currency}, {"priceAmount", amount}};
    }

    // A new account with this wallet, signed in, its balance in the player state.
    void sign_in(const local_service::Wallet &wallet = {5000, 50, 0, 0})
    {
        const QString email = QStringLiteral("shopper%1@example.com").arg(++accounts);
        account = fx.add_account(email, QStringLiteral("correct horse"));
        QVERIFY(!account.isEmpty());
        QVERIFY(fx.store().set_wallet(account, wallet));
        QVERIFY(!fx.sign_in(email, QStringLiteral("correct horse")).isEmpty());
        QVERIFY(fx.until([&] { return fx.gm->PlayerState->has_loaded && !fx.gm->PlayerState->is_loading(); }));
    }
    void set_wallet(const local_service::Wallet &wallet) { QVERIFY(fx.store().set_wallet(account, wallet)); }

    ShopController *shop() const { return fx.screen_as<ShopController>(); }
    // Opens the shop by its route and waits for its first tab's cards.
    void open_shop()
    {
        fx.open(routes::SHOP);
        QVERIFY(shop());
        QVERIFY(fx.until([&] { return cards_ready(); }));
    }
    bool cards_ready() const
    {
        ShopController *s = shop();
        if (!s || s->view() != ScreenBase::Ready || s->shown_cards().isEmpty())
            return false;
        for (ShopCard *c : s->shown_cards())
            if (!c || !c->is_ready())
                return false;
        return true;
    }

    TabbedListPanel *tabs() const { return qobject_cast<TabbedListPanel *>(fx.item_in(shop(), "TabbedPanel")); }
    QStringList tab_keys() const
    {
        QStringList keys;
        if (TabbedListPanel *t = tabs())
            for (TabItem *tab : t->tabs())
                keys << tab->tab_key();
        return keys;
    }
    // Presses a tab as a player does: the strip scrolled to it, a click on it.
    void press_tab(const QString &key)
    {
        TabItem *found = nullptr;
        for (TabItem *t : tabs()->tabs())
            if (t->tab_key() == key)
                found = t;
        QVERIFY2(found, qPrintable(key));
        auto *strip = qobject_cast<QQuickItem *>(fx.item_in(tabs(), "TabStrip"));
        const double x = found->mapToItem(strip, QPointF(0, 0)).x();
        if (x < 0 || x + found->width() > strip->width())
            strip->setProperty("contentX", strip->property("contentX").toDouble() + x - (strip->width() - found->width()) / 2);
        fx.click(found);
    }
    // Presses a tab and waits for its cards.
    void show_tab(const QString &key)
    {
        press_tab(key);
        QVERIFY(fx.until([&] { return shop()->active_tab() == key && cards_ready(); }));
    }

    ShopCard *card(const QString &id) const
    {
        for (ShopCard *c : shop()->shown_cards())
            if (c && c->item_record().value("Id").toString() == id)
                return c;
        return nullptr;
    }
    QStringList card_ids() const
    {
        QStringList ids;
        for (ShopCard *c : shop()->shown_cards())
            ids << (c ? c->item_record().value("Id").toString() : QString());
        return ids;
    }
    QQuickItem *part(QQuickItem *in, const char *name) const { return fx.item_in(in, QString::fromLatin1(name)); }
    QString text(QQuickItem *in, const char *name) const
    {
        QQuickItem *p = part(in, name);
        return p ? p->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // The card's buy button, scrolled into view and clicked.
    void press_buy(ShopCard *c)
    {
        QVERIFY(c);
        auto *scroll = qobject_cast<QQuickItem *>(fx.item_in(tabs(), "ScrollContainer"));
        const QPointF at = c->mapToItem(scroll, QPointF(0, 0));
        if (at.y() < 0 || at.y() + c->height() > scroll->height())
            scroll->setProperty("contentY", std::max(0.0, scroll->property("contentY").toDouble() + at.y()));
        fx.click(part(c, "BuyButton"));
    }
    PurchaseConfirmDialog *dialog() const { return shop() ? shop()->confirm_dialog() : nullptr; }
    // A card's purchase confirmed in its dialog.
    void buy(ShopCard *c)
    {
        press_buy(c);
        QVERIFY(fx.until([&] { return dialog() && dialog()->is_ready(); }));
        fx.click(part(dialog(), "BuyButton"));
    }

    QStringList toasts() const { return fx.toasts(); }
    std::vector<local_service::HttpServer::Request> purchases() const { return fx.http().requests_to("POST", "/me/purchase"); }
};
