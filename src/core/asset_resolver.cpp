/*
 * Turns a resource path into the file or URL to open. resolve() refuses "..", reduces the path to
 * its logical form, asks the pack and then the mirror for the kinds each may serve, and falls back
 * to the ":/" resource. The two layers are process-wide functions that start out unset; an empty
 * answer passes the question on. A path outside the packaged tree comes back unchanged.
 */
#include "core/asset_resolver.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <initializer_list>

namespace {

AssetResolver::Layer &pack_layer()
{
    static AssetResolver::Layer layer;
    return layer;
}

AssetResolver::Layer &mirror_layer()
{
    static AssetResolver::Layer layer;
    return layer;
}

QString suffix(const QString &logical)
{
    const qsizetype slash = logical.lastIndexOf(u'/');
    const qsizetype dot = logical.lastIndexOf(u'.');
    // The dot must follow the last slash: "assets/ui.v2/icon" has them at 9 and 12 and so no
    // suffix, while "assets/ui/X.PNG" gives "png".
    return dot > slash ? logical.mid(dot + 1).toLower() : QString();
}

bool one_of(const QString &logical, std::initializer_list<const char *> kinds)
{
    const QString s = suffix(logical);
    for (const char *k : kinds)
        if (s == QLatin1String(k))
            return true;
    return false;
}

} // namespace

bool AssetResolver::is_picture(const QString &logical)
{
    return one_of(logical, {"png", "jpg", "jpeg", "webp", "svg"});
}

bool AssetResolver::is_video(const QString &logical)
{
    return one_of(logical, {"ogv", "webm", "mp4"});
}

bool AssetResolver::pack_may_serve(const QString &logical)
{
    return is_picture(logical) || is_video(logical) || one_of(logical, {"wav", "ogg", "mp3", "json"});
}

bool AssetResolver::mirror_may_serve(const QString &logical)
{
    return is_picture(logical) || is_video(logical);
}

bool AssetResolver::climbs(const QString &path)
{
    // Whole segments are compared, so "a..b.png" passes and "assets/../x.png" does not.
    for (const QStringView segment : QStringView(path).split(u'/'))
        if (segment == u"..")
            return true;
    return false;
}

QString AssetResolver::file_in(const QString &folder, const QString &logical)
{
    const QString root = QDir::cleanPath(folder);
    const QString file = QDir::cleanPath(root + u'/' + logical);
    // The slash belongs to the test: with root "/data/pack", the logical path "../pack2/x" becomes
    // "/data/pack2/x", which a bare prefix would let through.
    return file.startsWith(root + u'/') ? file : QString();
}

QString AssetResolver::logical(const QString &path)
{
    if (climbs(path))
        return {};
    QString p = path;
    // "qrc:/assets/ui/x.png" loses "qrc:" here and its leading slash in the loop below; the ":/"
    // form loses both characters at once.
    if (p.startsWith(QLatin1String("qrc:/")))
        p = p.mid(4);
    if (p.startsWith(QLatin1String(":/")))
        p = p.mid(2);
    while (p.startsWith(u'/'))
        p = p.mid(1);
    // Board art lies beside its scenes ("scenes/game/..."), the rest under "assets/".
    return p.startsWith(QLatin1String("assets/")) || p.startsWith(QLatin1String("scenes/")) ? p : QString();
}

QString AssetResolver::packaged(const QString &path)
{
    const QString l = logical(path);
    return l.isEmpty() ? path : QStringLiteral(":/") + l;
}

QString AssetResolver::resolve(const QString &path)
{
    // Would lead out of the packaged tree or a layer's folder (from a manifest or a
    // server's text): nothing to read.
    if (climbs(path)) {
        qWarning().noquote() << QStringLiteral("AssetResolver: refused %1: it climbs out with \"..\"").arg(path);
        return {};
    }
    const QString l = logical(path);
    if (l.isEmpty())
        return path;
    if (pack_layer() && pack_may_serve(l)) {
        const QString found = pack_layer()(l);
        if (!found.isEmpty())
            return found;
    }
    if (mirror_layer() && mirror_may_serve(l)) {
        const QString found = mirror_layer()(l);
        if (!found.isEmpty())
            return found;
    }
    return QStringLiteral(":/") + l;
}

QUrl AssetResolver::resolve_url(const QString &path)
{
    const QString r = resolve(path);
    if (r.isEmpty())
        return {};
    // Tested before isAbsolute(), because Qt counts ":/" paths as absolute and they would become
    // "file:" URLs.
    if (r.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + r);
    if (QFileInfo(r).isAbsolute())
        return QUrl::fromLocalFile(r);
    return QUrl(r);
}

QUrl AssetResolver::resolve_url(const QUrl &url)
{
    if (url.scheme() != u"qrc")
        return url;
    // With its query kept, "x.png?v=2" would have the suffix "png?v=2", and no layer could serve
    // it.
    const QString path = url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    // logical() is empty for a climbing path too, which would return the URL unchanged below; this
    // way it is refused with the warning.
    if (climbs(path))
        return resolve_url(path);
    const QString l = logical(path);
    return l.isEmpty() ? url : resolve_url(l);
}

bool AssetResolver::exists(const QString &path)
{
    return QFileInfo::exists(resolve(path));
}

void AssetResolver::set_pack_layer(Layer layer)
{
    pack_layer() = std::move(layer);
}

void AssetResolver::set_mirror_layer(Layer layer)
{
    mirror_layer() = std::move(layer);
}

void AssetResolver::reset()
{
    pack_layer() = {};
    mirror_layer() = {};
}
