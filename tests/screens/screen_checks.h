#pragma once

// What the screen tests read off the app's window beside the one screen fixture: the
// toasts as they come (each counted once, however long it stays), the sounds the audio
// service played, and the texts of named parts.

#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_state.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/dialogs/toast_stack.h"
#include "shared/ui/ui_button.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "server/support/ws_client.h"
#include "support/recording_backend.h"
#include "support/screen_fixture.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

// Every toast shown from now on, once each, in order: looked at every frame.
class ToastWatch : public QObject
{
public:
    // Toasts already up when it starts do not count.
    ToastWatch()
    {
        if (DialogManager *dm = DialogManager::Instance(); dm && dm->toast_stack())
            for (QQuickItem *t : dm->toast_stack()->toasts())
                _seen.insert(t);
        FrameTicker::Instance()->add(this, [this](double) { look(); });
    }
    void look()
    {
        DialogManager *dm = DialogManager::Instance();
        if (!dm || !dm->toast_stack())
            return;
        for (QQuickItem *t : dm->toast_stack()->toasts()) {
            if (_seen.contains(t))
                continue;
            _seen.insert(t);
            if (QQuickItem *label = UiParts::find_item(t, QStringLiteral("ToastLabel")))
                texts << label->property("text").toString();
        }
    }
    int count(const QString &text)
    {
        look();
        return int(texts.count(text));
    }
    void clear()
    {
        look();
        texts.clear();
    }
    QStringList texts;

private:
    QSet<QQuickItem *> _seen;
};

// The audio service on a recorder, made the app's before the fixture starts (the app
// then keeps it rather than start its mixer).
class RecordedAudio : public AudioManager
{
public:
    explicit RecordedAudio(RecordingBackend *recorder = new RecordingBackend())
        : AudioManager(std::unique_ptr<SoundBackend>(recorder), AudioBuses::Instance()), backend(recorder)
    {
        start();
        become_instance();
    }
    // Plays of a sound event since the last clear.
    int plays_of(const QString &event) const
    {
        const QStringList files = registry().events().files.value(event);
        int n = 0;
        for (const PlayRecord &r : backend->plays())
            if (files.contains(r.path))
                ++n;
        return n;
    }
    void clear() { backend->log.clear(); }
    RecordingBackend *backend;
};

namespace ScreenChecks {

// A guest signed in through the fixture, its socket authenticated and its data in; the
// account id, "" when the service refused.
inline QString sign_in_guest(ScreenFixture &fx)
{
    if (fx.sign_in_as_guest().isEmpty())
        return {};
    fx.until([&] { return fx.gm->Network->is_authenticated() && fx.gm->PlayerState->has_loaded; }, 30.0);
    return fx.gm->MyAccountId;
}

// A friend of the account `me` (both ways), signed in on the service's socket as a raw
// client; null when the service refused it.
inline std::unique_ptr<WsClient> friend_client(ScreenFixture &fx, const QString &me, QString *friend_id,
                                               const QString &username = QStringLiteral("nima"),
                                               const QString &display_name = QStringLiteral("نیما"))
{
    const QString id = fx.add_account(username + QStringLiteral("@example.com"), username + QStringLiteral("-secret"),
                                      username, display_name);
    *friend_id = id.isEmpty() ? fx.store().account_by_username(username)->account_id : id;
    fx.store().add_friend(me, *friend_id);
    fx.store().add_friend(*friend_id, me);
    auto client = std::make_unique<WsClient>(fx.service->game_port());
    if (!client->opened()
        || !client->authenticate(*friend_id, fx.store().issue_token(*friend_id, QStringLiteral("bearer"), 3600)))
        return nullptr;
    return client;
}

// The friend's invite to `to`, as a client sends it: the friend's lobby first, then the
// invite (its record as sent).
inline QJsonObject send_invite(WsClient &from, const QString &from_id, const QString &to, const QString &invite_id,
                               int gold = 1000, const QString &game_type = QStringLiteral("Backgammon"))
{
    from.send(MessageType::CREATE_LOBBY, from_id, QJsonObject{{"LobbyType", "friend_invite"}, {"SourceId", invite_id}, {"WagerAmount", gold},
                                       {"GameType", game_type}});
    const QJsonObject invite{{"InviteId", invite_id},   {"SenderTitlePlayerId", from_id}, {"RecipientTitlePlayerId", to},
                             {"LobbyId", invite_id},    {"GoldAmount", gold},            {"GameType", game_type},
                             {"InviteTimestamp", 1000}, {"Message", ""}};
    from.send(MessageType::FRIEND_INVITE, from_id, invite);
    return invite;
}

// Ends on the service whatever the account still plays from an earlier case (a game is
// resigned, a search or lobby left), so the next case starts free.
inline void end_play(ScreenFixture &fx, const QString &account)
{
    if (account.isEmpty())
        return;
    local_service::GameServer *server = fx.service->game_server();
    if (local_service::Room *room = server->room_of(account); room && !room->finished())
        room->handle(account, MessageType::RESIGN_FROM_GAME,
                     QJsonObject{{"GameId", room->game_id()}, {"PlayerId", account}, {"Timestamp", 0}});
    fx.until([&] { return !server->room_of(account) || server->room_of(account)->finished(); }, 5.0);
    if (fx.gm->Matchmaking && fx.gm->Matchmaking->is_matchmaking)
        fx.gm->Matchmaking->cancel();
    if (fx.gm->Lobby && fx.gm->Lobby->is_in_lobby())
        fx.gm->Lobby->leave_lobby(QStringLiteral("test_ended"));
    fx.frames(3);
}

// Takes every toast off the screen (between cases).
inline void clear_toasts()
{
    if (DialogManager *dm = DialogManager::Instance(); dm && dm->toast_stack())
        for (QQuickItem *t : dm->toast_stack()->toasts())
            UiTree::remove_item(t);
}

inline QString text(ScreenFixture &fx, const QString &name)
{
    QQuickItem *item = fx.item(name);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

inline QString text_in(ScreenFixture &fx, const QString &parent, const QString &name)
{
    QQuickItem *item = fx.item_in(fx.item(parent), name);
    return item ? item->property("text").toString() : QStringLiteral("<no %1/%2>").arg(parent, name);
}

inline bool shown(ScreenFixture &fx, const QString &name)
{
    QQuickItem *item = fx.item(name);
    return item && item->isVisible();
}

// The screen of that class is current and no navigation runs any more.
inline bool arrived(ScreenFixture &fx, const char *screen_class)
{
    return fx.screen_is(screen_class) && !SceneRouter::navigating();
}

// A part of the top dialog, "" when there is none.
inline QString dialog_text(ScreenFixture &fx, const char *part)
{
    QQuickItem *d = fx.top_dialog();
    QQuickItem *item = d ? fx.item_in(d, QString::fromLatin1(part)) : nullptr;
    return item ? item->property("text").toString() : QString();
}

// The title of the top dialog, "" when none.
inline QString dialog_title(ScreenFixture &fx)
{
    QQuickItem *d = fx.top_dialog();
    QQuickItem *title = d ? fx.item_in(d, QStringLiteral("TitleLabel")) : nullptr;
    return title ? title->property("text").toString() : QString();
}

} // namespace ScreenChecks
