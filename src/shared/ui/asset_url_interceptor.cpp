/*
 * Looks at the URLs the QML engine resolves and hands to the asset resolver only those that are
 * plain URL strings, use the qrc scheme and don't name code.
 */
#include "shared/ui/asset_url_interceptor.h"

#include "core/asset_resolver.h"

#include <QQmlEngine>

bool AssetUrlInterceptor::is_code(const QUrl &url)
{
    const QString path = url.path();
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name == u"qmldir")
        return true;
    // Only the part after the last dot counts, in lower case: "Card.ui.QML" gives "qml". A name
    // without a dot gives an empty suffix, which matches nothing below.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    for (const char *code : {"qml", "js", "mjs", "qmltypes", "qsb", "frag", "vert"})
        if (suffix == QLatin1String(code))
            return true;
    return false;
}

QUrl AssetUrlInterceptor::intercept(const QUrl &url, DataType type)
{
    if (type != UrlString || url.scheme() != u"qrc" || is_code(url))
        return url;
    return AssetResolver::resolve_url(url);
}

void AssetUrlInterceptor::install(QQmlEngine *engine)
{
    // One for the whole run: it holds no state, and it outlives every engine.
    static AssetUrlInterceptor interceptor;
    if (engine)
        engine->addUrlInterceptor(&interceptor);
}
