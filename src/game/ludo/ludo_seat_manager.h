#pragma once

#include "match/overlays/player_panel.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

// Which player sits on which of the four seat cards, the local colour, and lookups by
// colour, player id and display name. The local colour always sits bottom left.
class LudoSeatManager
{
public:
    enum PlayerColor { None = 0, Yellow = 1, Blue = 2, Red = 3, Green = 4 };
    // Player slot 1..4 -> colour.
    static inline const QList<int> COLOR_RING{Yellow, Blue, Red, Green};
    // The colours' corners, clockwise from the bottom-left corner of the unturned board.
    static inline const QList<int> SEAT_CORNER_RING{Green, Red, Blue, Yellow};
    static inline const QString EMPTY_SEAT_NAME = QStringLiteral("جای خالی");
    // The seat card's own colour numbers.
    enum CardColor { CardBlue = 0, CardGreen = 1, CardRed = 2, CardYellow = 3 };

    LudoSeatManager(PlayerPanel *tl, PlayerPanel *tr, PlayerPanel *bl, PlayerPanel *br);

    int MyColor = None;
    // Colour -> avatar look, seated colours only.
    QHash<int, QString> avatars;

    void seed_from_session(const QJsonObject &msg);
    void seed_from_state(const QJsonObject &state);
    PlayerPanel *local_panel() const { return _bl; }
    QHash<int, PlayerPanel *> seat_by_color() const;
    PlayerPanel *panel_for(int color) const { return _seat_by_color.value(color); }
    PlayerPanel *get_panel_by_name(const QString &display_name) const;
    QString get_player_id_for(int color) const;
    // The cards in the order bottom left, top left, top right, bottom right.
    QList<PlayerPanel *> cards() const { return {_bl, _tl, _tr, _br}; }
    static int card_color_of(int color);
    static bool is_ai_player_id(const QString &id) { return id.startsWith(QLatin1String("AI_")); }

    struct SeatRecord
    {
        QString PlayerId;
        QString DisplayName;
        QString AvatarConfig;
        int Level = 0;
    };

private:
    void _seed_color_maps(const QList<QPair<QString, QString>> &players);
    void _resolve_my_color();
    void _assign_seats(const QHash<int, SeatRecord> &records);

    QPointer<PlayerPanel> _tl, _tr, _bl, _br;
    QHash<int, QPointer<PlayerPanel>> _seat_by_color;
    QHash<QString, int> _player_id_to_color;
    QHash<QString, int> _name_to_color;
};

// Lights the card whose turn it is and runs its turn and reserve clocks from the state's
// Timing, restarting them only when the turn passes to another colour.
class LudoTurnTimerBinding
{
public:
    static constexpr double TURN_SECONDS = 30.0;
    explicit LudoTurnTimerBinding(LudoSeatManager *seats) : _seats(seats) {}

    void reset_for_new_match() { _last_turn_color = LudoSeatManager::None; }
    void apply_from_state(const QJsonObject &state);
    int last_turn_color() const { return _last_turn_color; }

private:
    LudoSeatManager *_seats;
    int _last_turn_color = LudoSeatManager::None;
};
