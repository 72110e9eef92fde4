#pragma once

#include "screens/screen_base.h"
#include "screens/shop/purchase_confirm_dialog.h"
#include "shared/ui/record_list_model.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class CosmeticsAvatarTab;
class DiceThrowBase;
class TabItem;
class Tween;

// The cosmetics screen: the dice theme, the bead skin, the power pickup's look and an arena
// per game, each chosen from a grid of equipped, available and locked cells, with a living
// preview of the item in focus and the purchase of what is locked.
//
// Choices live in CosmeticCatalog and PowerPickupCatalog and are applied there at once;
// the account's UserSettings record is written once, when the screen is left, and only
// when one of the four keys this screen owns changed. Ownership, arena tiers and prices
// are the service's: the screen shows them and buys through the catalog's purchase.
class CosmeticsController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CosmeticsScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    // Cells of the shown kind. Roles: key, gate, name, icon, owned, equipped, available,
    // lock_shown, price_shown, price_text, price_icon; arena cells also thumb, ribbon,
    // state_text, state_quiet, buy_shown, lock_shade.
    Q_PROPERTY(RecordListModel *cells READ cells CONSTANT)
    Q_PROPERTY(QString active_kind READ active_kind NOTIFY kind_changed)
    Q_PROPERTY(QString arena_game READ arena_game NOTIFY kind_changed)
    Q_PROPERTY(QString hint READ hint NOTIFY kind_changed)
    Q_PROPERTY(bool loading READ loading NOTIFY kind_changed)
    Q_PROPERTY(int rebuilds READ rebuilds NOTIFY kind_changed)
    Q_PROPERTY(QString bead_tab_text READ bead_tab_text CONSTANT)
    Q_PROPERTY(QUrl tier_medal READ tier_medal NOTIFY tier_changed)
    Q_PROPERTY(QString tier_label READ tier_label NOTIFY tier_changed)
    // The preview of the item in focus: "dice", "bead", "power", "arena" or "".
    Q_PROPERTY(QString preview_kind READ preview_kind NOTIFY preview_changed)
    Q_PROPERTY(QString preview_name READ preview_name NOTIFY preview_changed)
    Q_PROPERTY(QString preview_note READ preview_note NOTIFY preview_changed)
    // The bead preview: the four pawn pictures (no living boards), or the pieces wearing
    // `bead_look` on the stand of `bead_skin`.
    Q_PROPERTY(QVariantList bead_icons READ bead_icons NOTIFY preview_changed)
    Q_PROPERTY(bool bead_pieces READ bead_pieces NOTIFY preview_changed)
    Q_PROPERTY(QString bead_look READ bead_look NOTIFY preview_changed)
    Q_PROPERTY(QString bead_skin READ bead_skin NOTIFY preview_changed)
    Q_PROPERTY(QUrl power_icon READ power_icon NOTIFY preview_changed)
    Q_PROPERTY(QUrl arena_thumb READ arena_thumb NOTIFY preview_changed)
    // The arena thumbnail's slow zoom runs (off under reduced motion).
    Q_PROPERTY(bool arena_zoom READ arena_zoom NOTIFY preview_changed)
    // Raised on every preview start: the scene restarts its looped motions on it.
    Q_PROPERTY(int preview_serial READ preview_serial NOTIFY preview_changed)
    Q_PROPERTY(QString flash_key READ flash_key NOTIFY flashed)
    // The avatar kind: its preview box binds to the tab.
    Q_PROPERTY(CosmeticsAvatarTab *avatar_tab READ avatar_tab CONSTANT)

public:
    static const QStringList KINDS;
    static const QStringList GAMES;
    static const QStringList COSMETIC_KEYS;
    static const QStringList BEAD_COLORS;
    static inline const QColor FLASH_COLOR = QColor::fromRgbF(1.0f, 0.85f, 0.3f);
    static inline const QString DICE_ICON_DIR = QStringLiteral("scenes/cosmetics/dice/");
    static inline const QString STAND_ICON_DIR = QStringLiteral("scenes/cosmetics/stands/");
    static inline const QString PICKUP_ICON = QStringLiteral("assets/ui/b/icons/icon_pickup_%1.png");
    static constexpr double DICE_HOLD_SEC = 1.6;
    static constexpr double DICE_FADE_SEC = 0.3;
    static constexpr double DICE_REFIRE_SEC = 0.45;
    static constexpr double MIN_HOST_PX = 120.0;

    // One-shot hand-off: the kind the next opening shows; read once and cleared.
    static inline QString reopen_tab;

    explicit CosmeticsController(QQuickItem *parent = nullptr);
    ~CosmeticsController() override;

    QVariant texts() const;
    RecordListModel *cells() const { return _cells; }
    QString active_kind() const { return _active_kind; }
    QString arena_game() const { return _arena_game; }
    QString hint() const;
    bool loading() const { return _loading; }
    int rebuilds() const { return _rebuilds; }
    QString bead_tab_text() const;
    QUrl tier_medal() const;
    QString tier_label() const;
    QString preview_kind() const { return _preview_kind; }
    QString preview_name() const { return _preview_name; }
    QString preview_note() const { return _preview_note; }
    QVariantList bead_icons() const { return _bead_icons; }
    bool bead_pieces() const { return _bead_pieces; }
    QString bead_look() const { return _bead_look; }
    QString bead_skin() const { return _bead_skin; }
    QUrl power_icon() const { return _power_icon; }
    QUrl arena_thumb() const { return _arena_thumb; }
    bool arena_zoom() const { return _arena_zoom; }
    int preview_serial() const { return _preview_serial; }
    QString flash_key() const { return _flash_key; }
    QString focus_key() const { return _focus_key; }
    bool store_ready() const { return _store_ready; }
    bool settings_loaded_ok() const { return _settings_loaded_ok; }
    QJsonObject current_settings() const { return _current_settings; }
    quint64 dice_gen() const { return _dice_gen; }
    int dice_throws() const { return _dice_throws; }
    PurchaseConfirmDialog *confirm_dialog() const { return _active_confirm_dialog; }
    CosmeticsAvatarTab *avatar_tab() const { return _avatar_tab; }

    // The arena cell's state text, whether it is quiet, and whether the cell is available.
    struct ArenaLook
    {
        QString state;
        QString label;
        bool quiet = false;
        bool buy = false;
        bool available = false;
    };
    ArenaLook arena_look(const QString &key) const;
    // The gate's price: {"text", "icon", "amount", "currency"}; {} when any is missing.
    static QJsonObject price_of(const QString &friendly_id);
    static QString game_name(const QString &game);
    static QString tier_name(int tier);
    QString arena_note(const QString &key) const;

    // Marks the kind chosen and shows it, also when it is already shown.
    Q_INVOKABLE void select_tab(const QString &kind);
    // A kind tab or a game tab pressed by the player.
    Q_INVOKABLE void kind_pressed(const QString &kind);
    Q_INVOKABLE void game_pressed(const QString &game);
    // A cell's press (and an arena cell's buy button).
    Q_INVOKABLE void cell_pressed(int index);
    Q_INVOKABLE void close();
    // The avatar preview's more button: the editor, coming back to the avatar kind.
    Q_INVOKABLE void open_editor();
    bool handle_back() override;

signals:
    void kind_changed();
    void tier_changed();
    void preview_changed();
    void flashed();
    // A purchase flow ended; the leave flow's save ended (tests wait on them).
    void purchase_finished(bool ok);
    void saved(bool written);

protected:
    void _ready() override;

private:
    friend class CosmeticsAvatarTab;

    QCoro::Task<> open_flow();
    void show_kind();
    void rebuild();
    void build_catalog_cells();
    void build_arena_cells();
    QVariantMap catalog_row(const QString &key, const QString &gate, const QString &name, const QUrl &icon,
                            bool locked_kind) const;
    void repaint();
    QString selected_key() const;
    QCoro::Task<> refresh_ownership(QString kind);
    void cosmetic_tap(const QString &key, const QString &gate);
    void power_tap(const QString &key);
    void arena_tap(const QString &key);
    void flash(double peak, double dur);
    void start_purchase(const QString &gate);
    void dismiss_confirm_dialog();
    QCoro::Task<> purchase_flow(QJsonObject item, QJsonObject price);
    // One leave flow at a time: the settings saved, then the scene router to `path`.
    void start_leave(const QString &path);
    QCoro::Task<> leave_flow(QString path);
    QCoro::Task<bool> save_settings();

    // Previews.
    void show_preview(const QString &kind, const QString &key);
    void stop_previews();
    void dice_step(quint64 gen);
    void dice_settled();
    QString item_name(const QString &kind, const QString &key) const;

    RecordListModel *_cells = nullptr;
    QString _active_kind = QStringLiteral("dice");
    QString _arena_game = QStringLiteral("ludo");
    QString _focus_key;
    bool _tab_chosen = false;
    bool _store_ready = false;
    bool _leaving = false;
    bool _loading = true;
    int _rebuilds = 0;
    QJsonObject _current_settings;
    QJsonObject _baseline;
    bool _settings_loaded_ok = false;
    QPointer<PurchaseConfirmDialog> _active_confirm_dialog;
    CosmeticsAvatarTab *_avatar_tab = nullptr;

    QString _preview_kind, _preview_name, _preview_note;
    QVariantList _bead_icons;
    bool _bead_pieces = false;
    QString _bead_look, _bead_skin;
    QUrl _power_icon, _arena_thumb;
    bool _arena_zoom = false;
    int _preview_serial = 0;
    QString _flash_key;

    quint64 _dice_gen = 0;
    QString _dice_theme = QStringLiteral("classic");
    int _dice_throws = 0;
    bool _dice_waiting = false;
    quint64 _dice_wait_gen = 0;
    quint64 _tick_id = 0;
    QPointer<DiceThrowBase> _dice;
    QPointer<QQuickItem> _host;
    QPointer<Tween> _dice_sequence;
};
