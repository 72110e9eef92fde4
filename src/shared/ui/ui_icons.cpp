/*
 * Turns bare image names into packaged PNG paths and lets AssetResolver make the URLs.
 */
#include "shared/ui/ui_icons.h"

#include "core/asset_resolver.h"

QUrl UiIcons::icon(const QString &name)
{
    return AssetResolver::resolve_url(QStringLiteral("assets/ui/b/icons/icon_%1.png").arg(name));
}

QUrl UiIcons::texture(const QString &name)
{
    return AssetResolver::resolve_url(QStringLiteral("assets/theme/b/tex/%1.png").arg(name));
}
