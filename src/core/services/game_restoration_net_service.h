#pragma once

#include "core/services/network_service.h"

#include <QHash>

// Rejoining an interrupted game: the server's restore prompt, the player's answer and
// the server's response.
class GameRestorationNetService : public NetworkService
{
    Q_OBJECT
public:
    static inline const QString FALLBACK_FAILURE = QStringLiteral("خطا در پردازش درخواست");

    explicit GameRestorationNetService(NetworkClient *net, QObject *parent = nullptr);

    // Sends even while the socket is down (the client then refuses with a warning).
    void choose_restore(const QString &game_id, bool join_game);

    bool has_prompt() const { return !_prompts.isEmpty(); }
    // The last prompt held, {} when none.
    QJsonObject last_prompt() const { return _last_prompt; }
    QJsonObject prompt_for(const QString &game_id) const { return _prompts.value(game_id); }

signals:
    void restore_prompt_received(const QJsonObject &prompt);
    void restore_failed(const QString &message);
    void resigned();
    void enter_match(const QString &game_id, const QString &game_type);

private:
    void on_prompt(QJsonObject &msg);
    void on_response(QJsonObject &msg);

    // Kept by game id: a response takes the game type of its own game's prompt.
    QHash<QString, QJsonObject> _prompts;
    QJsonObject _last_prompt;
};
