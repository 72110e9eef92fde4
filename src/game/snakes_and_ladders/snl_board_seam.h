#pragma once

#include "match/piece_base.h"

#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// Where the game controller meets the board's pieces (cells, chips, snakes, ladders,
// tokens, the flat die, the seat panels). The controller calls them by their operation
// names and skips a call that a piece does not offer; the few things a name call cannot
// carry (the seat lookup, the awaitable token moves, the piece types) come through here
// and are filled by the board's own classes.

// What the controller and the focus read of the seats; the seat manager answers it.
class SnlSeatLookup
{
public:
    virtual ~SnlSeatLookup() = default;
    // -1 when the local player has no colour.
    virtual int my_color_index() const = 0;
    // The seated panel of a colour, or null.
    virtual QQuickItem *panel_for(int color_index) const = 0;
    virtual std::optional<int> try_get_color_for_player_id(const QString &player_id) const = 0;
    // Colour index to panel of each seated player.
    virtual QMap<int, QQuickItem *> seat_by_color() const = 0;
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

namespace SnlCall {

// The scene hooks' name calls, with a null object allowed: whether `o` has the method,
// and a call by name (false when `o` is null, has no such method or the call fails).
bool has(const QObject *o, const char *name);
bool call(QObject *o, const char *name, const QVariantList &args = {}, QVariant *result = nullptr);
QVariant get(const QObject *o, const char *property);
bool set(QObject *o, const char *property, const QVariant &value);

// Connects a signal found by name to fn for as long as ctx lives; the signal's first
// argument (when it has one) is passed on as a QVariant. Returns the connection.
QMetaObject::Connection connect(QObject *sender, const char *signal_name, QObject *ctx,
                                std::function<void(const QVariant &)> fn);

// A piece made from a QML type, parented to `parent`; null (with a warning once per
// type) when the engine or the type is missing.
QQuickItem *make(QQuickItem *parent, const QString &module, const QString &type);

} // namespace SnlCall
