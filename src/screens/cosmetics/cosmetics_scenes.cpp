#include "screens/cosmetics/cosmetics_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace cosmetics_scenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Cosmetics/");
    SceneRegistry::add(routes::COSMETICS, QUrl(base + QStringLiteral("CosmeticsScreen.qml")));
}

} // namespace cosmetics_scenes
