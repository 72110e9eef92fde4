/*
 * Turns a session message or a state message into a seating: player slots become colours, and
 * colours become corner cards with the local colour turned to the bottom left. Both seed methods
 * take the same steps in order: fill the id and name maps, look up the local colour in them, then
 * fill the cards. The timer binding reads that seating for each state it applies, so the seats
 * must be seeded before a state can light a card or start a clock.
 */
#include "game/ludo/ludo_seat_manager.h"

#include "core/json_read.h"
#include "core/clock.h"
#include "core/services/game_context.h"

#include <QJsonValue>

namespace {
using JsonRead::text;
using JsonRead::whole;
// A missing or wrongly typed value becomes an empty object, so nested lookups go on and yield
// their defaults.
QJsonObject object_of(const QJsonValue &v) { return v.isObject() ? v.toObject() : QJsonObject(); }
// Same order as COLOR_RING, because seed_from_state uses one slot index for both.
const char *const STATE_KEYS[] = {"YellowPlayer", "BluePlayer", "RedPlayer", "GreenPlayer"};
} // namespace

LudoSeatManager::LudoSeatManager(PlayerPanel *tl, PlayerPanel *tr, PlayerPanel *bl, PlayerPanel *br)
    : _tl(tl), _tr(tr), _bl(bl), _br(br)
{
}

QHash<int, PlayerPanel *> LudoSeatManager::seat_by_color() const
{
    // The stored pointers turn null when a panel is destroyed. Leaving those out lets
    // apply_from_state call the values without a null check.
    QHash<int, PlayerPanel *> out;
    for (auto it = _seat_by_color.begin(); it != _seat_by_color.end(); ++it)
        if (it.value())
            out.insert(it.key(), it.value());
    return out;
}

PlayerPanel *LudoSeatManager::get_panel_by_name(const QString &display_name) const
{
    if (display_name.isEmpty() || !_name_to_color.contains(display_name))
        return nullptr;
    return _seat_by_color.value(_name_to_color.value(display_name));
}

QString LudoSeatManager::get_player_id_for(int color) const
{
    // Searches the map by value, at most four entries; a colour with no player id gives an empty
    // string.
    for (auto it = _player_id_to_color.begin(); it != _player_id_to_color.end(); ++it)
        if (it.value() == color)
            return it.key();
    return {};
}

int LudoSeatManager::card_color_of(int color)
{
    switch (color) {
    case Yellow: return CardYellow;
    case Blue: return CardBlue;
    case Red: return CardRed;
    case Green: return CardGreen;
    default: return CardBlue;
    }
}

void LudoSeatManager::_seed_color_maps(const QList<QPair<QString, QString>> &players)
{
    _player_id_to_color.clear();
    _name_to_color.clear();
    // The bound of 4 keeps i inside COLOR_RING. An empty slot still uses up its colour: with slot
    // 2 empty, slot 3 stays Red.
    for (int i = 0; i < players.size() && i < 4; ++i) {
        if (!players[i].first.isEmpty())
            _player_id_to_color.insert(players[i].first, COLOR_RING[i]);
        if (!players[i].second.isEmpty())
            _name_to_color.insert(players[i].second, COLOR_RING[i]);
    }
}

void LudoSeatManager::_resolve_my_color()
{
    // The game manager's account id, as it hands it to the game's services.
    const QString me = GameContext::account_id();
    // Reads the map filled by _seed_color_maps, so it must run after it. An account outside the
    // four slots gives None.
    MyColor = me.isEmpty() ? None : _player_id_to_color.value(me, None);
}

void LudoSeatManager::seed_from_session(const QJsonObject &msg)
{
    QList<QPair<QString, QString>> players;
    for (int n = 1; n <= 4; ++n)
        players.append({text(msg.value(QStringLiteral("Player%1Id").arg(n))),
                        text(msg.value(QStringLiteral("Player%1Name").arg(n)))});
    _seed_color_maps(players);
    _resolve_my_color();
    const QJsonObject initial = object_of(msg.value(QStringLiteral("InitialGameState")));
    QHash<int, SeatRecord> records;
    for (int n = 1; n <= 4; ++n) {
        SeatRecord r;
        r.PlayerId = players[n - 1].first;
        r.DisplayName = players[n - 1].second;
        // Slots 1 and 2 have their avatar and level read from the message itself; slots 3 and 4
        // take the avatar from InitialGameState and keep level 0.
        if (n <= 2) {
            r.AvatarConfig = text(msg.value(QStringLiteral("Player%1AvatarConfig").arg(n)));
            r.Level = whole(msg.value(QStringLiteral("Player%1Level").arg(n)));
        } else {
            r.AvatarConfig = text(object_of(initial.value(QStringLiteral("Player%1").arg(n))).value(QStringLiteral("AvatarUrl")));
        }
        records.insert(COLOR_RING[n - 1], r);
    }
    _assign_seats(records);
}

void LudoSeatManager::seed_from_state(const QJsonObject &state)
{
    const QJsonObject bs = object_of(state.value(QStringLiteral("BoardState")));
    QList<QPair<QString, QString>> players;
    QHash<int, SeatRecord> records;
    for (int n = 1; n <= 4; ++n) {
        QJsonObject data = object_of(state.value(QStringLiteral("Player%1").arg(n)));
        const QJsonValue colour_record = bs.value(QLatin1String(STATE_KEYS[n - 1]));
        // Only a PlayerId that is present and an empty string clears the slot; a missing board
        // record or id leaves the top-level data in use.
        if (colour_record.isObject()) {
            const QJsonObject cr = colour_record.toObject();
            // The board state's empty seat wins over the top-level record.
            if (cr.contains(QStringLiteral("PlayerId")) && cr.value(QStringLiteral("PlayerId")).isString()
                && cr.value(QStringLiteral("PlayerId")).toString().isEmpty())
                data = QJsonObject();
        }
        SeatRecord r;
        r.PlayerId = text(data.value(QStringLiteral("PlayerId")));
        r.DisplayName = text(data.value(QStringLiteral("DisplayName")));
        r.AvatarConfig = text(data.value(QStringLiteral("AvatarUrl")));
        r.Level = whole(data.value(QStringLiteral("Level")));
        players.append({r.PlayerId, r.DisplayName});
        records.insert(COLOR_RING[n - 1], r);
    }
    _seed_color_maps(players);
    _resolve_my_color();
    _assign_seats(records);
}

void LudoSeatManager::_assign_seats(const QHash<int, SeatRecord> &records)
{
    _seat_by_color.clear();
    avatars.clear();
    // indexOf gives -1 for None, which max turns into 0, so Green sits bottom left. With Red
    // local, start is 1 and the cards from bottom left clockwise get Red, Blue, Yellow, Green.
    const int start = std::max(0, int(SEAT_CORNER_RING.indexOf(MyColor)));
    const QList<PlayerPanel *> order = cards();
    for (int i = 0; i < 4; ++i) {
        const int color = SEAT_CORNER_RING[(start + i) % 4];
        PlayerPanel *card = order[i];
        // A null or destroyed card is passed over, and its colour gets no seat or avatar entry.
        if (!card)
            continue;
        const SeatRecord r = records.value(color);
        card->set_color(card_color_of(color));
        card->set_active(false);
        if (!r.PlayerId.isEmpty()) {
            card->set_player(r.PlayerId, r.DisplayName, r.AvatarConfig, r.Level);
            card->set_empty_seat(false);
            card->set_dimmed(false);
            card->setVisible(true);
            // Entered for occupied seats only, so panel_for gives null for an empty one.
            _seat_by_color.insert(color, card);
            avatars.insert(color, r.AvatarConfig);
        } else {
            card->set_player(QString(), EMPTY_SEAT_NAME, QString(), 0);
            card->set_empty_seat(true);
            card->setVisible(card->shows_empty_seat());
        }
    }
}

void LudoTurnTimerBinding::apply_from_state(const QJsonObject &state)
{
    if (!_seats)
        return;
    const QJsonObject bs = object_of(state.value(QStringLiteral("BoardState")));
    const int turn = whole(bs.value(QStringLiteral("CurrentTurnColor")), LudoSeatManager::None);
    const QHash<int, PlayerPanel *> seats = _seats->seat_by_color();
    // Done before the early return below, because _assign_seats clears the active flag even when
    // the turn has not changed.
    for (auto it = seats.begin(); it != seats.end(); ++it)
        it.value()->set_active(it.key() == turn);
    // reset_for_new_match puts None back, so a match that opens on the colour the last one ended
    // on still starts its clocks.
    if (turn == _last_turn_color)
        return;
    _last_turn_color = turn;
    const QJsonObject timing = object_of(state.value(QStringLiteral("Timing")));
    const double duration_ms = JsonRead::real(timing.value(QStringLiteral("TurnDurationMs")));
    // The state gives milliseconds and the cards get seconds; a missing or non-positive duration
    // falls back to TURN_SECONDS.
    const double total = duration_ms > 0 ? duration_ms / 1000.0 : TURN_SECONDS;
    double remaining = total;
    const double start = JsonRead::real(timing.value(QStringLiteral("TurnStartTime")));
    if (start > 0) {
        const double elapsed = double(Clock::now_ms()) - start;
        // With a 20 s turn, 5000 ms elapsed leaves 15 s and 25000 ms leaves 0. A start time ahead
        // of the local clock counts as a full turn.
        remaining = elapsed < 0 ? total : std::max(0.0, total - elapsed / 1000.0);
    }
    double reserve = 0;
    const QJsonValue reserves = timing.value(QStringLiteral("ReserveTimeRemaining"));
    const QString id = _seats->get_player_id_for(turn);
    if (reserves.isObject() && !id.isEmpty()) {
        reserve = std::max(0.0, JsonRead::real(reserves.toObject().value(id)));
    }
    for (auto it = seats.begin(); it != seats.end(); ++it) {
        if (it.key() == turn) {
            it.value()->set_time_bank(remaining, total);
            it.value()->start_turn(remaining, reserve);
        } else {
            it.value()->stop_turn();
        }
    }
}
