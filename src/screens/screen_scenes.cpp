#include "screens/screen_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace screen_scenes {

void install()
{
    SceneRegistry::add(routes::HOME, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Screens/HomeStandIn.qml")));
}

} // namespace screen_scenes
