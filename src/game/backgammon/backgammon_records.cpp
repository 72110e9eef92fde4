/*
 * Reads the server's JSON match records through free functions that keep no state. Missing or
 * mistyped parts come back as empty objects, zero counts or fallbacks, so callers can read a
 * partial record without checking each level first. Most questions about the game go through
 * board_state() and then seat(), dice() or current_turn(), with White standing for Player1 and
 * Black for Player2. problems() looks at the raw values instead and lists what the other readers
 * would quietly smooth over.
 */
#include "game/backgammon/backgammon_records.h"

#include "core/json_read.h"
#include <QtMath>
#include <limits>

namespace Backgammon {

namespace {

// Key lookup is case-sensitive. These names are capitalised, while a point's own "count" and
// "color" are lower case.
const QString K_GAME = QStringLiteral("Game");
const QString K_BOARD_STATE = QStringLiteral("BoardState");
const QString K_CURRENT_TURN = QStringLiteral("CurrentTurn");
const QString K_BOARD = QStringLiteral("Board");
const QString K_DICE = QStringLiteral("Dice");
const QString K_TURN_MOVES = QStringLiteral("CurrentTurnMoves");
const QString K_AVAILABLE = QStringLiteral("AvailableMovesByColumn");
const QString K_MOVE_TYPE = QStringLiteral("MoveType");
const QString K_FROM = QStringLiteral("FromPosition");
const QString K_TO = QStringLiteral("ToPosition");
const QString K_DICE_VALUE = QStringLiteral("DiceValue");
const QString K_LEGS = QStringLiteral("Legs");
const QString K_CAPTURED = QStringLiteral("WasCaptured");
const QString K_PLAYER_ID = QStringLiteral("PlayerId");
const QString K_TIMING = QStringLiteral("Timing");

// Keeps a bad count from reaching drawing code: 17 becomes 15 and -2 becomes 0.
int clamp_count(int n) { return qBound(0, n, CHECKERS_PER_SIDE); }

// A move can start from a point on the board or from either side's bar row.
bool is_origin_code(int code)
{
    return is_point(code) || code == BACKGAMMON_WAIT_ROW_WHITE || code == BACKGAMMON_WAIT_ROW_BLACK;
}

} // namespace

int whole(const QJsonValue &v, int fallback)
{
    return JsonRead::whole(v, fallback);
}

// Compares instead of casting, so an unknown number becomes None and not an enum value that no
// branch handles.
PieceColor color_of(int n)
{
    if (n == int(PieceColor::White))
        return PieceColor::White;
    if (n == int(PieceColor::Black))
        return PieceColor::Black;
    return PieceColor::None;
}

QJsonObject game(const QJsonObject &state) { return state.value(K_GAME).toObject(); }

// Tells a missing board state from an empty one; board_state() returns an empty object for both.
bool has_board_state(const QJsonObject &state) { return state.value(K_BOARD_STATE).isObject(); }

QJsonObject board_state(const QJsonObject &state) { return state.value(K_BOARD_STATE).toObject(); }

QString current_turn(const QJsonObject &state) { return board_state(state).value(K_CURRENT_TURN).toString(); }

// None has no seat and gives an empty id, as does a record without that player.
QString player_id(const QJsonObject &state, PieceColor seat)
{
    const QString key = seat == PieceColor::White ? QStringLiteral("Player1")
                        : seat == PieceColor::Black ? QStringLiteral("Player2")
                                                    : QString();
    if (key.isEmpty())
        return {};
    return state.value(key).toObject().value(K_PLAYER_ID).toString();
}

// An index outside the list gives a default Point, so a short board can be read without a range
// check.
Point point(const QJsonObject &bs, int index)
{
    const QJsonArray board = bs.value(K_BOARD).toArray();
    if (index < 0 || index >= board.size())
        return {};
    const QJsonObject p = board.at(index).toObject();
    Point out;
    out.count = clamp_count(whole(p.value(QStringLiteral("count"))));
    // A point without checkers loses its colour whatever the record says, so a coloured point
    // always has at least one checker.
    out.color = out.count > 0 ? color_of(whole(p.value(QStringLiteral("color")))) : PieceColor::None;
    return out;
}

Seat seat(const QJsonObject &bs, PieceColor color)
{
    const QString key = color == PieceColor::White ? QStringLiteral("Player1State") : QStringLiteral("Player2State");
    // The key above falls to Player2State for None as well. This test keeps None from reading
    // Black's seat and leaves its counts at zero.
    const QJsonObject s = color == PieceColor::None ? QJsonObject() : bs.value(key).toObject();
    Seat out;
    out.player_id = s.value(K_PLAYER_ID).toString();
    out.pieces_on_bar = clamp_count(whole(s.value(QStringLiteral("PiecesOnBar"))));
    out.pieces_off_board = clamp_count(whole(s.value(QStringLiteral("PiecesOffBoard"))));
    out.gem_rethrows_used = qMax(0, whole(s.value(QStringLiteral("GemRethrowsUsed"))));
    return out;
}

// Entries that are not numbers are dropped, but numbers outside 1 to 6 are kept; problems()
// reports both.
QList<int> dice(const QJsonObject &bs)
{
    QList<int> out;
    for (const QJsonValue &v : bs.value(K_DICE).toArray())
        if (v.isDouble())
            out.append(whole(v));
    return out;
}

QJsonArray current_turn_moves(const QJsonObject &bs) { return bs.value(K_TURN_MOVES).toArray(); }

QJsonObject available_moves(const QJsonObject &state) { return state.value(K_AVAILABLE).toObject(); }

// The offered moves are keyed by the origin code in plain decimal, so code 5 is looked up as "5".
// An origin with no entry gives an empty list.
QJsonArray moves_from(const QJsonObject &available, int code)
{
    return available.value(QString::number(code)).toArray();
}

// A missing type reads as -1, so it cannot be mistaken for type 0.
int move_type(const QJsonObject &move) { return whole(move.value(K_MOVE_TYPE), -1); }
int from_position(const QJsonObject &move) { return whole(move.value(K_FROM), 0); }
// 0 is itself a point code, so the caller chooses what a missing destination reads as.
int to_position(const QJsonObject &move, int fallback) { return whole(move.value(K_TO), fallback); }
int dice_value(const QJsonObject &move) { return whole(move.value(K_DICE_VALUE), 0); }
QJsonArray legs(const QJsonObject &move) { return move.value(K_LEGS).toArray(); }
bool was_captured(const QJsonObject &move) { return move.value(K_CAPTURED).toBool(false); }

PieceColor local_color(const QJsonObject &state, const QString &local_id)
{
    // Without this check an empty local id would equal the empty id of a missing Player1 and be
    // taken for White.
    if (local_id.isEmpty())
        return PieceColor::None;
    if (player_id(state, PieceColor::White) == local_id)
        return PieceColor::White;
    if (player_id(state, PieceColor::Black) == local_id)
        return PieceColor::Black;
    // A local id that matches neither player has no colour.
    return PieceColor::None;
}

// The empty check keeps a record without a current turn from counting as the turn of a player
// whose id is not known.
bool is_my_turn(const QJsonObject &state, const QString &local_id)
{
    return !local_id.isEmpty() && current_turn(state) == local_id;
}

// A roll is due when it is the local player's turn and the dice list has no numbers in it.
bool must_roll(const QJsonObject &state, const QString &local_id)
{
    return is_my_turn(state, local_id) && dice(board_state(state)).isEmpty();
}

// True once the current turn holds a move. It does not look at whose turn that is.
bool can_undo(const QJsonObject &state) { return !current_turn_moves(board_state(state)).isEmpty(); }

bool own_on_bar(const QJsonObject &state, const QString &local_id)
{
    const PieceColor c = local_color(state, local_id);
    return c != PieceColor::None && seat(board_state(state), c).pieces_on_bar > 0;
}

int rethrows_used(const QJsonObject &bs, PieceColor color) { return seat(bs, color).gem_rethrows_used; }

// Gives the code under which moves from this side's bar are listed; None gives -1, which is not a
// point.
int bar_code(PieceColor color)
{
    if (color == PieceColor::White)
        return BACKGAMMON_WAIT_ROW_WHITE;
    if (color == PieceColor::Black)
        return BACKGAMMON_WAIT_ROW_BLACK;
    return -1;
}

bool is_point(int code) { return code >= 0 && code < POINT_COUNT; }

// A duration of 45000 ms gives 45.0. A missing, zero or negative duration gives the default
// length.
double turn_seconds(const QJsonObject &state)
{
    const QJsonValue ms = state.value(K_TIMING).toObject().value(QStringLiteral("TurnDurationMs"));
    if (ms.isDouble() && ms.toDouble() > 0)
        return ms.toDouble() / 1000.0;
    return DEFAULT_TURN_SECONDS;
}

// Subtracts the time since the turn began. With a turn of 30, a start at 1000000 and now at
// 1012000, 12 seconds have passed and 18 remain. Without a usable start time the full turn is
// returned.
double remaining_turn_seconds(const QJsonObject &state, double turn, qint64 now_ms)
{
    if (!state.value(K_TIMING).isObject())
        return turn;
    const QJsonValue start = state.value(K_TIMING).toObject().value(QStringLiteral("TurnStartTime"));
    if (!start.isDouble() || start.toDouble() <= 0)
        return turn;
    const double start_ms = start.toDouble();
    // If the local clock is behind the start time, the difference would be negative and show more
    // than a full turn.
    if (double(now_ms) < start_ms)
        return turn;
    // A turn that has run over gives 0, never a negative time.
    return qMax(0.0, turn - (double(now_ms) - start_ms) / 1000.0);
}

// The reserve is looked up by player id. An unknown player or a negative value gives 0.
int reserve_seconds(const QJsonObject &state, const QString &id)
{
    const QJsonValue v =
        state.value(K_TIMING).toObject().value(QStringLiteral("ReserveTimeRemaining")).toObject().value(id);
    return qMax(0, whole(v, 0));
}

// Gathers the faults it finds instead of stopping at the first, and still checks the offered moves
// when the board state is unusable. An empty list means none of these checks failed.
QStringList problems(const QJsonObject &state)
{
    QStringList out;
    const QJsonValue bsv = state.value(K_BOARD_STATE);
    if (!bsv.isObject()) {
        out << (bsv.isUndefined() ? QStringLiteral("no BoardState") : QStringLiteral("BoardState is not an object"));
    } else {
        const QJsonObject bs = bsv.toObject();
        const QJsonValue board = bs.value(K_BOARD);
        if (!board.isArray()) {
            out << QStringLiteral("Board is not a list");
        } else {
            const QJsonArray a = board.toArray();
            if (a.size() != POINT_COUNT)
                out << QStringLiteral("Board has %1 points").arg(a.size());
            for (int i = 0; i < a.size(); ++i) {
                if (!a.at(i).isObject()) {
                    out << QStringLiteral("Board[%1] is not an object").arg(i);
                    continue;
                }
                // Reads the raw count, because point() would already have clamped it into range.
                const int n = whole(a.at(i).toObject().value(QStringLiteral("count")));
                if (n < 0 || n > CHECKERS_PER_SIDE)
                    out << QStringLiteral("Board[%1] count %2 outside 0..15").arg(i).arg(n);
            }
        }
        const QJsonValue dv = bs.value(K_DICE);
        // Absent dice are accepted, since dice() reads them as no roll yet; a value of another
        // type is reported.
        if (!dv.isUndefined() && !dv.isArray())
            out << QStringLiteral("Dice is not a list");
        for (const QJsonValue &v : dv.toArray()) {
            if (!v.isDouble())
                out << QStringLiteral("Dice entry is not a number");
            else if (whole(v) < 1 || whole(v) > 6)
                out << QStringLiteral("Dice entry %1 outside 1..6").arg(whole(v));
        }
    }
    const QJsonValue av = state.value(K_AVAILABLE);
    if (!av.isUndefined() && !av.isObject())
        out << QStringLiteral("AvailableMovesByColumn is not an object");
    const QJsonObject avail = av.toObject();
    for (auto it = avail.begin(); it != avail.end(); ++it) {
        bool ok = false;
        const int code = it.key().toInt(&ok);
        // The number must turn back into the same text. "05" parses as 5, but moves_from() asks
        // for "5" and would never find that entry.
        if (!ok || !is_origin_code(code) || QString::number(code) != it.key())
            out << QStringLiteral("AvailableMovesByColumn key \"%1\" names no origin").arg(it.key());
        if (!it.value().isArray()) {
            out << QStringLiteral("AvailableMovesByColumn[\"%1\"] is not a list").arg(it.key());
            continue;
        }
        for (const QJsonValue &m : it.value().toArray())
            if (!m.isObject() || !m.toObject().contains(K_MOVE_TYPE))
                out << QStringLiteral("a move under \"%1\" has no MoveType").arg(it.key());
    }
    return out;
}

} // namespace Backgammon
