#pragma once

#include "core/services/network_service.h"

#include <QJsonArray>
#include <QSet>

// The rooms in which two players meet before a match, and the one place where the
// server's three session starts become one session-start record for the rest of the
// client (after the match's bead skins and league record are seeded).
class LobbyNetService : public NetworkService
{
    Q_OBJECT
public:
    explicit LobbyNetService(NetworkClient *net, const QString &display_name = {}, QObject *parent = nullptr);

    QJsonObject current_lobby;
    QString current_game_type;
    QString current_lobby_type;
    qint64 current_stake_amount = -1;
    QString current_selector_mode = QStringLiteral("online");

    void create_lobby(const QString &lobby_type, const QString &source_id, int wager_amount, const QString &game_type);
    void join_lobby(const QString &lobby_id);
    void leave_lobby(const QString &reason = QStringLiteral("user_left"));
    void set_ready(bool ready);
    void force_start_game();

    bool is_in_lobby() const;
    bool is_host() const;
    bool is_ready() const;
    QJsonObject get_other_player() const;
    QJsonObject get_self_player() const;

    void set_display_name(const QString &name) { _display_name = name; }
    void set_expected_game_type(const QString &v) { current_game_type = v; }
    void set_expected_lobby_type(const QString &v) { current_lobby_type = v; }
    void set_expected_stake(qint64 v) { current_stake_amount = v; }
    void set_expected_selector_mode(const QString &v) { current_selector_mode = v; }

    // The session-start records of the ludo and snakes-and-ladders messages.
    static QJsonObject ludo_record(const QJsonObject &msg);
    // {} when "State" is not an object.
    static QJsonObject snl_record(const QJsonObject &msg);

signals:
    void lobby_state_updated(const QJsonObject &msg);
    void player_ready_changed(const QJsonObject &msg);
    void all_players_ready(const QJsonObject &msg);
    void lobby_destroyed(const QJsonObject &msg);
    void game_session_started(const QJsonObject &msg);
    void lobby_error(const QString &reason);

protected:
    void _on_disposed() override;

private:
    bool socket_ready();
    // The name given to this service, else the signed-in player's.
    QString display_name() const;
    void forget_lobby();
    QString local_id() const;
    QJsonObject player_row(bool self) const;
    static void seed_bead_skins(const QString &game_type, const QString &p1_skin, const QString &p2_skin);
    static void copy_league_fields(const QJsonObject &msg, QJsonObject &record);

    void on_state_update(QJsonObject &msg);
    void on_ready_update(QJsonObject &msg);
    void on_all_ready(QJsonObject &msg);
    void on_destroyed(QJsonObject &msg);
    void on_backgammon_start(QJsonObject &msg);
    void on_ludo_start(QJsonObject &msg);
    void on_snl_start(QJsonObject &msg);
    void on_error(QJsonObject &msg);
    void on_state_changed(int old_state, int new_state);

    QString _display_name;
    // Lobbies left or destroyed: a late update of one does not put the player back.
    QSet<QString> _closed_lobbies;
    QMetaObject::Connection _state_connection;
};
