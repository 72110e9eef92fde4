/*
 * Runs the avatar page of the cosmetics screen: paints a face portrait per character, previews the
 * tapped one, and saves or buys looks through AvatarWear. A tap goes from cell_tap to the screen's
 * show_preview, back into show_preview here, and then to wear, which saves the look. A purchase
 * runs from buy through the screen's confirm dialog to purchase, which then wears the character
 * through the same save_look. Wearing and buying share _busy as a gate against a second action.
 * After an await the coroutines check that the tab still exists and its screen is still in the
 * tree.
 */
#include "screens/cosmetics/cosmetics_avatar_tab.h"

#include "core/asset_resolver.h"
#include "core/backend/backend_catalog.h"
#include "core/backend/backend_user.h"
#include "core/services/player_state.h"
#include "living/actor.h"
#include "living/piece_preview.h"
#include "screens/cosmetics/cosmetics_controller.h"
#include "screens/cosmetics/cosmetics_texts.h"
#include "screens/shop/avatar_wear.h"
#include "screens/shop/purchase_confirm_dialog.h"
#include "screens/shop/shop_item.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"

#include <QImageReader>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

} // namespace

CosmeticsAvatarTab::CosmeticsAvatarTab(CosmeticsController *screen) : QObject(screen), _screen(screen)
{
    // A change of the player can alter the worn look, the tiers and the prices, so cells and
    // preview are redrawn, but only while this page is the active one on a shown screen. An empty
    // _focus means nothing has been previewed yet.
    if (GameManager *g = gm(); g && g->PlayerState)
        connect(g->PlayerState, &PlayerState::changed, this, [this] {
            if (!active || !screen_shown())
                return;
            repaint();
            if (!_focus.isEmpty())
                show_preview(_focus);
        });
}

bool CosmeticsAvatarTab::screen_shown() const
{
    return _screen && _screen->in_tree();
}

// Returns the picture's URL with the rectangle around the face, so a cell can show a crop without
// a second image. An invalid config falls back to the default look; a missing or unreadable
// picture gives an empty Portrait.
CosmeticsAvatarTab::Portrait CosmeticsAvatarTab::portrait_texture(const QString &config)
{
    AvatarConfiguration look = AvatarConfiguration::from_config_string(config);
    if (!look.is_valid())
        look = AvatarConfiguration();
    const QString path = AvatarAssetPath::full_body(look, AvatarAssetPath::pick_size(256));
    if (!AssetResolver::exists(path))
        return {};
    // The reader is asked for the size alone, as the pixels are not needed here. The size can
    // differ from the catalog canvas, hence the scaling below.
    const QSize image = QImageReader(AssetResolver::resolve(path)).size();
    if (!image.isValid() || image.isEmpty())
        return {};
    const QRect face = AvatarCatalog::face_rect();
    const int cw = std::max(1, AvatarCatalog::canvas_width());
    const int ch = std::max(1, AvatarCatalog::canvas_height());
    // Dividing by a zoom below 1 widens the crop beyond the face: a face of 210 by 180 gives a
    // side of 210 / 0.7 = 300.
    const int side = int(std::lround(std::max(face.width(), face.height()) / CELL_ZOOM));
    const QPointF centre = QRectF(face).center();
    // The square is centred on the face and clipped to the canvas, so near an edge it is no longer
    // square: centre x 100 with side 300 starts at -50 and is cut to 0, leaving a width of 250.
    const QRect square = QRect(int(std::lround(centre.x() - side / 2.0)), int(std::lround(centre.y() - side / 2.0)), side, side)
                             .intersected(QRect(0, 0, cw, ch));
    // Canvas units become image pixels: a canvas 1000 wide drawn in an image 250 wide gives sx
    // 0.25, so x 400 lands at pixel 100.
    const double sx = double(image.width()) / cw;
    const double sy = double(image.height()) / ch;
    const QRect region(int(std::lround(square.x() * sx)), int(std::lround(square.y() * sy)),
                       int(std::lround(square.width() * sx)), int(std::lround(square.height() * sy)));
    return {AssetResolver::resolve_url(path), region, image};
}

QString CosmeticsAvatarTab::tier_note(const QString &tier)
{
    if (tier == u"normal")
        return CosmeticsTexts::TIER_NOTE_NORMAL;
    if (tier == u"vip")
        return CosmeticsTexts::TIER_NOTE_VIP;
    if (tier == u"premium")
        return CosmeticsTexts::TIER_NOTE_PREMIUM;
    return {};
}

// A missing player or an unreadable avatar_url yields the default configuration, so callers can
// use Character, Expr and Tier without checking for validity.
AvatarConfiguration CosmeticsAvatarTab::worn() const
{
    const GameManager *g = gm();
    const AvatarConfiguration look =
        AvatarConfiguration::from_config_string(g && g->PlayerState ? g->PlayerState->avatar_url : QString());
    return look.is_valid() ? look : AvatarConfiguration();
}

// Keeps the worn expression and changes the character and tier, so this is both what the preview
// shows for a character not worn and what save_look sends.
QString CosmeticsAvatarTab::look_for(const QString &character) const
{
    return AvatarConfiguration(character, worn().Expr, AvatarWear::best_tier(character)).to_config_string();
}

// Zero means there is nothing to buy: the character is not for sale, is already owned, or its
// store item has not been loaded. buy relies on this, since a non-zero price proves that _items
// holds the character.
int CosmeticsAvatarTab::buy_price(const QString &character) const
{
    const GameManager *g = gm();
    const bool owned = g && g->PlayerState && g->PlayerState->owns_avatar(character);
    if (!AvatarCatalog::premium_for_sale(character) || owned || !_items.contains(character))
        return 0;
    const QJsonObject item = _items.value(character);
    // The tab sells for gems: an item priced in another currency is not offered here.
    if (!ShopItem::currency_of(AvatarWear::first_price(item)).isEmpty()
        && ShopItem::currency_of(AvatarWear::first_price(item)) != u"gem")
        return 0;
    const qint64 amount = AvatarWear::gem_price(item);
    // A gem price of 0 or less in the item falls back to the catalog's premium price.
    return amount > 0 ? int(amount) : AvatarCatalog::premium_price(character);
}

bool CosmeticsAvatarTab::piece_shown() const
{
    return PiecePreview::living_boards();
}

// Rows go in first without pictures, and repaint then fills in portraits and flags. The premium
// items load later and affect the price in the preview, not the cells.
void CosmeticsAvatarTab::build()
{
    QList<QVariantMap> rows;
    for (const QString &character : AvatarCatalog::characters())
        rows << _screen->catalog_row(character, QString(), AvatarCatalog::display_name(character), QUrl(), false);
    _screen->_cells->reset(rows);
    repaint();
    if (!_items_loaded)
        load_items();
}

void CosmeticsAvatarTab::repaint()
{
    // The cell model is shared with the other kinds, so painting while another kind is active
    // would write avatar data over its rows.
    if (!_screen || _screen->_active_kind != u"avatar")
        return;
    const AvatarConfiguration now = worn();
    RecordListModel *cells = _screen->_cells;
    for (int i = 0; i < cells->count(); ++i) {
        const QString character = cells->row(i).value(QStringLiteral("key")).toString();
        // The worn character keeps the tier it is worn with; the others show the best tier the
        // player could wear. The cell portraits use the neutral expression whatever is worn.
        const QString tier = character == now.Character ? now.Tier : AvatarWear::best_tier(character);
        const Portrait p = portrait_texture(AvatarConfiguration(character, QStringLiteral("neutral"), tier).to_config_string());
        cells->set_value(i, QStringLiteral("icon"), p.url);
        cells->set_value(i, QStringLiteral("icon_rect"), p.region);
        cells->set_value(i, QStringLiteral("icon_image_size"), p.image);
        cells->set_value(i, QStringLiteral("equipped"), character == now.Character);
        cells->set_value(i, QStringLiteral("available"), true);
        cells->set_value(i, QStringLiteral("owned"), true);
        cells->set_value(i, QStringLiteral("lock_shown"), false);
        cells->set_value(i, QStringLiteral("price_shown"), false);
    }
}

// For the worn character this shows the exact saved look, otherwise the look a tap would save.
// Name and note live on the screen while look and price live here, so both objects emit
// preview_changed.
void CosmeticsAvatarTab::show_preview(const QString &character)
{
    _focus = character;
    const AvatarConfiguration now = worn();
    _look = character == now.Character ? now.to_config_string() : look_for(character);
    _price = buy_price(character);
    if (_screen) {
        _screen->_preview_name = AvatarCatalog::display_name(character);
        _screen->_preview_note = tier_note(AvatarConfiguration::from_config_string(_look).Tier);
        if (piece_shown())
            if (auto *piece = qobject_cast<PiecePreview *>(_screen->part(QStringLiteral("AvatarPiece"))))
                piece->show_avatar(_look);
        emit _screen->preview_changed();
    }
    emit preview_changed();
}

void CosmeticsAvatarTab::set_busy(bool on)
{
    _busy = on;
    emit preview_changed();
}

void CosmeticsAvatarTab::cell_tap(const QString &character)
{
    // Taps are dropped during a save or purchase, so the focus does not move away from the
    // character being handled.
    if (_busy)
        return;
    if (_screen) {
        _screen->_focus_key = character;
        // The screen's show_preview clears the previous kind's preview and calls back into this
        // tab, which sets _focus. A tap on the character already worn stops after this preview.
        _screen->show_preview(QStringLiteral("avatar"), character);
    }
    if (character != worn_character())
        wear(character);
}

QCoro::Task<> CosmeticsAvatarTab::wear(QString character)
{
    if (_busy)
        co_return;
    const GameManager *g = gm();
    if (!g || !g->IsLoggedIn) {
        ScreenBase::toast(CosmeticsTexts::TOAST_AVATAR_SIGN_IN, DialogManager::WARNING);
        co_return;
    }
    QPointer<CosmeticsAvatarTab> self(this);
    // Set before the await, so a second tap that arrives while the save is running is refused.
    set_busy(true);
    const bool ok = co_await save_look(character);
    if (!self || !screen_shown())
        co_return;
    set_busy(false);
    after_change();
    emit finished(ok);
}

// Shows the toast for a failure itself and leaves _busy to its callers, wear and purchase. False
// can also mean that the screen was left before the answer came.
QCoro::Task<bool> CosmeticsAvatarTab::save_look(QString character)
{
    const QString look = look_for(character);
    if (!AvatarConfiguration::from_config_string(look).is_valid()) {
        ScreenBase::toast(CosmeticsTexts::TOAST_AVATAR_INVALID, DialogManager::WARNING);
        co_return false;
    }
    QPointer<CosmeticsAvatarTab> self(this);
    const QJsonObject r = co_await AvatarWear::save(look);
    // The self check must come first: screen_shown reads a member and would touch a destroyed tab.
    if (!self || !screen_shown())
        co_return false;
    if (!r.value(QLatin1String("ok")).toBool()) {
        ScreenBase::toast(CosmeticsTexts::TOAST_AVATAR_SAVE_FAILED, DialogManager::ERROR);
        co_return false;
    }
    _screen->flash(0.2, 0.3);
    co_return true;
}

void CosmeticsAvatarTab::after_change()
{
    repaint();
    if (active && !_focus.isEmpty())
        show_preview(_focus);
}

QCoro::Task<> CosmeticsAvatarTab::load_items()
{
    // Raised before the await so that another build during the load does not start a second one.
    // An empty result lowers it again, and the next build retries.
    _items_loaded = true;
    QPointer<CosmeticsAvatarTab> self(this);
    const QHash<QString, QJsonObject> items = co_await AvatarWear::load_premium_items();
    if (!self || !screen_shown())
        co_return;
    _items = items;
    if (items.isEmpty())
        _items_loaded = false;
    // The preview may have been drawn without items and so with price 0; drawing it again brings
    // in the price.
    if (active && !_focus.isEmpty())
        show_preview(_focus);
}

void CosmeticsAvatarTab::buy()
{
    // The focus is copied, so the dialog and the purchase stay with this character even if another
    // is previewed later.
    const QString character = _focus;
    if (_busy || character.isEmpty() || buy_price(character) == 0 || !_screen)
        return;
    const GameManager *g = gm();
    if (!g || !g->IsLoggedIn) {
        ScreenBase::toast(CosmeticsTexts::TOAST_BUY_SIGN_IN, DialogManager::WARNING);
        return;
    }
    if (_screen->_active_confirm_dialog)
        return;
    const QJsonObject item = _items.value(character);
    const QJsonObject price = AvatarWear::first_price(item);
    PurchaseConfirmDialog *d =
        PurchaseConfirmDialog::open(_screen, item, price, g->PlayerState ? g->PlayerState->balance : QJsonObject(), {}, false);
    // The dialog is kept on the screen, which allows one confirm dialog at a time for both avatar
    // and cosmetic purchases.
    _screen->_active_confirm_dialog = d;
    if (!d)
        return;
    connect(d, &PurchaseConfirmDialog::confirmed, this, [this, character, item, price] {
        if (_screen)
            _screen->dismiss_confirm_dialog();
        // The work may start after the tab is gone, so it holds a guarded pointer and does nothing
        // when that is null.
        QPointer<CosmeticsAvatarTab> self(this);
        const QVariant work = Callable::of_async(
            [self, character, item, price](QVariantList) -> QCoro::Task<QVariant> {
                if (self)
                    co_await self->purchase(character, item, price);
                co_return QVariant();
            },
            this);
        AsyncSafe::run(work, Callable::of([self] { if (self) self->set_busy(false); }, this));
    });
    connect(d, &PurchaseConfirmDialog::cancelled, this, [this] {
        if (_screen)
            _screen->dismiss_confirm_dialog();
    });
}

// Buys first and then wears the character, with _busy held across both steps. After a successful
// purchase, finished carries the result of the wearing, so it can be false although the avatar was
// bought.
QCoro::Task<> CosmeticsAvatarTab::purchase(QString character, QJsonObject item, QJsonObject price)
{
    QPointer<CosmeticsAvatarTab> self(this);
    set_busy(true);
    const QJsonObject r = co_await AvatarWear::purchase(character, item, price);
    if (!self || !screen_shown())
        co_return;
    if (!r.value(QLatin1String("ok")).toBool()) {
        set_busy(false);
        const QString error = r.value(QLatin1String("error")).toString();
        ScreenBase::toast(error.isEmpty() ? BackendCatalog::TEXT_FAILED : error, DialogManager::ERROR);
        emit finished(false);
        co_return;
    }
    ScreenBase::toast(CosmeticsTexts::TOAST_AVATAR_BOUGHT, DialogManager::SUCCESS);
    // save_look asks for the best tier again, after the purchase has been answered.
    const bool worn_ok = co_await save_look(character);
    if (!self || !screen_shown())
        co_return;
    set_busy(false);
    after_change();
    emit finished(worn_ok);
}
