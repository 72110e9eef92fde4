/*
 * Registers the QML scenes of the report dialog and the report button under their routes; this
 * must run before BugReportFab is constructed, which makes no button for an unknown route.
 */
#include "screens/report/report_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace report_scenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Report/");
    SceneRegistry::add(routes::REPORT_DIALOG, QUrl(base + QStringLiteral("ReportDialog.qml")));
    SceneRegistry::add(routes::BUG_REPORT_FAB, QUrl(base + QStringLiteral("BugReportFab.qml")));
}

} // namespace report_scenes
