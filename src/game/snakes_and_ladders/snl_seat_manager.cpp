/*
 * Turns a session message or a stored state into four seats, indexed by colour 0 to 3, and puts
 * them on the four cards. Both seeds fill a SeatInfo array, then run map_ids and assign in that
 * order, since assign turns the ring by the local colour that map_ids finds. The lookups answer
 * from the maps these two rebuild, so they follow the latest seed.
 */
#include "game/snakes_and_ladders/snl_seat_manager.h"

#include "core/json_read.h"
#include "game/snakes_and_ladders/snl_state.h"
#include "match/overlays/player_panel.h"
#include "singletons/game_manager.h"

#include <QJsonArray>

namespace {
QString str(const QJsonObject &o, const QString &key)
{
    return JsonRead::text(o, key);
}
int whole(const QJsonObject &o, const QString &key)
{
    return JsonRead::whole(o, key);
}
} // namespace

SnlSeatManager::SnlSeatManager(PlayerPanel *tl, PlayerPanel *tr, PlayerPanel *bl, PlayerPanel *br)
    : _panel_tl(tl), _panel_tr(tr), _panel_bl(bl), _panel_br(br)
{
}

int SnlSeatManager::panel_color_for(int c)
{
    switch (c) {
    case 1: return _PC_YELLOW;
    case 2: return _PC_RED;
    case 3: return _PC_GREEN;
    default: return _PC_BLUE;
    }
}

QString SnlSeatManager::my_id() const
{
    // A set local_account_id wins over the game manager's account. With neither, the id is empty
    // and map_ids treats the local player as not seated.
    if (!local_account_id.isEmpty())
        return local_account_id;
    GameManager *gm = GameManager::Instance();
    return gm ? gm->MyAccountId : QString();
}

// Empty ids and names are left out, so an empty seat can't be looked up. If two seats share a
// name, the higher colour replaces the lower in the name map. The local colour is -1 when our id
// holds no seat.
void SnlSeatManager::map_ids(const SeatInfo infos[4])
{
    _player_id_to_color.clear();
    _name_to_color.clear();
    for (int c = 0; c < 4; ++c) {
        if (!infos[c].PlayerId.isEmpty())
            _player_id_to_color.insert(infos[c].PlayerId, c);
        if (!infos[c].DisplayName.isEmpty())
            _name_to_color.insert(infos[c].DisplayName, c);
    }
    const QString me = my_id();
    _my_color_index = !me.isEmpty() && _player_id_to_color.contains(me) ? _player_id_to_color.value(me) : -1;
}

void SnlSeatManager::seed_from_session(const QJsonObject &msg)
{
    SeatInfo infos[4];
    const QJsonObject state = msg.value(QStringLiteral("State")).toObject();
    for (int c = 0; c < 4; ++c) {
        const QString n = QString::number(c + 1);
        infos[c].PlayerId = str(msg, QStringLiteral("Player%1Id").arg(n));
        infos[c].DisplayName = str(msg, QStringLiteral("Player%1Name").arg(n));
        // The message itself gives avatar and level for the first two players only; for the other
        // two the avatar comes from their record in State, and the level keeps its SeatInfo
        // default.
        if (c < 2) {
            infos[c].AvatarConfig = str(msg, QStringLiteral("Player%1AvatarConfig").arg(n));
            infos[c].Level = whole(msg, QStringLiteral("Player%1Level").arg(n));
        } else {
            infos[c].AvatarConfig = str(state.value(QStringLiteral("Player%1").arg(n)).toObject(), QStringLiteral("AvatarUrl"));
        }
    }
    map_ids(infos);
    assign(infos);
}

void SnlSeatManager::seed_from_state(const QJsonObject &state)
{
    const QJsonObject bs = SnlState::board_state(state);
    const QJsonArray players = SnlState::players(bs);
    SeatInfo infos[4];
    for (int c = 0; c < 4; ++c) {
        bool inert = false;
        for (int i = 0; i < players.size(); ++i) {
            const QJsonObject e = players.at(i).toObject();
            if (SnlState::color_index(e, i) != c)
                continue;
            const QJsonValue id = e.value(QStringLiteral("PlayerId"));
            // Only an id that is present and an empty string marks the seat as unused; a missing
            // id does not. So an entry for colour 2 with an empty PlayerId leaves that seat empty
            // even if the Player3 record is filled.
            inert = id.isString() && id.toString().isEmpty();
            break;
        }
        if (inert)
            continue;
        const QJsonObject rec = state.value(QStringLiteral("Player%1").arg(c + 1)).toObject();
        infos[c].PlayerId = str(rec, QStringLiteral("PlayerId"));
        infos[c].DisplayName = str(rec, QStringLiteral("DisplayName"));
        infos[c].AvatarConfig = str(rec, QStringLiteral("AvatarUrl"));
        infos[c].Level = whole(rec, QStringLiteral("Level"));
    }
    map_ids(infos);
    assign(infos);
}

PlayerPanel *SnlSeatManager::panel_at_ring_step(int step) const
{
    switch (step) {
    case 0: return _panel_bl;
    case 1: return _panel_tl;
    case 2: return _panel_tr;
    case 3: return _panel_br;
    default: return nullptr;
    }
}

void SnlSeatManager::assign(const SeatInfo infos[4])
{
    _seat_by_color.clear();
    // The ring is turned so that our colour takes step 0, the bottom left card, and the rest
    // follow clockwise. If our colour is -1, the ring keeps its own order.
    int start = 0;
    for (int i = 0; i < 4; ++i)
        if (ColorRing[i] == _my_color_index)
            start = i;
    QList<int> order;
    for (int s = 0; s < 4; ++s)
        order.append(ColorRing[(start + s) % 4]);
    QList<int> seated;
    for (int c : order)
        if (!infos[c].PlayerId.isEmpty())
            seated.append(c);
    // Moving the second seated colour to the end puts it at step 3, the bottom right card. With
    // order a, b, c, d and only a and c seated, the result is a, b, d, c. The list keeps its four
    // entries, which the loop below relies on.
    if (seated.size() == 2 && _panel_br && !_panel_br->shows_empty_seat()) {
        // Two players on cards that hide empty seats: the opponent sits beside us.
        order.removeOne(seated.at(1));
        order.append(seated.at(1));
    }
    for (int s = 0; s < 4; ++s) {
        PlayerPanel *p = panel_at_ring_step(s);
        if (!p)
            continue;
        const int c = order.at(s);
        const SeatInfo &info = infos[c];
        if (!info.PlayerId.isEmpty()) {
            p->set_player(info.PlayerId, info.DisplayName, info.AvatarConfig, info.Level);
            p->set_color(panel_color_for(c));
            p->set_active(false);
            p->set_empty_seat(false);
            p->set_dimmed(false);
            p->setVisible(true);
            _seat_by_color.insert(c, p);
        } else {
            // An empty seat still gets its ring colour but no entry in _seat_by_color, so
            // panel_for returns null for it.
            p->set_player(QString(), EMPTY_SEAT_NAME, QString(), 0);
            p->set_color(panel_color_for(c));
            p->set_active(false);
            p->set_empty_seat(true);
            p->setVisible(p->shows_empty_seat());
        }
    }
}

PlayerPanel *SnlSeatManager::panel_for(int color_index) const { return _seat_by_color.value(color_index).data(); }

std::optional<int> SnlSeatManager::try_get_color_for_player_id(const QString &player_id) const
{
    if (player_id.isEmpty() || !_player_id_to_color.contains(player_id))
        return std::nullopt;
    return _player_id_to_color.value(player_id);
}

// The flag is true exactly when the pointer is set: a known name whose seat has no card gives
// false too.
std::pair<bool, PlayerPanel *> SnlSeatManager::try_get_panel_by_name(const QString &name) const
{
    if (name.isEmpty() || !_name_to_color.contains(name))
        return {false, nullptr};
    PlayerPanel *p = _seat_by_color.value(_name_to_color.value(name)).data();
    return {p != nullptr, p};
}

// An empty or unknown id matches no seat, which switches every seated card to inactive.
void SnlSeatManager::apply_turn_active(const QString &id)
{
    const std::optional<int> c = try_get_color_for_player_id(id);
    for (auto it = _seat_by_color.cbegin(); it != _seat_by_color.cend(); ++it)
        if (it.value())
            it.value()->set_active(c && *c == it.key());
}

QMap<int, PlayerPanel *> SnlSeatManager::seat_by_color() const
{
    QMap<int, PlayerPanel *> out;
    for (auto it = _seat_by_color.cbegin(); it != _seat_by_color.cend(); ++it)
        if (it.value())
            out.insert(it.key(), it.value());
    return out;
}
