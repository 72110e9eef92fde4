/*
 * Fills the purchase confirmation overlay and answers its buttons. configure() turns an item, its
 * price, the player's balance and an optional bundle breakdown into plain display fields, then
 * announces them together with configured(). On the way fill_contents() builds the rows of a
 * bundle, and its result decides whether the preview stage may run, since contents and preview are
 * not shown together. The buttons only emit signals, and confirming depends on the affordability
 * worked out in configure().
 */
#include "screens/shop/purchase_confirm_dialog.h"

#include "core/json_read.h"
#include "living/actor.h"
#include "living/piece_preview.h"
#include "screens/shop/bundle_value.h"
#include "screens/shop/purchase_confirm_dialog_texts.h"
#include "screens/shop/purchase_preview.h"
#include "screens/shop/shop_item.h"
#include "screens/shop/shop_scenes.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/record_list_model.h"
#include "shared/ui/shop_price_formatter.h"

#include <QDebug>
#include <QJsonArray>

// In 8-bit terms about 143, 240, 234. It colours the balance after the purchase when that balance
// is not negative; SHORT_TINT is used for a shortage and for an item without a usable price.
const QColor PurchaseConfirmDialog::AFFORD_TINT = QColor::fromRgbF(0.5608f, 0.9412f, 0.9176f);
const QColor PurchaseConfirmDialog::SHORT_TINT = QColor::fromRgbF(1.0f, 0.702f, 0.6902f);

// The row model is a child of the dialog and is freed with it. Its four role names must match the
// keys fill_contents() writes into each row.
PurchaseConfirmDialog::PurchaseConfirmDialog(QQuickItem *parent)
    : ScreenBase(parent),
      _tint(AFFORD_TINT),
      _rows(new RecordListModel({QStringLiteral("icon"), QStringLiteral("icon_shown"), QStringLiteral("name"), QStringLiteral("worth")}, this))
{
}

PurchaseConfirmDialog *PurchaseConfirmDialog::open(QQuickItem *screen, const QJsonObject &item, const QJsonObject &price,
                                                   const QJsonObject &balance, const QJsonObject &breakdown, bool previews)
{
    // The cast gives null both when nothing was spawned and when the scene's root is of another
    // type, so callers have one failure to test for.
    auto *dialog = qobject_cast<PurchaseConfirmDialog *>(shop_scenes::spawn(screen, routes::PURCHASE_CONFIRM_DIALOG));
    if (!dialog)
        return nullptr;
    // Must come before configure(), which reads the flag once while deciding whether to start the
    // stage. Changing it later neither starts nor stops a preview.
    dialog->set_previews(previews);
    dialog->configure(item, price, balance, breakdown);
    return dialog;
}

void PurchaseConfirmDialog::_ready()
{
    required_part(QStringLiteral("Preview"));
    required_part(QStringLiteral("ProductPiece"));
}

QVariant PurchaseConfirmDialog::texts() const
{
    return PurchaseConfirmDialogTexts::all();
}

PurchasePreview *PurchaseConfirmDialog::preview() const
{
    return qobject_cast<PurchasePreview *>(part(QStringLiteral("Preview")));
}

void PurchaseConfirmDialog::set_previews(bool on)
{
    if (_previews == on)
        return;
    _previews = on;
    emit previews_changed();
}

void PurchaseConfirmDialog::set_rows_max_height(double h)
{
    if (qFuzzyCompare(_rows_max_height, h))
        return;
    _rows_max_height = h;
    emit rows_max_height_changed();
}

QString PurchaseConfirmDialog::buy_text() const
{
    // An unknown price is no shortage of money: the button is off but says what it does.
    return !_priced || _affordable ? PurchaseConfirmDialogTexts::BUY : PurchaseConfirmDialogTexts::SHORT;
}

void PurchaseConfirmDialog::configure(const QVariantList &args)
{
    // value() yields an invalid QVariant past the end of the list, so a caller may leave out
    // trailing arguments such as the breakdown.
    configure(ShopItem::record_of(args.value(0)), ShopItem::record_of(args.value(1)), ShopItem::record_of(args.value(2)),
              ShopItem::record_of(args.value(3)));
}

void PurchaseConfirmDialog::configure(const QJsonObject &item, const QJsonObject &price, const QJsonObject &balance,
                                      const QJsonObject &breakdown)
{
    _title = ShopItem::localized(item.value(QLatin1String("Title")));
    if (_title.isEmpty())
        _title = PurchaseConfirmDialogTexts::PRODUCT;
    _description = ShopItem::localized(item.value(QLatin1String("Description")));

    bool unreadable = false;
    const QJsonObject props = ShopItem::display_properties(item, &unreadable);
    if (unreadable)
        qWarning("PurchaseConfirmDialog: DisplayProperties parse failed");

    const QString character = ShopItem::avatar_character(item);
    // An empty look marks every item that is not an avatar. The icon and the preview stage below
    // both depend on it: an avatar gets neither, even when living boards are off and no piece is
    // shown.
    _look = character.isEmpty() ? QString() : QStringLiteral("%1|neutral|premium").arg(character);
    _piece_shown = !_look.isEmpty() && PiecePreview::living_boards();
    _icon = _look.isEmpty() ? ShopItem::url_of(ShopItem::picture(item, props, "PurchaseConfirmDialog")) : QUrl();
    if (_piece_shown)
        if (auto *piece = qobject_cast<PiecePreview *>(part(QStringLiteral("ProductPiece"))))
            piece->show_avatar(_look);

    const QString quantity = JsonRead::text(props, QStringLiteral("quantityLabel"));
    _quantity = ShopItem::blank(quantity) ? QString() : quantity;

    // Only a price the shop sells at can be weighed against a balance.
    _priced = ShopItem::valid_price(price);
    // Everything that depends on the price is first put into its unpriced state. A second
    // configure() with an unusable price therefore shows no digits or balances left from the
    // first, and buying stays off.
    _digits = QStringLiteral("?");
    _unit.clear();
    _price_icon = QUrl();
    _balances_shown = false;
    _current_text.clear();
    _after_text.clear();
    _affordable = false;
    _tint = SHORT_TINT;
    if (_priced) {
        const QString currency = ShopItem::currency_of(price);
        const qint64 amount = ShopItem::amount_of(price);
        const QVariantMap plaque = ShopPriceFormatter::plaque(currency, amount);
        _digits = plaque.value(QStringLiteral("Digits")).toString();
        _unit = plaque.value(QStringLiteral("Unit")).toString();
        _price_icon = plaque.value(QStringLiteral("Icon")).toUrl();
        const qint64 current = ShopPriceFormatter::balance_for(currency, balance.toVariantMap());
        // Paying 500 from a balance of 300 leaves -200: not affordable, and the negative figure is
        // still shown in the shortage tint. Paying 300 from 300 leaves 0, which counts as
        // affordable.
        const qint64 after = JsonRead::sum(current, -amount);
        _affordable = after >= 0;
        _balances_shown = true;
        _current_text = PurchaseConfirmDialogTexts::BALANCE_NOW.arg(ShopPriceFormatter::balance_text(currency, current));
        _after_text = PurchaseConfirmDialogTexts::BALANCE_AFTER.arg(ShopPriceFormatter::balance_text(currency, after));
        _tint = _affordable ? AFFORD_TINT : SHORT_TINT;
    } else {
        qWarning().noquote() << QStringLiteral("PurchaseConfirmDialog: %1 has no price the shop sells at; buying is off")
                                    .arg(JsonRead::loose_text(item.value(QLatin1String("Id"))));
    }

    // Has to run before the preview is decided, because it sets _contents_shown, which is read
    // just below.
    fill_contents(breakdown);

    PurchasePreview *stage = preview();
    // show_item() starts the preview as a side effect, so it stands last in the chain and runs
    // only when all the other conditions hold. When the result is false the stage is stopped,
    // which also ends a preview started by an earlier configure().
    _preview_shown = _previews && _look.isEmpty() && !_contents_shown && stage && stage->show_item(item);
    if (!_preview_shown && stage)
        stage->stop();
    // Emitted last and once, so bindings never read a half-updated mix of old and new fields.
    emit configured();
}

void PurchaseConfirmDialog::fill_contents(const QJsonObject &breakdown)
{
    const QJsonValue lines = breakdown.value(QLatin1String("lines"));
    QList<QVariantMap> rows;
    // A missing or wrongly typed "lines" gives no rows. An entry that is not an object reads as an
    // empty object and still takes a row.
    if (lines.isArray())
        for (const QJsonValue &v : lines.toArray()) {
            const QJsonObject line = v.toObject();
            // Rounding comes before the test for a positive worth: 0.4 toman becomes 0 and shows
            // the dash, while 0.5 becomes 1 and shows as an amount.
            const qint64 worth = BundleValue::round_half_away(JsonRead::real(line.value(QLatin1String("worth_toman"))));
            const QString icon = BundleValue::line_icon(line);
            rows.append({{"icon", ShopItem::url_of(icon)},
                         {"icon_shown", !icon.isEmpty()},
                         {"name", JsonRead::text(line, QStringLiteral("label"))},
                         {"worth", worth > 0 ? ShopPriceFormatter::balance_text(QStringLiteral("toman"), worth)
                                             : PurchaseConfirmDialogTexts::NO_WORTH}});
        }
    // Reset even with an empty list, so rows of an earlier bundle disappear.
    _rows->reset(rows);
    _contents_shown = !rows.isEmpty();
    if (!_contents_shown) {
        _total.clear();
        _price_line.clear();
        _price_line_shown = false;
        _savings.clear();
        return;
    }
    const qint64 price_toman = JsonRead::whole64(breakdown.value(QLatin1String("price_toman")));
    const qint64 savings = JsonRead::whole64(breakdown.value(QLatin1String("savings_pct")));
    _total = ShopPriceFormatter::balance_text(QStringLiteral("toman"), JsonRead::whole64(breakdown.value(QLatin1String("total_toman"))));
    _price_line = ShopPriceFormatter::balance_text(QStringLiteral("toman"), price_toman);
    // The price line is hidden when the breakdown carries no positive toman price. Likewise a
    // saving of 0 leaves its text empty instead of announcing 0 percent.
    _price_line_shown = price_toman > 0;
    _savings = savings > 0 ? PurchaseConfirmDialogTexts::SAVINGS.arg(savings) : QString();
}

void PurchaseConfirmDialog::confirm_pressed()
{
    // QML can invoke this whatever the button's state, so the check is repeated here. Before
    // configure() has run, _affordable is false and a press does nothing.
    if (_affordable)
        emit confirmed();
}

void PurchaseConfirmDialog::cancel_pressed()
{
    emit cancelled();
}
