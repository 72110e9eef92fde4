/*
 * Registers the QML files of the home screen and the league roadmap under their routes, both from
 * one resource folder.
 */
#include "screens/home/home_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace HomeScenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Home/");
    SceneRegistry::add(routes::HOME, QUrl(base + QStringLiteral("HomeScreen.qml")));
    SceneRegistry::add(routes::LEAGUE_ROADMAP_PANEL, QUrl(base + QStringLiteral("LeagueRoadmapPanel.qml")));
}

} // namespace HomeScenes
