#include "screens/report/report_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace report_scenes {

void install()
{
    SceneRegistry::add(routes::REPORT_DIALOG, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Screens/Report/ReportDialog.qml")));
}

} // namespace report_scenes
