#include "shared/ui/ui_icons.h"

QUrl UiIcons::icon(const QString &name)
{
    return QUrl(QStringLiteral("qrc:/assets/ui/b/icons/icon_%1.png").arg(name));
}

QUrl UiIcons::texture(const QString &name)
{
    return QUrl(QStringLiteral("qrc:/assets/theme/b/tex/%1.png").arg(name));
}
