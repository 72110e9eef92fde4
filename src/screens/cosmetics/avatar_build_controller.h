#pragma once

#include "screens/screen_base.h"
#include "screens/shop/purchase_confirm_dialog.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/record_list_model.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QPointer>

// The avatar editor: a look composed of a character, an expression and a tier, shown in
// three portrait views (and on a piece with living boards), a character's premium avatar
// bought for gems through the shop's confirm, and the look saved as the one worn.
//
// Tiers are the service's to grant: "vip" is locked without VIP, "premium" without the
// owned avatar; a locked look cannot be saved.
class AvatarBuildController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AvatarBuildScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    // Rows: key, name, look, badge_shown, badge_text, badge_owned, gem_shown, selected.
    Q_PROPERTY(RecordListModel *characters READ characters CONSTANT)
    // Rows: key, name, pressed.
    Q_PROPERTY(RecordListModel *expressions READ expressions CONSTANT)
    // Rows (normal, vip, premium): tier, look, title, badge, badge_color, is_price, locked, selected, shown.
    Q_PROPERTY(RecordListModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(QString look READ look NOTIFY detail_changed)
    Q_PROPERTY(QString char_name READ char_name NOTIFY detail_changed)
    Q_PROPERTY(bool piece_shown READ piece_shown CONSTANT)
    Q_PROPERTY(bool buy_shown READ buy_shown NOTIFY detail_changed)
    Q_PROPERTY(QString buy_price READ buy_price NOTIFY detail_changed)
    Q_PROPERTY(bool buy_pending READ buy_pending NOTIFY detail_changed)
    Q_PROPERTY(bool save_enabled READ save_enabled NOTIFY detail_changed)

public:
    static inline const QColor TINT_LOCKED = QColor::fromRgbF(0.72f, 0.72f, 0.76f);
    // One-shot hand-off: the scene to return to (the profile when unset); read once.
    static inline QString return_scene;

    explicit AvatarBuildController(QQuickItem *parent = nullptr);

    QVariant texts() const;
    RecordListModel *characters() const { return _characters; }
    RecordListModel *expressions() const { return _expressions; }
    RecordListModel *tiles() const { return _tiles; }
    QString look() const { return _config.to_config_string(); }
    QString char_name() const { return AvatarCatalog::display_name(_config.Character); }
    bool piece_shown() const;
    bool buy_shown() const;
    QString buy_price() const { return QString::number(AvatarCatalog::premium_price(_config.Character)); }
    bool buy_pending() const { return _buy_pending; }
    bool save_enabled() const { return !_saving && !is_locked(_config); }
    QString return_to() const { return _return_to; }
    AvatarConfiguration config() const { return _config; }
    PurchaseConfirmDialog *confirm_dialog() const { return _confirm; }

    // vip without VIP, premium without the owned avatar; normal never.
    static bool is_locked(const AvatarConfiguration &look);

    Q_INVOKABLE void choose_character(const QString &character);
    Q_INVOKABLE void choose_expression(const QString &expression);
    Q_INVOKABLE void choose_tier(const QString &tier);
    Q_INVOKABLE void buy();
    Q_INVOKABLE void save();
    // The title bar's close and the back key: leave without saving.
    Q_INVOKABLE void close();
    bool handle_back() override;

signals:
    void detail_changed();
    // A stored look, the shop's prices, a purchase or a save ended (tests wait on them).
    void stored_look_read();
    void purchase_finished(bool ok);
    void saved(bool ok);

protected:
    void _ready() override;

private:
    QCoro::Task<> load_stored_look();
    QCoro::Task<> load_prices();
    QCoro::Task<> purchase(QString character, QJsonObject item, QJsonObject price);
    QCoro::Task<> save_flow();
    void build_grid();
    void build_expressions();
    void redraw();
    void leave();
    QJsonObject item_for(const QString &character) const;

    RecordListModel *_characters = nullptr;
    RecordListModel *_expressions = nullptr;
    RecordListModel *_tiles = nullptr;
    QString _return_to;
    AvatarConfiguration _config;
    bool _edited = false;
    bool _buy_pending = false;
    bool _saving = false;
    QHash<QString, QJsonObject> _items;
    QPointer<PurchaseConfirmDialog> _confirm;
};
