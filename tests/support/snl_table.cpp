/*
 * Plays the server's side of a snakes-and-ladders game by script: client frames reach on_frame,
 * which picks an answer method that edits the JSON in state and normally pushes all of it back. A
 * turn takes two steps: the roll stores its dice in PendingDiceValues, then the commit adds them
 * up, moves the piece and passes the turn. JSON values are read out as copies, so a change counts
 * only once written back through set_board_state or set_player, and a board copy taken before
 * set_player is stale after it.
 */
#include "support/snl_table.h"

#include "core/clock.h"
#include "core/network/message_type.h"

// Only a reference to the peer is kept, so the peer must outlive the table.
SnlTable::SnlTable(GameServerPeer &peer, QObject *parent) : QObject(parent), _peer(peer)
{
    connect(&_peer, &GameServerPeer::frame_received, this, &SnlTable::on_frame);
}

// From is the cell that triggers the jump and To is where the piece ends, for snakes and ladders
// alike: landing on 1 climbs to 21, landing on 99 slides to 41.
QJsonObject SnlTable::board()
{
    const auto span = [](int from, int to) { return QJsonObject{{"From", from}, {"To", to}}; };
    return QJsonObject{{"Snakes", QJsonArray{span(99, 41), span(47, 26), span(62, 18), span(89, 53)}},
                       {"Ladders", QJsonArray{span(1, 21), span(8, 30), span(36, 44), span(71, 92)}}};
}

// make_state() always uses the small board; to play on this one, a test puts it under "Board" in
// the board state.
QJsonObject SnlTable::classic_board()
{
    const auto span = [](int from, int to) { return QJsonObject{{"From", from}, {"To", to}}; };
    return QJsonObject{
        {"Snakes", QJsonArray{span(99, 41), span(70, 11), span(47, 26), span(62, 19), span(89, 53), span(95, 75),
                              span(56, 37), span(34, 7)}},
        {"Ladders", QJsonArray{span(1, 21), span(4, 14), span(9, 31), span(28, 84), span(36, 44), span(51, 67),
                               span(71, 91), span(80, 96)}}};
}

// The order of ids is the turn order, while the colour picks the PlayerN key. With ids {a, b} and
// colors {2, 0}, a becomes Player3 and b Player1, yet a is still first in Players. An id without a
// colour uses its own index for the key and gets no ColorIndex. Two ids with the same colour would
// overwrite each other's PlayerN entry.
QJsonObject SnlTable::make_state(const QStringList &ids, const QList<int> &colors, int turn)
{
    QJsonArray players;
    QJsonObject top;
    for (int i = 0; i < ids.size(); ++i) {
        QJsonObject e{{"PlayerId", ids[i]}, {"Position", 0}, {"PowerInventory", QJsonArray()}};
        if (i < colors.size())
            e.insert("ColorIndex", colors[i]);
        players.append(e);
        top.insert(QStringLiteral("Player%1").arg(colors.value(i, i) + 1),
                   QJsonObject{{"PlayerId", ids[i]}, {"DisplayName", ids[i]}, {"Level", 3}});
    }
    top.insert("Timing", QJsonObject{{"TurnDurationMs", 20000}, {"TurnStartTime", 0}});
    top.insert("BoardState", QJsonObject{{"Board", board()},
                                         {"Players", players},
                                         {"CurrentTurnIndex", turn},
                                         {"NeedsRoll", true},
                                         {"AwaitingCommit", false},
                                         {"PendingDiceValues", QJsonArray()},
                                         {"PowerCells", QJsonArray{QJsonObject{{"Cell", 14}}}}});
    return top;
}

// Changes only the kept state; the client sees it with the next push.
void SnlTable::set_board_state(const QJsonObject &bs)
{
    state.insert("BoardState", bs);
}

// An index out of range gives an empty object.
QJsonObject SnlTable::player(int i) const
{
    return board_state().value("Players").toArray().at(i).toObject();
}

// Replaces the whole entry, so pass one read from player(i) with the changes made to it. The index
// must already exist in Players.
void SnlTable::set_player(int i, const QJsonObject &entry)
{
    QJsonObject bs = board_state();
    QJsonArray players = bs.value("Players").toArray();
    players[i] = entry;
    bs.insert("Players", players);
    set_board_state(bs);
}

void SnlTable::start_session()
{
    // The extra fields go in first, so GameId, the player ids and State win over any of the same
    // name.
    QJsonObject msg = session_extra;
    msg.insert("GameId", game_id);
    for (int k = 1; k <= 4; ++k) {
        const QJsonValue p = state.value(QStringLiteral("Player%1").arg(k));
        // A seat missing from the state gives an empty id string, so all four PlayerNId keys are
        // sent even for two players.
        msg.insert(QStringLiteral("Player%1Id").arg(k), p.toObject().value("PlayerId").toString());
    }
    msg.insert("State", state);
    _peer.push(MessageType::SNL_SESSION_START, msg);
}

void SnlTable::push_update()
{
    _peer.push(MessageType::SNL_STATE_UPDATE, QJsonObject{{"GameId", game_id}, {"State", state}});
}

void SnlTable::push_response()
{
    _peer.push(MessageType::SNL_STATE_RESPONSE, QJsonObject{{"GameId", game_id}, {"State", state}});
}

void SnlTable::on_frame(int type)
{
    // The signal brings only the type, so the contents come from the newest kept frame of that
    // type.
    const auto frames = _peer.frames_of(type);
    if (frames.empty())
        return;
    const QJsonObject data = frames.back().env.data;
    switch (type) {
    case MessageType::GET_GAME_STATE:
        if (!hold_state_request)
            push_response();
        // Cleared after each request, so one hold covers one request and the next is answered at
        // once.
        hold_state_request = false;
        break;
    case MessageType::SNL_GAME_MOVE: answer_roll(); break;
    case MessageType::SNL_GAME_COMMIT_MOVE: answer_commit(); break;
    case MessageType::SNL_POWER_DRAFT_CHOOSE: answer_draft(int(data.value("ChosenPower").toDouble())); break;
    case MessageType::SNL_POWER_ACTIVATE: answer_power(data.value("Activation").toObject()); break;
    case MessageType::BUY_POWER: answer_buy(data.value("PowerType").toInt()); break;
    default: break;
    }
}

void SnlTable::answer_roll()
{
    // Checked before the draft: with both flags set, the first roll goes unanswered and the next
    // one brings the draft.
    if (hold_next_roll) {
        hold_next_roll = false;
        return;
    }
    QJsonObject bs = board_state();
    // NeedsRoll stays as it was and no dice are stored, so the same player still has to roll after
    // choosing.
    if (draft_next_roll) {
        draft_next_roll = false;
        const int turn = bs.value("CurrentTurnIndex").toInt();
        bs.insert("PendingDraftPlayerId", player(turn).value("PlayerId"));
        bs.insert("PendingDraftChoices", draft_choices);
        set_board_state(bs);
        push_update();
        return;
    }
    bs.insert("NeedsRoll", false);
    bs.insert("AwaitingCommit", true);
    // next_roll is not used up: the same dice come again on each roll until something sets it
    // anew. Dice {3, 5} give a LastDiceValue of 8.
    bs.insert("PendingDiceValues", next_roll);
    int sum = 0;
    for (const QJsonValue &v : next_roll)
        sum += v.toInt();
    bs.insert("LastDiceValue", sum);
    set_board_state(bs);
    push_update();
}

// Moves the current player by the dice stored in the board state, not by next_roll, which is why
// play_opponent_turn can supply its own value.
void SnlTable::answer_commit()
{
    QJsonObject bs = board_state();
    const int turn = bs.value("CurrentTurnIndex").toInt();
    QJsonObject e = player(turn);
    const int from = e.value("Position").toInt();
    int sum = 0;
    for (const QJsonValue &v : bs.value("PendingDiceValues").toArray())
        sum += v.toInt();
    const int landed = from + sum;
    // The goal needs an exact roll: from 98 a 4 would reach 102, so the piece stays on 98, with
    // LandedPosition 98 and NoMove true.
    const bool overshoot = landed > 100;
    int final_pos = overshoot ? from : landed;
    bool snake = false, ladder = false;
    QJsonValue power_event = bs.value("LastPowerEvent");
    for (const QJsonValue &s : bs.value("Board").toObject().value("Snakes").toArray())
        if (s.toObject().value("From").toInt() == landed) {
            if (e.value("HasShield").toBool()) {
                // The shield takes the bite and is used up.
                e.insert("HasShield", false);
                power_event = QJsonObject{{"Power", 5}, {"Outcome", 7}, {"VictimPlayerId", e.value("PlayerId")},
                                          {"AttackerPlayerId", ""}};
                // Skips the slide, so the piece stays on the snake's head and HitSnake remains
                // false.
                continue;
            }
            final_pos = s.toObject().value("To").toInt();
            snake = true;
        }
    // Matches on the landed cell, not on final_pos, so jumps don't chain: a slide that ended at a
    // ladder's foot would not climb it.
    for (const QJsonValue &l : bs.value("Board").toObject().value("Ladders").toArray())
        if (l.toObject().value("From").toInt() == landed) {
            final_pos = l.toObject().value("To").toInt();
            ladder = true;
        }
    e.insert("Position", final_pos);
    // Only marks the winner; the turn still passes below unless end_after_next_move is set.
    if (final_pos == 100)
        e.insert("HasWon", true);
    QJsonArray cells = bs.value("PowerCells").toArray();
    // Looks at the cell where the piece ends up after any snake or ladder. With the cell at 14, a
    // 4 rolled from 10 takes pickup_power and removes the cell, so it gives its power once.
    for (int c = 0; pickup_power > 0 && c < cells.size(); ++c)
        if (cells[c].toObject().value("Cell").toInt() == final_pos) {
            cells.removeAt(c);
            QJsonArray inv = e.value("PowerInventory").toArray();
            inv.append(QJsonObject{{"PowerType", pickup_power}});
            e.insert("PowerInventory", inv);
            e.insert("TurnsSincePower", 0);
            break;
        }
    set_player(turn, e);
    // Read again because set_player has changed the state; writing back the earlier copy would
    // undo the move.
    bs = board_state();
    bs.insert("PowerCells", cells);
    bs.insert("LastPowerEvent", power_event);
    bs.insert("LastMove", QJsonObject{{"PlayerId", e.value("PlayerId")},
                                      {"FromPosition", from},
                                      {"LandedPosition", overshoot ? from : landed},
                                      {"FinalPosition", final_pos},
                                      {"HitSnake", snake},
                                      {"HitLadder", ladder},
                                      {"NoMove", overshoot},
                                      {"DiceValue", sum}});
    if (end_after_next_move) {
        // The game ends on this move: nobody's roll is due any more.
        end_after_next_move = false;
        bs.insert("IsGameOver", true);
        bs.insert("NeedsRoll", false);
        bs.insert("AwaitingCommit", false);
        bs.insert("PendingDiceValues", QJsonArray());
        set_board_state(bs);
        push_update();
        return;
    }
    set_board_state(bs);
    pass_turn();
    push_update();
}

void SnlTable::pass_turn()
{
    QJsonObject bs = board_state();
    const int n = bs.value("Players").toArray().size();
    // Wraps round after the last player: with two players, index 1 goes to 0. The check for n
    // avoids a remainder by zero when there are no players.
    bs.insert("CurrentTurnIndex", n > 0 ? (bs.value("CurrentTurnIndex").toInt() + 1) % n : 0);
    bs.insert("NeedsRoll", true);
    bs.insert("AwaitingCommit", false);
    bs.insert("PendingDiceValues", QJsonArray());
    bs.insert("DoubleDiceActive", false);
    set_board_state(bs);
    if (stamp_turns) {
        QJsonObject timing = state.value("Timing").toObject();
        timing.insert("TurnStartTime", double(Clock::now_ms()));
        state.insert("Timing", timing);
    }
}

// Takes the buyer from the frame itself, since on_frame passes only the power. An unknown buyer
// changes nothing, but the state is still pushed.
void SnlTable::answer_buy(int power)
{
    const QString buyer = _peer.frames_of(MessageType::BUY_POWER).back().env.data.value("PlayerId").toString();
    const QJsonArray players = board_state().value("Players").toArray();
    for (int i = 0; i < players.size(); ++i) {
        QJsonObject e = players[i].toObject();
        if (e.value("PlayerId").toString() != buyer)
            continue;
        QJsonArray inv = e.value("PowerInventory").toArray();
        inv.append(QJsonObject{{"PowerType", power}});
        e.insert("PowerInventory", inv);
        // A missing count reads as 0, so the first purchase writes 1.
        e.insert("GemPowerBuysUsed", e.value("GemPowerBuysUsed").toInt() + 1);
        set_player(i, e);
    }
    push_update();
}

void SnlTable::answer_draft(int chosen)
{
    QJsonObject bs = board_state();
    const QString chooser = bs.value("PendingDraftPlayerId").toString();
    bs.remove("PendingDraftPlayerId");
    bs.insert("PendingDraftChoices", QJsonArray());
    // Stored before the loop because set_player starts from the kept state; the cleared draft
    // would otherwise be lost from the push.
    set_board_state(bs);
    const QJsonArray players = bs.value("Players").toArray();
    for (int i = 0; i < players.size(); ++i) {
        QJsonObject e = players[i].toObject();
        if (e.value("PlayerId").toString() != chooser)
            continue;
        QJsonArray inv = e.value("PowerInventory").toArray();
        inv.append(QJsonObject{{"PowerType", chosen}});
        e.insert("PowerInventory", inv);
        set_player(i, e);
    }
    push_update();
}

// The test decides the result through next_outcome; no rule is checked here, not even whether the
// attacker owns the power.
void SnlTable::answer_power(const QJsonObject &activation)
{
    QJsonObject bs = board_state();
    const int power = activation.value("PowerType").toInt();
    const QString attacker = activation.value("ActivatingPlayerId").toString();
    // A shield that blocks an attack is used up.
    const QJsonArray all = bs.value("Players").toArray();
    for (int i = 0; next_outcome == 1 && i < all.size(); ++i)
        if (all[i].toObject().value("PlayerId").toString() == activation.value("TargetPlayerId").toString()) {
            QJsonObject e = all[i].toObject();
            e.insert("HasShield", false);
            set_player(i, e);
            // Picks up the spent shield, which the later set_board_state(bs) would otherwise
            // restore.
            bs = board_state();
        }
    // Double dice take effect only when the power is applied. The next roll then shows 3 and 5,
    // and its commit moves the piece 8 cells.
    if (power == 4 && next_outcome == 0) {
        bs.insert("DoubleDiceActive", true);
        next_roll = QJsonArray{3, 5};
    }
    bs.insert("LastPowerEvent", QJsonObject{{"Power", power},
                                            {"Outcome", next_outcome},
                                            {"VictimPlayerId", activation.value("TargetPlayerId").toString()},
                                            {"AttackerPlayerId", attacker}});
    set_board_state(bs);
    // The power leaves the attacker's bag; an applied Freeze freezes its target.
    const QString target = activation.value("TargetPlayerId").toString();
    const QJsonArray players = bs.value("Players").toArray();
    for (int i = 0; i < players.size(); ++i) {
        QJsonObject e = players[i].toObject();
        if (power == 3 && next_outcome == 0 && !target.isEmpty() && e.value("PlayerId").toString() == target) {
            e.insert("IsFrozen", true);
            set_player(i, e);
        }
        if (e.value("PlayerId").toString() != attacker)
            continue;
        QJsonArray inv = e.value("PowerInventory").toArray();
        // Removes just the first match, so a second copy of the same power stays in the bag.
        for (int s = 0; s < inv.size(); ++s)
            if (inv[s].toObject().value("PowerType").toInt() == power) {
                inv.removeAt(s);
                break;
            }
        e.insert("PowerInventory", inv);
        set_player(i, e);
    }
    // A scripted outcome holds for one activation; the next is applied again unless the test sets
    // another.
    next_outcome = 0;
    push_update();
}

// Works on whoever CurrentTurnIndex names, so the turn must already be the opponent's. It calls
// answer_commit directly and waits for no client frame, and the hold and draft flags for rolls
// don't affect it. With value 1 from position 0, the first push shows the die and the second the
// piece on 21.
void SnlTable::play_opponent_turn(int value)
{
    QJsonObject bs = board_state();
    bs.insert("NeedsRoll", false);
    bs.insert("AwaitingCommit", true);
    bs.insert("PendingDiceValues", QJsonArray{value});
    set_board_state(bs);
    push_update();
    QJsonArray saved = next_roll;
    answer_commit();
    next_roll = saved;
}
