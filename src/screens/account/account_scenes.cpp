/*
 * Maps three account routes to QML files that share one resource folder. The entries exist only
 * after install() has run, so it must come before any navigation to them.
 */
#include "screens/account/account_scenes.h"

#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"

#include <QUrl>

namespace account_scenes {

void install()
{
    const QString base = QStringLiteral("qrc:/qt/qml/Torva/Screens/Account/");
    SceneRegistry::add(routes::LOGIN, QUrl(base + QStringLiteral("AuthShell.qml")));
    SceneRegistry::add(routes::REGISTER, QUrl(base + QStringLiteral("RegisterPanel.qml")));
    SceneRegistry::add(routes::CODE_ENTRY_DIALOG, QUrl(base + QStringLiteral("CodeEntryDialog.qml")));
}

} // namespace account_scenes
