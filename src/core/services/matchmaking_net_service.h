#pragma once

#include "core/services/network_service.h"

#include <functional>

// The server's queue for one game, against people or a bot. A ticket the server had
// not yet confirmed is sent again once the socket is authenticated after a reconnect.
class MatchmakingNetService : public NetworkService
{
    Q_OBJECT
public:
    // {"GameId", "GameType"}
    struct MatchFoundTicket
    {
        static QJsonObject make(const QJsonObject &msg);
    };

    explicit MatchmakingNetService(NetworkClient *net, QObject *parent = nullptr);

    bool is_matchmaking = false;
    bool ticket_confirmed = false;

    // Each called, when set, right after its signal with the same argument.
    std::function<void(const QJsonObject &ticket)> on_match_found;
    std::function<void(const QString &reason)> on_matchmaking_failed;
    std::function<void(const QString &status)> on_status_changed;

    QJsonObject start_matchmaking(const QString &game_type, const QJsonObject &_attributes = {});
    QJsonObject start_vs_bot(const QString &game_type, const QString &difficulty = QStringLiteral("medium"));
    QJsonObject cancel();
    QJsonObject cancel_all(const QString &_queue_name = {});

    QString ticket_game_type() const { return _game_type; }
    bool ticket_vs_bot() const { return _vs_bot; }
    QString ticket_bot_difficulty() const { return _difficulty; }

signals:
    void match_found(const QJsonObject &ticket);
    void matchmaking_failed(const QString &reason);
    void status_changed(const QString &status);

protected:
    void _on_disposed() override;

private:
    bool send_ticket(const QString &game_type, bool vs_bot, const QString &difficulty);
    void end_search();
    void fail(const QString &reason);
    void set_status(const QString &status);

    void on_match_found_msg(QJsonObject &msg);
    void on_status(QJsonObject &msg);
    void on_error(QJsonObject &msg);
    void on_state_changed(int old_state, int new_state);
    void on_authenticated();

    QString _game_type;
    bool _vs_bot = false;
    // Cancels sent whose "Cancelled" has not come back: that answer must not end a search
    // begun after the cancel.
    int _cancels_unanswered = 0;
    QString _difficulty;
    QMetaObject::Connection _state_connection;
    QMetaObject::Connection _auth_connection;
};
