#pragma once

// What the progression screens' tests share: one signed-up player, signed in with the
// game server's socket up, and a screen opened and loaded.

#include "core/network/network_client.h"
#include "core/services/player_state.h"
#include "support/screen_fixture.h"

namespace progression_rig {

inline const QString EMAIL = QStringLiteral("sara@example.com");
inline const QString PASSWORD = QStringLiteral("correct-horse-1");

inline QString add_player(ScreenFixture &fx)
{
    return fx.add_account(EMAIL, PASSWORD, QStringLiteral("sara"));
}

// Signed in, authenticated on the socket, the player state loaded, and the connection
// notice gone before any picture is taken.
inline bool sign_in_online(ScreenFixture &fx)
{
    if (fx.sign_in(EMAIL, PASSWORD).isEmpty())
        return false;
    if (!fx.until([&] { return fx.gm->Network->state() == NetworkClient::AUTHENTICATED; }, 30.0))
        return false;
    fx.step(3.0);
    return fx.until([&] { return fx.gm->PlayerState->has_loaded; });
}

// The screen at `path`, once its load has ended; null when it is not a T.
template <typename T> T *open_loaded(ScreenFixture &fx, const QString &path)
{
    fx.open(path);
    auto *s = fx.screen_as<T>();
    if (s)
        fx.until([&] { return s->loaded(); }, 20.0);
    return s;
}

} // namespace progression_rig
