#pragma once

#include "shared/ui/ui_control.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class DiceThrowBase;
class MatchBackground;
class Tween;

// The live preview of the purchase confirm dialog (and of the screens built on it): a dice
// pack's dice thrown again and again through its themes, an arena's plate standing still,
// or a bead skin's stand under the player's own piece. Its scene holds the parts "Host"
// (where the dice land), "Dice" (a thrown-dice player), "Arena" (an arena background) and
// "Stands" (whose piece previews stand on the skin).
//
// kind_of(item) says which preview an item has: "dice", "arena", "stand" or "".
class PurchasePreview : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PurchasePreviewBase)
    Q_PROPERTY(QString kind READ kind NOTIFY kind_changed)

public:
    static constexpr double HOLD_SEC = 1.6;
    static constexpr double FADE_SEC = 0.3;
    // After the fade, the next throw waits this much longer.
    static constexpr double REFIRE_GAP_SEC = 0.15;
    // The host must be this large (window pixels each way) before the first throw.
    static constexpr double MIN_HOST_PX = 120.0;

    explicit PurchasePreview(QQuickItem *parent = nullptr);
    ~PurchasePreview() override;

    // The cosmetic's friendly id: CosmeticCatalog's, else the item's Id.
    static QString friendly_id(const QJsonObject &item);
    // The dice themes a pack unlocks, in table order ("dice_pack_green": green, green_alt).
    static QStringList dice_themes_of(const QString &fid);
    static QString arena_key_of(const QString &fid);
    // The bead skin with a stand (Looks::SKINS) sold under the id; "" while living boards
    // are not in use.
    static QString stand_key_of(const QString &fid);
    static QString kind_of(const QJsonObject &item);

    // Starts the item's preview; false when it has none (the stage is then idle).
    bool show_item(const QJsonObject &item);
    Q_INVOKABLE void stop();

    QString kind() const { return _kind; }
    QStringList themes() const { return _themes; }
    int next_throw() const { return _next_throw; }
    bool waiting() const { return _waiting; }

signals:
    void kind_changed();

protected:
    void _ready() override;

private:
    void set_kind(const QString &kind);
    void frame();
    void throw_dice();
    void on_settled();
    QRectF host_rect() const;

    QString _kind;
    QStringList _themes;
    int _next_throw = 0;
    bool _waiting = false;
    QPointer<Tween> _sequence;
    QPointer<DiceThrowBase> _dice;
    QPointer<MatchBackground> _arena;
    QPointer<QQuickItem> _host;
    QPointer<QQuickItem> _stands;
    quint64 _tick_id = 0;
};
