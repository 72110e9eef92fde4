/*
 * Maps the progression routes to their QML files; a route must be added here before it can be
 * opened through the registry. The roadmap panel and the toast name their own layer, the two full
 * screens take the default.
 */
#include "screens/progression/progression_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_layers.h"

#include <QUrl>

void progression_scenes::install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Progression/");
    SceneRegistry::add(routes::ACHIEVEMENTS, QUrl(base + QStringLiteral("AchievementsScreen.qml")));
    SceneRegistry::add(routes::REWARDS, QUrl(base + QStringLiteral("RewardsScreen.qml")));
    SceneRegistry::add(routes::ACHIEVEMENT_ROADMAP_PANEL, QUrl(base + QStringLiteral("AchievementRoadmapPanel.qml")),
                       UiLayers::DIALOG_LAYER);
    SceneRegistry::add(routes::ACHIEVEMENT_TOAST, QUrl(base + QStringLiteral("AchievementToast.qml")), UiLayers::TOAST_COLUMN);
}
