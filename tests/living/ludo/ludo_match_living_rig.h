#pragma once

// Shared by the living ludo match tests: the real scene inside a plain item as a screen
// host holds it.

#include "living/ludo/ludo_living_game_controller.h"
#include "living/ludo/ludo_living_match_controller.h"
#include "support/sent_intents.h"
#include "support/window_fixture.h"
#include "shared/ui/ui_parts.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

namespace LudoMatchLivingRig {

inline const QByteArray SCENE = R"(import QtQuick
import Torva.Living.Ludo
Item {
    width: 720; height: 1280
    LudoMatchLiving {}
})";

inline LudoLivingMatchController *open(WindowFixture &w, std::unique_ptr<QQuickItem> &holder)
{
    holder.reset(w.make(SCENE, w.host));
    auto *m = holder ? holder->findChild<LudoLivingMatchController *>() : nullptr;
    // The game view takes the same service (the game manager's, in the app).
    if (auto *game = holder ? holder->findChild<LudoLivingGameController *>() : nullptr)
        game->set_service(LudoMatchController::service_provider());
    return m;
}

} // namespace LudoMatchLivingRig
