#pragma once

#include "screens/screen_base.h"

#include <QColor>
#include <QJsonObject>
#include <QUrl>

class PurchasePreview;
#include "shared/ui/record_list_model.h"

// The last step before a purchase, shown over the screen that opens it (the shop, and the
// cosmetics screens built on it): what is bought, its price, the balance of that currency
// now and after the purchase, a bundle's contents with their worth, and a live preview of
// a dice pack, an arena or a bead skin. It buys nothing: its opener listens to confirmed()
// and cancelled(), frees it (it never frees itself and takes no back key) and runs the
// purchase.
//
//   auto *d = PurchaseConfirmDialog::open(screen, item, price, PlayerState->balance, breakdown);
//   connect(d, &PurchaseConfirmDialog::confirmed, ...);   // then UiTree::remove_item(d)
//
// The buy button is enabled exactly when the price is one the shop sells at and the
// balance of its currency covers it; a price the catalog does not give is never affordable.
class PurchaseConfirmDialog : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PurchaseConfirmDialogBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    // Set before configure: false leaves the preview stage out (a screen with previews of its own).
    Q_PROPERTY(bool previews READ previews WRITE set_previews NOTIFY previews_changed)
    // The contents list grows with its rows up to this height, then scrolls.
    Q_PROPERTY(double rows_max_height READ rows_max_height WRITE set_rows_max_height NOTIFY rows_max_height_changed)
    Q_PROPERTY(QString title READ title NOTIFY configured)
    Q_PROPERTY(QString description READ description NOTIFY configured)
    Q_PROPERTY(QString quantity_label READ quantity_label NOTIFY configured)
    Q_PROPERTY(QUrl icon READ icon NOTIFY configured)
    // An avatar item's look ("" for other items); the piece beside it only with living boards.
    Q_PROPERTY(QString avatar_look READ avatar_look NOTIFY configured)
    Q_PROPERTY(bool piece_shown READ piece_shown NOTIFY configured)
    Q_PROPERTY(QString price_digits READ price_digits NOTIFY configured)
    Q_PROPERTY(QString price_unit READ price_unit NOTIFY configured)
    Q_PROPERTY(QUrl price_icon READ price_icon NOTIFY configured)
    Q_PROPERTY(bool balances_shown READ balances_shown NOTIFY configured)
    Q_PROPERTY(QString balance_current_text READ balance_current_text NOTIFY configured)
    Q_PROPERTY(QString balance_after_text READ balance_after_text NOTIFY configured)
    Q_PROPERTY(QColor after_tint READ after_tint NOTIFY configured)
    Q_PROPERTY(bool affordable READ affordable NOTIFY configured)
    Q_PROPERTY(QString buy_text READ buy_text NOTIFY configured)
    // Rows: "icon" (URL), "icon_shown", "name", "worth".
    Q_PROPERTY(RecordListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool contents_shown READ contents_shown NOTIFY configured)
    Q_PROPERTY(QString total_text READ total_text NOTIFY configured)
    Q_PROPERTY(QString price_line_text READ price_line_text NOTIFY configured)
    Q_PROPERTY(bool price_line_shown READ price_line_shown NOTIFY configured)
    Q_PROPERTY(QString savings_text READ savings_text NOTIFY configured)
    Q_PROPERTY(bool preview_shown READ preview_shown NOTIFY configured)

public:
    static const QColor AFFORD_TINT;
    static const QColor SHORT_TINT;
    static constexpr double ROWS_MAX_HEIGHT = 330.0;

    explicit PurchaseConfirmDialog(QQuickItem *parent = nullptr);

    // Makes the dialog over `screen` (a child filling it) and configures it; null when its
    // scene cannot be made.
    static PurchaseConfirmDialog *open(QQuickItem *screen, const QJsonObject &item, const QJsonObject &price,
                                       const QJsonObject &balance, const QJsonObject &breakdown = {},
                                       bool previews = true);

    // `price` is the item's first price record, `balance` {"Coins", "Gems", "Toman", "Usd"},
    // `breakdown` a bundle's worth record or {}. Once, after the dialog entered the tree.
    void configure(const QJsonObject &item, const QJsonObject &price, const QJsonObject &balance,
                   const QJsonObject &breakdown = {});
    // The dialog manager's form of the same: (item, price, balance, breakdown).
    void configure(const QVariantList &args) override;

    Q_INVOKABLE void confirm_pressed();
    Q_INVOKABLE void cancel_pressed();

    QVariant texts() const;
    bool previews() const { return _previews; }
    void set_previews(bool on);
    double rows_max_height() const { return _rows_max_height; }
    void set_rows_max_height(double h);
    QString title() const { return _title; }
    QString description() const { return _description; }
    QString quantity_label() const { return _quantity; }
    QUrl icon() const { return _icon; }
    QString avatar_look() const { return _look; }
    bool piece_shown() const { return _piece_shown; }
    QString price_digits() const { return _digits; }
    QString price_unit() const { return _unit; }
    QUrl price_icon() const { return _price_icon; }
    bool balances_shown() const { return _balances_shown; }
    QString balance_current_text() const { return _current_text; }
    QString balance_after_text() const { return _after_text; }
    QColor after_tint() const { return _tint; }
    bool affordable() const { return _affordable; }
    QString buy_text() const;
    RecordListModel *rows() const { return _rows; }
    bool contents_shown() const { return _contents_shown; }
    QString total_text() const { return _total; }
    QString price_line_text() const { return _price_line; }
    bool price_line_shown() const { return _price_line_shown; }
    QString savings_text() const { return _savings; }
    bool preview_shown() const { return _preview_shown; }
    PurchasePreview *preview() const;

signals:
    void confirmed();
    void cancelled();
    void configured();
    void previews_changed();
    void rows_max_height_changed();

protected:
    void _ready() override;

private:
    void fill_contents(const QJsonObject &breakdown);

    bool _previews = true;
    double _rows_max_height = ROWS_MAX_HEIGHT;
    QString _title, _description, _quantity, _look;
    QUrl _icon, _price_icon;
    bool _piece_shown = false;
    QString _digits = QStringLiteral("?");
    QString _unit;
    bool _balances_shown = false;
    QString _current_text, _after_text;
    QColor _tint;
    bool _affordable = false;
    bool _priced = false;
    RecordListModel *_rows = nullptr;
    bool _contents_shown = false;
    QString _total, _price_line, _savings;
    bool _price_line_shown = false;
    bool _preview_shown = false;
};
