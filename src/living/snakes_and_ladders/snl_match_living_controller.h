#pragma once

#include "game/snakes_and_ladders/snl_match_controller.h"
#include "living/living_shell.h"
#include "living/snakes_and_ladders/snl_living.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class SnlGameLivingController;

// Where a seat card hangs in one layout of the living match: the card named like the spot
// takes the spot's place; a spot with a chat shift moves the card's chat bubble by it.
class CardSpot : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF chat_shift READ chat_shift WRITE set_chat_shift NOTIFY chat_shift_changed)
    Q_PROPERTY(bool has_chat_shift READ has_chat_shift NOTIFY chat_shift_changed)

public:
    using QQuickItem::QQuickItem;
    QPointF chat_shift() const { return _chat_shift; }
    void set_chat_shift(QPointF p);
    bool has_chat_shift() const { return _has_chat_shift; }

signals:
    void chat_shift_changed();

private:
    QPointF _chat_shift;
    bool _has_chat_shift = false;
};

// The root of the living snakes-and-ladders match: the classic match controller with the
// living board (%Board) in place of the flat one. It makes the living shell, hangs the seat
// cards on the wide or the narrow spots, lays the thrown dice on the board's dice area and
// keeps them there, rattles an opponent's dice beside that player's card, and ends the
// match once the board has shown the last state.
class SnlMatchLivingController : public SnlMatchController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlMatchLivingBase)
    Q_PROPERTY(SnlLiving *board READ board WRITE set_board NOTIFY living_parts_changed)
    Q_PROPERTY(QQuickItem *card_spots MEMBER _card_spots NOTIFY living_parts_changed)
    Q_PROPERTY(bool wide READ wide NOTIFY wide_changed)

public:
    // Screen width over height from which the wide card spots are used.
    static constexpr double WIDE_FROM = 2.05;
    static inline const QString SHELL_NAME = QStringLiteral("LivingShell");
    // Where a rattle stands beside a card: right of a card on the left half, else left of it.
    static constexpr QPointF BESIDE_LEFT_CARD{45, -110};
    static constexpr QPointF BESIDE_RIGHT_CARD{-120, -110};

    explicit SnlMatchLivingController(QQuickItem *parent = nullptr);
    ~SnlMatchLivingController() override;

    SnlLiving *board() const { return _board; }
    void set_board(SnlLiving *board);
    LivingShell *shell() const { return _shell; }
    SnlGameLivingController *living_game() const;
    bool is_over() const { return _match_concluded; }
    bool wide() const { return _wide; }
    QList<int> on_table() const { return _on_table; }
    bool laying() const { return _laying; }
    QRectF aimed_at() const { return _aimed_at; }
    int rattling() const { return _rattling; }

    void _on_match_ready() override;
    void _setup_emote_taps() override;
    QRectF board_top_row() override;
    QRectF _dice_landing_rect(const QList<int> &values) override;
    void dice_begin_anticipation(const QVariant &from = {}, int count = 1) override;
    ThrowPlan _launch_dice(DiceThrowBase *dice, const QList<int> &values, const QRectF &landing,
                           const QVariant &side) override;
    double _dice_rest_hold_sec() override { return -1; }
    void _on_physical_dice_settled(const QList<int> &values) override;
    void resolve_dice_throw(const QList<int> &values) override;
    void _flare_arena(bool big) override;
    void _slump_board() override;
    QString _result_hero_seat() override;

    // Rattles the local dice beside the local card (the auto-pilot's roll).
    void rattle_my_dice();
    // Lays the dice at rest on the board's dice area; the table keeps them.
    void lay_dice(const QList<int> &values);
    void relay_dice();
    // Fades the resting dice out.
    void clear_table();
    // Puts each card on its spot of the set the screen's shape asks for.
    void hang_cards();
    // One step of the auto-pilot (after an unanswered roll).
    void auto_pilot_step() { _try_auto_pilot_step(); }

signals:
    void living_parts_changed();
    void wide_changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void _on_state_restored(const QJsonObject &state) override;
    void _on_game_concluded(const QJsonObject &msg) override;
    void _auto_commit() override;
    void _auto_roll() override;

private:
    void enter();
    QCoro::Task<> conclude(QJsonObject msg);
    QVariant beside(const QVariant &from) const;

    QPointer<SnlLiving> _board;
    QPointer<LivingShell> _shell;
    QPointer<QQuickItem> _card_spots;
    int _rattling = 1;
    QList<int> _on_table;
    bool _laying = false;
    QRectF _aimed_at;
    bool _wide = false;
    QList<QMetaObject::Connection> _view_connections;
};
