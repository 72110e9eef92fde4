/*
 * Plays the server's side of a ludo game: a client frame that names this game changes desc, partly
 * through the scripted hooks, and is answered with desc rendered afresh. Hooks must therefore
 * leave desc exactly as the client should see it next. Rolls and rethrows draw from the same rolls
 * list, front first. A state request only reads desc and is not counted in states_sent.
 */
#include "support/ludo_table.h"

#include "core/network/message_type.h"

#include <QJsonArray>

LudoTable::LudoTable(GameServerPeer &peer, QObject *parent) : QObject(parent), _peer(peer)
{
    connect(&_peer, &GameServerPeer::frame_received, this, &LudoTable::on_frame);
}

QJsonObject LudoTable::state() const
{
    QJsonObject st = LudoRecords::state(desc);
    for (int n = 1; n <= 4; ++n) {
        const auto it = desc.seats.constFind(n);
        if (it == desc.seats.constEnd())
            continue;
        st.insert(QStringLiteral("Player%1").arg(n),
                  QJsonObject{{"PlayerId", it->id}, {"DisplayName", names.value(n - 1)},
                              {"AvatarUrl", it->id.startsWith(QLatin1String("AI_")) ? QStringLiteral("bot_look") : QString()},
                              {"Level", 3}});
    }
    if (!timing.isEmpty())
        st.insert(QStringLiteral("Timing"), timing);
    return st;
}

void LudoTable::start_session()
{
    QJsonObject msg = LudoRecords::session_start(game_id, state());
    // Merged last, so session_extra can override a standard field of the start frame.
    for (auto it = session_extra.begin(); it != session_extra.end(); ++it)
        msg.insert(it.key(), it.value());
    _peer.push(MessageType::LUDO_SESSION_START, msg);
}

void LudoTable::push_state()
{
    ++_states;
    _peer.push(MessageType::LUDO_STATE_UPDATE, LudoRecords::update(state()));
    // An event is told once.
    desc.event = QJsonValue(QJsonValue::Null);
}

void LudoTable::on_frame(int type)
{
    const auto frames = _peer.frames_of(type);
    if (frames.empty())
        return;
    // The signal carries only the type, so the content is read from the newest recorded frame of
    // that type.
    const QJsonObject data = frames.back().env.data;
    if (data.value("GameId").toString() != game_id)
        return;
    switch (type) {
    case MessageType::GET_GAME_STATE:
        _peer.push(MessageType::LUDO_STATE_RESPONSE, LudoRecords::response(game_id, state()));
        break;
    case MessageType::LUDO_GAME_MOVE:
        answer_move(data.value("Move").toObject());
        break;
    case MessageType::LUDO_POWER_ACTIVATE:
        if (apply_activation)
            apply_activation(desc, data.value("Activation").toObject());
        // next_event is not cleared, so a later activation sends it again unless the test changes
        // it.
        desc.event = next_event;
        push_state();
        break;
    case MessageType::RETHROW_DICE:
        desc.seats[desc.turn].gem_rethrows += 1;
        // With no scripted value left, a rethrow counts the gem use but keeps the dice and moves,
        // whereas a normal roll falls back to 1.
        if (!rolls.isEmpty()) {
            desc.dice = rolls.takeFirst();
            desc.pending = {desc.dice};
            desc.moves = QJsonObject();
            if (offer_for_roll)
                offer_for_roll(desc, desc.dice);
        }
        push_state();
        break;
    case MessageType::BUY_POWER:
        // The buyer's seat, whoever is to play.
        for (auto it = desc.seats.begin(); it != desc.seats.end(); ++it) {
            if (it->id == data.value("PlayerId").toString()) {
                it->gem_buys += 1;
                it->powers.append(data.value("PowerType").toInt());
            }
        }
        push_state();
        break;
    default:
        break;
    }
}

void LudoTable::answer_move(const QJsonObject &move)
{
    // The default of -1 keeps a record without MoveType from passing as a roll, which is type 0.
    if (move.value("MoveType").toInt(-1) == 0) {
        if (desc.needs_roll != 1 || move.value("PlayerColor").toInt() != desc.turn) {
            _peer.push(MessageType::ERROR, QJsonObject{{"ErrorCode", "INVALID_MOVE"}, {"Description", "not your roll"}});
            return;
        }
        desc.needs_roll = 0;
        // With rolls {3, 5} and double_dice set, dice is 3 and pending is [3, 5]. The offer hook
        // is passed only the 3 and must read the second value from pending.
        desc.dice = rolls.isEmpty() ? 1 : rolls.takeFirst();
        desc.pending = {desc.dice};
        if (desc.double_dice)
            desc.pending.append(rolls.isEmpty() ? 1 : rolls.takeFirst());
        desc.moves = QJsonObject();
        if (offer_for_roll)
            offer_for_roll(desc, desc.dice);
        push_state();
        return;
    }
    bool offered = false;
    for (auto it = desc.moves.begin(); it != desc.moves.end() && !offered; ++it)
        for (const QJsonValue &m : it.value().toArray())
            offered = offered || m.toObject() == move;
    if (!offered) {
        _peer.push(MessageType::ERROR, QJsonObject{{"ErrorCode", "INVALID_MOVE"}, {"Description", "not offered"}});
        return;
    }
    // The hook replaces the default entirely: it has to clear moves, use up dice and pass the turn
    // itself.
    if (apply_move) {
        apply_move(desc, move);
    } else {
        const int color = move.value("PlayerColor").toInt();
        desc.seats[color].tracks[move.value("TokenIndex").toInt()] = move.value("ToTrackIndex").toInt();
        desc.moves = QJsonObject();
        desc.pending.clear();
        desc.dice = 0;
        desc.needs_roll = 1;
        // Runs 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1. Seats that have won are not
        // skipped.
        desc.turn = desc.turn % 4 + 1;
    }
    push_state();
}
