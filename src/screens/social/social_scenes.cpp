/*
 * Ties the friends and leaderboard routes to their QML files in the resources; install() has to
 * run before those routes are looked up.
 */
#include "screens/social/social_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace SocialScenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Social/");
    SceneRegistry::add(routes::FRIENDS, QUrl(base + QStringLiteral("FriendsScreen.qml")));
    SceneRegistry::add(routes::LEADERBOARD, QUrl(base + QStringLiteral("LeaderboardScreen.qml")));
}

} // namespace SocialScenes
