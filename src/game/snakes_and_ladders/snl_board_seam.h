#pragma once

#include "match/piece_base.h"

#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class PlayerPanel;

// Where the game controller meets the board's pieces (cells, chips, snakes, ladders,
// tokens, the flat die, the seat panels). It calls them as their types; what comes
// through here is the seat lookup (the seat manager answers it), the awaitable token
// moves (the token installs them) and the scenes the pieces are made from.

// What the controller and the focus read of the seats; the seat manager answers it.
class SnlSeatLookup
{
public:
    virtual ~SnlSeatLookup() = default;
    // -1 when the local player has no colour.
    virtual int my_color_index() const = 0;
    // The seated panel of a colour, or null.
    virtual PlayerPanel *panel_for(int color_index) const = 0;
    virtual std::optional<int> try_get_color_for_player_id(const QString &player_id) const = 0;
    // Colour index to panel of each seated player.
    virtual QMap<int, PlayerPanel *> seat_by_color() const = 0;
};

// The token's awaitable moves; the board's token installs them. Unset, a move places
// the token at once.
struct SnlTokenMoves
{
    using MoveFn = std::function<QCoro::Task<>(QQuickItem *token, QPointF center, double duration,
                                                PieceBase::Transition, PieceBase::Easing, QString sfx, bool hop)>;
    using WalkFn = std::function<QCoro::Task<>(QQuickItem *token, QVariantList points, double per_hop,
                                                PieceBase::Transition, PieceBase::Easing)>;
    static inline MoveFn move_to_center;
    static inline WalkFn walk_along;
};

// The QML types of the board's pieces and effects, made in the controller's engine
// from the module that holds them.
struct SnlPieceTypes
{
    static inline QString module = QStringLiteral("Torva.Game.Snakes");
    static inline QString snake = QStringLiteral("SnlKitSnake");
    static inline QString ladder = QStringLiteral("SnlKitLadder");
    static inline QString token = QStringLiteral("SnlToken");
    static inline QString board_event_fx = QStringLiteral("BoardEventFx");
    static inline QString fx_module = QStringLiteral("Torva.Ui.Fx");
    static inline QString hit_fx = QStringLiteral("HitFx");
    static inline QString glow_fx = QStringLiteral("GlowFx");
    static inline QString powers_module = QStringLiteral("Torva.Match.Powers");
    static inline QString trail_fx = QStringLiteral("TrailFx");
};

namespace SnlPieces {

// A piece made from a QML type, parented to `parent`; null (with a warning once per
// type) when the engine or the type is missing, or the type is not a T.
QQuickItem *make_item(QQuickItem *parent, const QString &module, const QString &type, const QMetaObject &as);

template <typename T> T *make(QQuickItem *parent, const QString &module, const QString &type)
{
    return static_cast<T *>(make_item(parent, module, type, T::staticMetaObject));
}

} // namespace SnlPieces
