/*
 * PrivacyPolicy::open builds its panel from the second entry registered here, so install has to
 * run before the policy can be shown.
 */
#include "screens/settings/settings_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace settings_scenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Settings/");
    SceneRegistry::add(routes::SETTINGS, QUrl(base + QStringLiteral("SettingsScreen.qml")));
    SceneRegistry::add(routes::PRIVACY_POLICY, QUrl(base + QStringLiteral("PrivacyPolicy.qml")));
}

} // namespace settings_scenes
