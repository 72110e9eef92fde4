/*
 * install() enters two routes in the scene registry, pairing each with a QML file under the same
 * compiled-in resource folder.
 */
#include "screens/profile/profile_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace profile_scenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Profile/");
    SceneRegistry::add(routes::PROFILE, QUrl(base + QStringLiteral("ProfileScreen.qml")));
    SceneRegistry::add(routes::PASSWORD_PROMPT, QUrl(base + QStringLiteral("PasswordPrompt.qml")));
}

} // namespace profile_scenes
