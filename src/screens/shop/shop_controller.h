#pragma once

#include "screens/screen_base.h"
#include "shared/ui/record_list_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>

class PurchaseConfirmDialog;
class ShopCard;
class TabbedListPanel;
class WalletController;

// The shop: the catalog's stores as tabs of cards (a tab only for a store that has items),
// deal labels on currency packs, bundles valued against the packs' toman prices, the coin
// and gem balances with the wallet panel, and one purchase at a time through the confirm
// dialog. It keeps nothing beyond its own life: items live in the catalog's store cache,
// balances in the player state, cosmetic ownership in CosmeticCatalog.
//
// Tab loads answer from the cache first and fetch again when the cached store is stale;
// every load raises the load generation, so only the latest load's answer is shown.
class ShopController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ShopScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    // Rows: "kind" ("item", "avatar" or "bundle"), "id"; each card calls card_ready.
    Q_PROPERTY(RecordListModel *cards READ cards CONSTANT)
    // The kind of every card of the current render: "item", "avatar" or "bundle".
    Q_PROPERTY(QString card_kind READ card_kind NOTIFY grid_changed)
    Q_PROPERTY(int columns READ columns NOTIFY grid_changed)
    Q_PROPERTY(QString active_tab READ active_tab NOTIFY grid_changed)
    Q_PROPERTY(QString coins_text READ coins_text NOTIFY balance_changed)
    Q_PROPERTY(QString gems_text READ gems_text NOTIFY balance_changed)

public:
    struct Tab
    {
        QString key;
        QString label;
        QString store;
        int columns = 4;
    };
    // The tabs in display order.
    static const QList<Tab> &SHOP_TABS();
    // Item types whose purchase marks the card owned and refreshes cosmetic ownership.
    static const QStringList COSMETIC_TYPES;

    // One-shot hand-off: a tab key an opener (the avatar showroom: "avatars") sets before
    // changing to the shop. The next shop to start opens on that tab when its store has
    // items, and clears it; it stays set only when the shop has no tab at all.
    static inline QString reopen_tab;

    explicit ShopController(QQuickItem *parent = nullptr);
    ~ShopController() override;

    QVariant texts() const;
    RecordListModel *cards() const { return _cards; }
    int columns() const { return _columns; }
    QString card_kind() const { return _card_kind; }
    QString active_tab() const { return _active_tab; }
    QString active_store() const { return _active_store; }
    quint64 load_generation() const { return _load_generation; }
    QString coins_text() const;
    QString gems_text() const;
    double coin_rate() const { return _coin_rate; }
    double gem_rate() const { return _gem_rate; }
    PurchaseConfirmDialog *confirm_dialog() const;
    WalletController *wallet_panel() const;
    // The cards of the grid, in row order (null where a row's card is gone).
    QList<ShopCard *> shown_cards() const;

    // A card of the grid made for row `index` is in the tree: the shop configures it.
    Q_INVOKABLE void card_ready(ShopCard *card, int index);
    // The back and close buttons.
    Q_INVOKABLE void leave();
    Q_INVOKABLE void open_wallet();
    // The back key: leaves for home, also over the wallet panel; nothing while the
    // confirm dialog is open.
    bool handle_back() override;

    // A card's buy: the confirm dialog for its item (ignored while one is open).
    void start_purchase(const QJsonObject &item, const QJsonObject &price, ShopCard *card);
    void load_tab(const QString &key);

signals:
    void grid_changed();
    void balance_changed();
    // A purchase flow ended (tests and benches wait on it).
    void purchase_finished(bool ok);

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    struct Row
    {
        QString kind;
        QJsonObject item;
        QJsonObject price;
        QJsonObject breakdown;
    };

    QCoro::Task<> bootstrap();
    QCoro::Task<> load(QString key, quint64 generation);
    void render(const QString &store_id, const QJsonArray &items);
    QCoro::Task<> mark_owned_cosmetics(quint64 generation);
    void dismiss_confirm();
    void execute_purchase(const QJsonObject &item, const QJsonObject &price, ShopCard *card);
    QCoro::Task<> purchase_flow(QJsonObject item, QJsonObject price, QPointer<ShopCard> card);
    void open_showroom(const QString &character);
    void close_wallet();
    QJsonObject breakdown_of(const QJsonObject &item) const;

    QHash<QString, QString> _tab_store;
    QHash<QString, int> _tab_columns;
    QString _active_tab, _active_store;
    quint64 _load_generation = 0;
    QPointer<PurchaseConfirmDialog> _confirm;
    QPointer<WalletController> _wallet;
    QPointer<TabbedListPanel> _tabs;
    QHash<QString, QJsonObject> _items_by_id;
    double _coin_rate = 0.0;
    double _gem_rate = 0.0;
    int _columns = 4;
    QString _card_kind = QStringLiteral("item");
    RecordListModel *_cards = nullptr;
    QList<Row> _rows;
    QList<QPointer<ShopCard>> _card_items;
    QMetaObject::Connection _player_state_link;
};
