#pragma once

#include "game/snakes_and_ladders/snl_board_seam.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>
#include <utility>

class PlayerPanel;

// Which corner panel shows which colour: the local player bottom-left, the others
// clockwise; and the lookups of colour, player id, name and panel.
class SnlSeatManager : public SnlSeatLookup
{
public:
    static constexpr int _PC_BLUE = 0;
    static constexpr int _PC_GREEN = 1;
    static constexpr int _PC_RED = 2;
    static constexpr int _PC_YELLOW = 3;
    static constexpr int ColorRing[4] = {0, 1, 2, 3};
    static inline const QString EMPTY_SEAT_NAME = QStringLiteral("جای خالی");

    struct SeatInfo
    {
        QString PlayerId;
        QString DisplayName;
        QString AvatarConfig;
        int Level = 0;
    };

    SnlSeatManager(PlayerPanel *top_left, PlayerPanel *top_right, PlayerPanel *bottom_left, PlayerPanel *bottom_right);

    void seed_from_session(const QJsonObject &msg);
    void seed_from_state(const QJsonObject &state);
    PlayerPanel *panel_for(int color_index) const override;
    std::optional<int> try_get_color_for_player_id(const QString &player_id) const override;
    std::pair<bool, PlayerPanel *> try_get_panel_by_name(const QString &display_name) const;
    void apply_turn_active(const QString &current_turn_player_id);
    QMap<int, PlayerPanel *> seat_by_color() const override;
    int my_color_index() const override { return _my_color_index; }
    PlayerPanel *local_panel() const { return _panel_bl; }

    static int panel_color_for(int color_index);
    // Whom the ring puts on each corner, for the look and the tests.
    PlayerPanel *panel_at_ring_step(int step) const;

    // Who is "me": the game manager's account unless a test says otherwise.
    QString local_account_id;

private:
    void map_ids(const SeatInfo infos[4]);
    void assign(const SeatInfo infos[4]);
    QString my_id() const;

    QPointer<PlayerPanel> _panel_tl, _panel_tr, _panel_bl, _panel_br;
    QMap<int, QPointer<PlayerPanel>> _seat_by_color;
    QHash<QString, int> _player_id_to_color;
    QHash<QString, int> _name_to_color;
    int _my_color_index = -1;
};
