/*
 * Runs one match from its start to its payout. Client messages enter through handle() and bot
 * choices through bot_step(); the referee applies them, and changed() then sends the new state and
 * either ends the match, passes the turn or lets the same seat go on. Delayed calls carry a
 * counter value and do nothing if it has moved on. A match ends in conclude(), reached from
 * changed() when the board decides it and from leave() when too few players remain.
 */
#include "game/game_room.h"

#include "core/clock.h"
#include "core/json_read.h"
#include "core/network/message_type.h"
#include "game/economy.h"

#include <QJsonArray>
#include <cmath>

namespace local_service {

namespace {

// Every message type that is some game's move or power intent.
bool is_game_intent(int type)
{
    // Covers the intents of all three games; whether one fits this room is asked of the referee
    // later, in handle().
    switch (type) {
    case MessageType::BACKGAMMON_GAME_MOVE:
    case MessageType::LUDO_GAME_MOVE:
    case MessageType::LUDO_POWER_ACTIVATE:
    case MessageType::SNL_GAME_MOVE:
    case MessageType::SNL_GAME_COMMIT_MOVE:
    case MessageType::SNL_POWER_ACTIVATE:
    case MessageType::SNL_POWER_DRAFT_CHOOSE:
        return true;
    }
    return false;
}

qint64 turn_ms_of(GameKind game) { return game == GameKind::Backgammon ? 30000 : 20000; }

} // namespace

// The per-seat lists take their size from the member _seats, since the parameter of that role has
// been moved from; _seats must therefore stay declared before them. The seed is altered for the
// bots, so their choices do not repeat the sequence of a generator seeded with the plain value.
GameRoom::GameRoom(GameKind game, QString game_type, QString game_id, QVector<RoomSeat> seats, RoomSink *sink,
                   std::unique_ptr<Referee> referee, quint64 seed)
    : _game(game), _game_type(std::move(game_type)), _game_id(std::move(game_id)), _seats(std::move(seats)), _sink(sink),
      _referee(std::move(referee)), _bot_rng(seed ^ 0x9e3779b97f4a7c15ULL), _turn_ms(turn_ms_of(game)),
      _left(_seats.size(), false), _told_end(_seats.size(), false), _reserve_ms(_seats.size(), RESERVE_MS),
      _emote_ready_at(_seats.size(), 0.0)
{
}

Table GameRoom::table_for(const QString &game_id, const QVector<RoomSeat> &seats)
{
    Table table{game_id, {}};
    for (const RoomSeat &s : seats)
        table.seats << SeatCard{s.player_id, s.display_name, s.avatar_url, s.level};
    return table;
}

void GameRoom::send(int seat, int type, const QJsonObject &data)
{
    // Bots have no client to receive anything, so callers may address a seat without checking who
    // sits in it.
    if (!_seats[seat].bot)
        _sink->send(_seats[seat].player_id, type, data);
}

void GameRoom::broadcast(int type, const QJsonObject &data)
{
    for (int s = 0; s < _seats.size(); ++s)
        if (!_told_end[s])
            send(s, type, data);
}

// Takes a player id and not a seat, because a sender without a seat in this game is refused too.
void GameRoom::refuse(const QString &player_id, const QString &code, const QString &description)
{
    _sink->send(player_id, MessageType::ERROR, QJsonObject{{"ErrorCode", code}, {"Description", description}});
}

void GameRoom::start()
{
    // A second call must not restart the clock or send the opening again.
    if (_started)
        return;
    _started = true;
    // Comes before the broadcast so that _turn_start_ms, which timing() reports, already holds the
    // start of this turn.
    start_turn_clock();
    broadcast(WireRecords::session_start_type(_game), WireRecords::session_start(_game, _game_id, _seats, state()));
    schedule_bot();
}

void GameRoom::handle(const QString &player_id, int type, const QJsonObject &data)
{
    const int seat = _referee->seat_of(player_id);
    // A stranger gets an answer only to a game intent; other messages are dropped in silence.
    if (seat < 0) {
        if (is_game_intent(type))
            refuse(player_id, QStringLiteral("INVALID_MOVE"), QStringLiteral("not a seat of this game"));
        return;
    }
    // These work outside the rules for moves. The state can be asked for at any time, even after
    // the end, while a resignation counts only for a seat still playing; a repeated one is
    // ignored.
    switch (type) {
    case MessageType::GET_GAME_STATE:
        _sink->send(player_id, WireRecords::response_type(_game), WireRecords::response(_game, _game_id, state()));
        return;
    case MessageType::CHAT_MESSAGE:
        chat(seat, data);
        return;
    case MessageType::SEND_EMOTE:
        emote(seat, data);
        return;
    case MessageType::RESIGN_FROM_GAME:
        if (_started && !_finished && !_left[seat])
            leave(seat, QStringLiteral("Resignation"));
        return;
    case MessageType::RETHROW_DICE:
        rethrow(seat);
        return;
    case MessageType::BUY_POWER:
        buy_power(seat, JsonRead::whole(data.value("PowerType"), 0));
        return;
    }
    if (!is_game_intent(type))
        return;
    const QString named = data.value("GameId").toString();
    // The GameId is optional, but one that is given must name this room, so a late move meant for
    // an earlier match is not played here.
    if (!_referee->accepts(type) || (!named.isEmpty() && named != _game_id)) {
        refuse(player_id, QStringLiteral("INVALID_MOVE"), QStringLiteral("an intent for another game"));
        return;
    }
    // A seat that left is refused as well, because a bot now plays it. Whose turn it is does not
    // get checked here; that is left to the referee.
    if (!_started || _finished || _left[seat]) {
        refuse(player_id, QStringLiteral("INVALID_MOVE"), QStringLiteral("this seat is not playing"));
        return;
    }
    play(seat, Intent{type, data});
}

void GameRoom::play(int seat, const Intent &intent)
{
    // An empty string means the intent was applied. A refusal goes to the sender alone, and
    // changed() is not called, so running timers stay as they are.
    const QString why = _referee->apply(seat, intent);
    if (!why.isEmpty()) {
        refuse(_seats[seat].player_id, QStringLiteral("INVALID_MOVE"), why);
        return;
    }
    changed();
}

// Has to follow each change of the board, whether it came from a move, a bot or a gem action. It
// goes in a fixed order: outdated delayed calls are made void, the new state is sent, and only
// then is the next step chosen. Clients thus see the last board before the conclusion.
void GameRoom::changed()
{
    ++_generation;
    Clock::cancel(_pass_call);
    broadcast(WireRecords::update_type(_game), WireRecords::update(_game, _game_id, state()));
    if (_referee->over()) {
        conclude(_referee->winner(), _game == GameKind::Backgammon ? QStringLiteral("all_checkers_borne_off")
                                                                    : QStringLiteral("NaturalWin"));
        return;
    }
    switch (_referee->turn_end()) {
    case TurnEnd::Done:
        pass_turn();
        return;
    case TurnEnd::Blocked: {
        // The stuck roll stays on the table for a while before the turn passes. If a rethrow or a
        // bought power changes the board meanwhile, the generation moves on and this pass no
        // longer applies, so the new chance is not skipped.
        const quint64 generation = _generation;
        _pass_call = Clock::call_later(BLOCKED_PASS_SECONDS, this, [this, generation] {
            if (generation == _generation && !_finished)
                pass_turn();
        });
        break;
    }
    // The same seat still has something to do; if a bot plays it, schedule_bot() below arranges
    // its next step.
    case TurnEnd::None:
        break;
    }
    schedule_bot();
}

void GameRoom::pass_turn()
{
    // Must happen before next_turn() and start_turn_clock(): the reserve used is worked out from
    // the old seat and its start time, and both are about to be replaced.
    if (_clock_seat >= 0)
        _reserve_ms[_clock_seat] = reserve_left(_clock_seat);
    QJsonArray unused;
    // next_turn() does two things at once: it moves the referee to the next seat and returns the
    // dice left unplayed. From here on current_seat() is the new one.
    for (int d : _referee->next_turn())
        unused.append(d);
    ++_generation;
    start_turn_clock();
    broadcast(MessageType::TURN_CHANGE, QJsonObject{{"CurrentTurn", _seats[_referee->current_seat()].player_id},
                                                    {"TurnTimestamp", _turn_start_ms},
                                                    {"UnusedDice", unused}});
    broadcast(WireRecords::update_type(_game), WireRecords::update(_game, _game_id, state()));
    schedule_bot();
}

void GameRoom::start_turn_clock()
{
    Clock::cancel(_timeout_call);
    _clock_seat = _referee->current_seat();
    _turn_start_ms = Clock::now_ms();
    // A counter separate from _generation, because the two have different lifetimes. Every move
    // raises _generation, but a turn may hold several moves and its time limit has to survive
    // them; only a new turn raises the serial.
    const quint64 serial = ++_turn_serial;
    // A seat played by a bot gets no time limit, though its start time is still recorded for
    // timing().
    if (_clock_seat < 0 || by_bot(_clock_seat))
        return;
    // The turn's own time, then the reserve; when both are spent the seat is out.
    const double seconds = double(_turn_ms + _reserve_ms[_clock_seat]) / 1000.0;
    _timeout_call = Clock::call_later(seconds, this, [this, serial] {
        if (serial == _turn_serial && !_finished && _clock_seat >= 0)
            leave(_clock_seat, QStringLiteral("Timeout"));
    });
}

// The stored reserve is written back only when the turn passes, so for the seat on the clock the
// part used so far is taken off here. With a turn of 20000 ms, 26000 ms gone and 10000 ms stored,
// 6000 are over and 4000 remain. Before the turn's own time is spent, the overrun is negative and
// counts as 0.
qint64 GameRoom::reserve_left(int seat) const
{
    if (seat != _clock_seat)
        return _reserve_ms[seat];
    const qint64 over = Clock::now_ms() - _turn_start_ms - _turn_ms;
    return std::max<qint64>(0, _reserve_ms[seat] - std::max<qint64>(0, over));
}

QJsonObject GameRoom::timing() const
{
    QJsonObject reserve;
    // Whole seconds, rounded down: 4900 ms is sent as 4.
    for (int s = 0; s < _seats.size(); ++s)
        reserve.insert(_seats[s].player_id, int(reserve_left(s) / 1000));
    return QJsonObject{{"TurnStartTime", _turn_start_ms}, {"TurnDurationMs", _turn_ms}, {"ReserveTimeRemaining", reserve}};
}

void GameRoom::schedule_bot()
{
    // Dropped first, so at most one bot step is pending however often this is called.
    Clock::cancel(_bot_call);
    const int seat = _referee->current_seat();
    // Without an offered intent the bot has nothing to send; on a stuck roll the delayed pass
    // moves the game on instead.
    if (_finished || seat < 0 || !by_bot(seat) || _referee->intents().isEmpty())
        return;
    const quint64 generation = _generation;
    _bot_call = Clock::call_later(BOT_THINK_SECONDS, this, [this, generation] { bot_step(generation); });
}

// Plays a single intent. changed() then schedules the next step, so a turn of several moves is
// spread out with a pause before each.
void GameRoom::bot_step(quint64 generation)
{
    if (generation != _generation || _finished)
        return;
    const int seat = _referee->current_seat();
    if (seat < 0 || !by_bot(seat))
        return;
    // A person's seat that was left is played at medium strength. For a real bot the configured
    // number is held within 0 to 2, the values BotLevel has, before the cast.
    const BotLevel level = _left[seat] ? BotLevel::Medium : BotLevel(std::clamp(_seats[seat].bot_difficulty, 0, 2));
    const std::optional<Intent> choice = choose_intent(*_referee, level, _bot_rng);
    if (!choice)
        return;
    if (const QString why = _referee->apply(seat, *choice); !why.isEmpty()) {
        qWarning("GameRoom: a bot's intent was refused: %s", qPrintable(why));
        return;
    }
    changed();
}

// --- the end ------------------------------------------------------------------------------

void GameRoom::leave(int seat, const QString &reason)
{
    // Not a change of the board: a pass that waits on a stuck roll still comes.
    _left[seat] = true;
    // Seats still in the match, in rising order. A bot's seat counts as playing, so whether a
    // person remains is tracked separately.
    QList<int> playing;
    bool person_playing = false;
    for (int s = 0; s < _seats.size(); ++s) {
        if (_left[s])
            continue;
        playing << s;
        person_playing = person_playing || !_seats[s].bot;
    }
    // With two seats any departure ends the match in favour of the other. With four, three remain
    // and play goes on, unless all of them are bots.
    if (playing.size() < 2 || !person_playing) {
        // Nobody is left to play against: the best placed of the rest wins.
        int winner = playing.isEmpty() ? -1 : playing.first();
        // Only a strictly better progress replaces the candidate, so a tie goes to the lowest seat
        // number.
        for (int s : playing)
            if (_referee->progress(s) > _referee->progress(winner))
                winner = s;
        conclude(winner, reason);
        return;
    }
    // The others play on, with a bot in the seat; it has lost (to whichever of the rest
    // wins: its result is the same).
    send(seat, MessageType::GAME_CONCLUSION,
         QJsonObject{{"GameId", _game_id}, {"WinnerId", QString()}, {"Reason", reason},
                     {"PlayerRewards", QJsonObject{{_seats[seat].player_id, conclusion_rewards(seat, playing.first())}}}});
    // Set after the message, and it shuts this seat out of later broadcasts, including the final
    // conclusion, so the player is not told a result twice.
    _told_end[seat] = true;
    // The time limit belonged to the person. Left running, it would fire leave() again for a seat
    // that a bot has taken over.
    if (seat == _clock_seat)
        Clock::cancel(_timeout_call);
    // If it is this seat's turn, nothing else would wake the bot that now plays it.
    schedule_bot();
}

void GameRoom::conclude(int winner, const QString &reason)
{
    // The match is closed before anything is sent: the flag, the raised generation and the
    // cancelled calls together keep a timer from acting on a finished game.
    _finished = true;
    ++_generation;
    Clock::cancel(_timeout_call);
    Clock::cancel(_bot_call);
    Clock::cancel(_pass_call);
    QJsonObject rewards;
    QVector<SeatResult> results;
    for (int s = 0; s < _seats.size(); ++s) {
        // Clients see the rewards of all seats, bots included, but only people are passed on to
        // the sink for payment.
        rewards.insert(_seats[s].player_id, conclusion_rewards(s, winner));
        if (!_seats[s].bot)
            results << result_of(s, winner);
    }
    const QString winner_id = winner >= 0 ? _seats[winner].player_id : QString();
    broadcast(MessageType::GAME_CONCLUSION,
              QJsonObject{{"GameId", _game_id}, {"WinnerId", winner_id}, {"Reason", reason}, {"PlayerRewards", rewards}});
    // Only after the broadcast, which skips seats marked here. Chat and emotes end with this as
    // well, since both test the mark.
    for (int s = 0; s < _seats.size(); ++s)
        _told_end[s] = true;
    _sink->concluded(_game_id, results);
}

SeatResult GameRoom::result_of(int seat, int winner) const
{
    // The one source for the numbers shown to clients, paid through the sink and promised in the
    // restore prompt, so the three agree.
    const Economy::Outcome o = Economy::outcome(_game_type, _seats, seat, winner);
    return SeatResult{_seats[seat].player_id, seat == winner, o.coins, o.gems, o.xp, o.cups};
}

// NewCups is the count the seat brought in plus the change. Levels are not worked out in the room,
// so NewLevel repeats the one held in the seat.
QJsonObject GameRoom::conclusion_rewards(int seat, int winner) const
{
    const SeatResult r = result_of(seat, winner);
    return QJsonObject{{"XPEarned", r.xp},
                       {"CoinsEarned", r.coins},
                       {"GemsEarned", r.gems},
                       {"CupsChange", r.cups},
                       {"NewCups", _seats[seat].league_cups + r.cups},
                       {"LeveledUp", false},
                       {"NewLevel", _seats[seat].level}};
}

// --- coming back ----------------------------------------------------------------------------

void GameRoom::seat_offline(const QString &)
{
    // The clocks run on: a seat that does not come back in time is out of time.
}

void GameRoom::seat_back(const QString &player_id)
{
    const int seat = _referee->seat_of(player_id);
    if (seat < 0)
        return;
    // A player who returns too late still gets an answer, with Success false; the board follows
    // only for a seat that is still in play.
    const bool playing = _started && !_finished && !_left[seat];
    _sink->send(player_id, MessageType::GAME_RESTORE_RESPONSE,
                QJsonObject{{"Success", playing}, {"Action", "joined"}, {"GameId", _game_id}, {"Message", QString()}});
    if (playing)
        _sink->send(player_id, WireRecords::response_type(_game), WireRecords::response(_game, _game_id, state()));
}

QJsonObject GameRoom::restore_prompt_for(const QString &player_id) const
{
    const int seat = _referee->seat_of(player_id);
    if (seat < 0)
        return {};
    // The prompt has room for one opponent: seat 0 is shown seat 1, and any other seat is shown
    // seat 0, also in a game of four. At least two seats are needed, as both are read below.
    const int other = seat == 0 ? 1 : 0;
    // Both results are worked out as if the match ended now, once with this seat as winner and
    // once with the other.
    const SeatResult win = result_of(seat, seat), loss = result_of(seat, other);
    // Counts the turn's own time only; the reserve is not included, so 0 does not mean the seat is
    // out.
    const qint64 left = std::max<qint64>(0, _turn_start_ms + _turn_ms - Clock::now_ms());
    return QJsonObject{{"GameId", _game_id},
                       {"GameType", _game_type},
                       {"OpponentName", _seats[other].display_name},
                       {"OpponentLevel", _seats[other].level},
                       {"OpponentAvatarUrl", _seats[other].avatar_url},
                       {"Player1Id", _seats[0].player_id},
                       {"Player2Id", _seats[1].player_id},
                       {"Player1Score", _referee->score(0)},
                       {"Player2Score", _referee->score(1)},
                       {"WinReward", QJsonObject{{"Coins", win.coins}, {"Cups", win.cups}}},
                       {"LoseReward", QJsonObject{{"Coins", loss.coins}, {"Cups", loss.cups}}},
                       {"CupsAtStake", win.cups},
                       {"MmrAtStake", win.cups},
                       {"TurnTimeRemaining", int(left / 1000)}};
}

// --- gems, chat and emotes -----------------------------------------------------------------

void GameRoom::rethrow(int seat)
{
    const Economy::GemActions &gems = Economy::gem_actions();
    // The referee says whether a rethrow is possible at all, with an empty string for yes; limit
    // and price are applied in gem_action().
    gem_action(seat, _referee->can_rethrow(seat), _referee->rethrows_used(seat), gems.rethrow_limit, gems.rethrow_price,
               QStringLiteral("rethrow"), 0, [this, seat] { _referee->rethrow(seat); });
}

void GameRoom::buy_power(int seat, int power)
{
    gem_action(seat, _referee->can_grant(seat, power), _referee->power_buys_used(seat), Economy::gem_actions().buy_limit,
               Economy::power_price(_referee->power_name(power)), QStringLiteral("buy_power"), power,
               [this, seat, power] { _referee->grant(seat, power); });
}

// Common path of both paid actions. The caller passes the referee's verdict and the effect as a
// callback, so that the effect runs only after every check and the payment have succeeded. An
// empty `code` means accepted.
void GameRoom::gem_action(int seat, const QString &refusal, int used, int limit, int price, const QString &action, int power,
                          const std::function<void()> &deed)
{
    const QString &id = _seats[seat].player_id;
    QString code;
    if (!Economy::gem_actions().enabled)
        code = QStringLiteral("FEATURE_DISABLED");
    else if (!_started || _finished || _left[seat])
        code = QStringLiteral("INVALID_PHASE");
    else if (!refusal.isEmpty())
        code = refusal;
    else if (used >= limit)
        code = QStringLiteral("LIMIT_REACHED");
    // Charged last: a refused action costs nothing.
    else if (!_sink->spend_gems(id, price))
        code = QStringLiteral("INSUFFICIENT_GEMS");
    if (!code.isEmpty()) {
        refuse(id, code, action);
        return;
    }
    // Clients first learn who spent what, then get the new board from changed(), which also calls
    // off a pending pass on a stuck roll and looks at the turn afresh.
    deed();
    broadcast(MessageType::GEM_ACTION_EVENT, QJsonObject{{"GameId", _game_id}, {"PlayerId", id}, {"PlayerName", _seats[seat].display_name},
                                                         {"Action", action}, {"GemsSpent", price}, {"PowerType", power}});
    changed();
}

void GameRoom::chat(int seat, const QJsonObject &data)
{
    const QString text = data.value("Message").toString();
    // Blank messages are dropped without an error, while the text that is relayed keeps its
    // spaces. A seat that was told its result can no longer speak.
    if (text.trimmed().isEmpty() || _told_end[seat])
        return;
    // The room names the sender: a client cannot speak under another seat's name.
    const QJsonObject relayed{{"Message", text}, {"SenderName", _seats[seat].display_name}, {"Timestamp", Clock::now_ms()}};
    // The sender gets no echo of the message.
    for (int s = 0; s < _seats.size(); ++s)
        if (s != seat && !_told_end[s])
            send(s, MessageType::CHAT_MESSAGE, relayed);
}

void GameRoom::emote(int seat, const QJsonObject &data)
{
    const QString &id = _seats[seat].player_id;
    const QString emote_id = data.value("EmoteId").toString();
    const QString target = data.value("TargetPlayerId").toString();
    const auto ack = [&](QJsonObject a) { _sink->send(id, MessageType::EMOTE_ACK, a); };
    // The target must hold a seat here; a bot's seat or the sender's own is accepted too.
    if (emote_id.isEmpty() || _referee->seat_of(target) < 0 || _told_end[seat]) {
        ack({{"Success", false}, {"ErrorCode", "INVALID_TARGET"}});
        return;
    }
    // A monotonic clock, so setting the system time neither shortens nor prolongs the wait.
    const double now = Clock::monotonic_sec();
    if (now < _emote_ready_at[seat]) {
        ack({{"Success", false}, {"ErrorCode", "EMOTE_COOLDOWN"},
             {"CooldownRemainingSeconds", int(std::ceil(_emote_ready_at[seat] - now))}});
        return;
    }
    // Charged only after the target and the wait have been checked, so those refusals cost
    // nothing. The wait starts only once the charge went through, so a player who could not pay
    // may try again at once.
    const RoomSink::EmoteCharge paid = _sink->charge_emote(id, emote_id);
    if (!paid.ok) {
        ack({{"Success", false}, {"ErrorCode", paid.error_code}});
        return;
    }
    _emote_ready_at[seat] = now + Economy::EMOTE_COOLDOWN_SECONDS;
    broadcast(MessageType::EMOTE_EVENT,
              QJsonObject{{"GameId", _game_id}, {"SenderPlayerId", id}, {"TargetPlayerId", target}, {"EmoteId", emote_id}});
    // Success is confirmed only when the sink returned both balances; a negative one means there
    // is nothing to report, and the sender then sees just the broadcast event.
    if (paid.coins >= 0 && paid.gems >= 0)
        ack({{"Success", true}, {"NewCoins", paid.coins}, {"NewGems", paid.gems}});
}

} // namespace local_service
