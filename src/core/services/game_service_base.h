#pragma once

#include "core/services/network_service.h"

#include <QJsonArray>
#include <QStringList>

// What the three game services share: the id of the game in progress, turn changes,
// the conclusion (stamped with the player state's result mark), gem actions and their
// refusals, resignation, the dice rethrow, the power purchase and the state request.
class GameServiceBase : public NetworkService
{
    Q_OBJECT
public:
    static inline const QStringList GEM_ERROR_CODES{
        QStringLiteral("INSUFFICIENT_GEMS"), QStringLiteral("LIMIT_REACHED"),   QStringLiteral("INVALID_PHASE"),
        QStringLiteral("INVENTORY_FULL"),    QStringLiteral("FEATURE_DISABLED"), QStringLiteral("INVALID_POWER"),
        QStringLiteral("GEM_ACTION_FAILED"),
    };

    explicit GameServiceBase(NetworkClient *net, QObject *parent = nullptr);

    QString current_game_id;

    bool is_in_game() const { return !current_game_id.isEmpty(); }
    // Forgets the game locally; sends nothing.
    void leave() { current_game_id.clear(); }
    void adopt_restored_game(const QString &game_id) { current_game_id = game_id; }

    void request_game_state();
    void send_resignation();
    void send_rethrow_dice();
    void send_buy_power(int power_type);

    // Whether a conclusion record belongs to this service's game: one with no id
    // concludes whatever game it holds.
    bool owns_conclusion(const QJsonObject &msg) const;

signals:
    void turn_changed(const QJsonObject &msg);
    void state_restored(const QJsonObject &state);
    void game_concluded(const QJsonObject &msg);
    // Every conclusion record, whichever game it names (for the game manager).
    void conclusion_received(const QJsonObject &msg);
    void gem_action_received(const QJsonObject &msg);
    void gem_action_failed(const QString &code, const QString &message);

protected:
    // The derived service's own messages, subscribed after the shared ones.
    QString own_id() const;
    static qint64 now_ms();
    QJsonObject game_and_player() const;
    // Adopts a named game and emits state_restored; false when the record is malformed.
    bool restore(const QString &game_id, const QJsonObject &state);
    // An update of a game other than the held one is dropped.
    bool names_other_game(const QString &game_id) const;

private:
    void on_turn_change(QJsonObject &msg);
    void on_conclusion(QJsonObject &msg);
    void on_gem_event(QJsonObject &msg);
    void on_error(QJsonObject &msg);
};
