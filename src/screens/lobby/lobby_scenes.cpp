/*
 * Enters the QML file of each lobby route in the scene registry, all under one resource folder.
 */
#include "screens/lobby/lobby_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace LobbyScenes {

void install()
{
    // The file names are appended directly, so the closing slash must stay, and the path has to
    // match the QML module's resource folder.
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Lobby/");
    SceneRegistry::add(routes::GAME_SELECTOR, QUrl(base + QStringLiteral("GameSelectorScreen.qml")));
    SceneRegistry::add(routes::WAITING_ROOM, QUrl(base + QStringLiteral("WaitingRoomScreen.qml")));
    SceneRegistry::add(routes::INVITE_FRIENDS, QUrl(base + QStringLiteral("InviteFriendsScreen.qml")));
    SceneRegistry::add(routes::RESTORE_GAME_DIALOG, QUrl(base + QStringLiteral("RestoreGameDialog.qml")));
    SceneRegistry::add(routes::INVITE_DIALOG, QUrl(base + QStringLiteral("InviteDialog.qml")));
}

} // namespace LobbyScenes
