/*
 * Pairs the cosmetics and avatar building routes with their QML screens in the scene registry,
 * both URLs built on one shared resource folder.
 */
#include "screens/cosmetics/cosmetics_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace cosmetics_scenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Cosmetics/");
    SceneRegistry::add(routes::COSMETICS, QUrl(base + QStringLiteral("CosmeticsScreen.qml")));
    SceneRegistry::add(routes::AVATAR_BUILD, QUrl(base + QStringLiteral("AvatarBuildScreen.qml")));
}

} // namespace cosmetics_scenes
