/*
 * Mirrors remote pictures and videos on disk and answers lookups from that copy before the
 * packaged one. start() loads the index of resource path to digest and installs a resolver layer
 * over the folder. ensure_assets() walks the manifest entries one after another and hands a
 * missing or changed file to fetch(), which downloads to a temporary file, checks it and renames
 * it into place. The index entry is written after the rename, so a stop between the two leaves a
 * file that is fetched again, not a digest without its file.
 */
#include "core/updates/asset_cache.h"

#include "core/app_paths.h"
#include "core/asset_resolver.h"
#include "core/config_file.h"
#include "core/log.h"
#include "core/updates/patch_manifest.h"
#include "core/updates/stream_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QCoro/QCoroSignal>

namespace {


void warn(const QString &message)
{
    Log::warn(QStringLiteral("[AssetCache] ") + message);
}

// The part after the packaged-resources prefix, or "" when it has none.
QString strip_prefix(const QString &res_path)
{
    // Both "qrc:/assets/a.png" and ":/assets/a.png" give "assets/a.png".
    if (res_path.startsWith(QLatin1String("qrc:/")))
        return res_path.mid(5);
    if (res_path.startsWith(QLatin1String(":/")))
        return res_path.mid(2);
    return {};
}

// Plain relative segments only: no absolute form, backslash, escape, or "", "." and "..".
bool plain_relative(const QString &rel)
{
    if (rel.isEmpty() || rel.contains(u'\\') || rel.contains(u'%') || rel.contains(u':'))
        return false;
    for (const QString &segment : rel.split(u'/')) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return false;
    }
    return true;
}

} // namespace

AssetCache::AssetCache(QObject *parent) : QObject(parent)
{
    _nam = new QNetworkAccessManager(this);
    // A redirect is not followed: its 3xx status comes back to fetch(), which treats it as a
    // failed download.
    _nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

AssetCache::~AssetCache()
{
    // An instance that is no longer the current one must leave the resolver layer alone.
    if (Instance() == this) {
        leave_instance();
        AssetResolver::set_mirror_layer({});
    }
}


QString AssetCache::cache_dir() const
{
    return AppPaths::data_file(CACHE_DIR);
}

void AssetCache::start()
{
    become_instance();
    // Emptied first, so that a second start() does not list the same keys twice in _order.
    _index.clear();
    _order.clear();
    ConfigFile index;
    if (index.load(QDir(cache_dir()).filePath(INDEX_NAME)) == ConfigFile::OK) {
        for (const QString &key : index.get_section_keys(INDEX_SECTION)) {
            _index.insert(key, index.get_value(INDEX_SECTION, key).toString());
            _order << key;
        }
    }
    const QString dir = cache_dir();
    // The folder is captured by value, so the layer holds no pointer to this object. An empty
    // answer means that the mirror has nothing usable for the path.
    AssetResolver::set_mirror_layer([dir](const QString &logical) -> QString {
        const QString file = AssetResolver::file_in(dir, logical);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return {};
        // A picture the decoders cannot read falls back to the packaged one.
        if (AssetResolver::is_picture(logical) && !QImageReader(file).canRead())
            return {};
        return file;
    });
}

QString AssetCache::mirror_path(const QString &res_path) const
{
    const QString rel = strip_prefix(res_path);
    // Without a resource prefix rel is empty, so an ordinary file path is refused here.
    if (!plain_relative(rel) || AssetResolver::logical(rel).isEmpty())
        return {};
    return AssetResolver::file_in(cache_dir(), rel);
}

bool AssetCache::is_cached(const QString &res_path) const
{
    const QString path = mirror_path(res_path);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QImage AssetCache::resolve_texture(const QString &res_path) const
{
    const QString path = mirror_path(res_path);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // The file may exist and still not decode, so the decoded image decides whether the
        // packaged copy is used.
        QImage image(path);
        if (!image.isNull())
            return image;
        warn(QStringLiteral("cached image unreadable, falling back: %1").arg(res_path));
    }
    const QString packaged = AssetResolver::packaged(strip_prefix(res_path).isEmpty() ? res_path : strip_prefix(res_path));
    if (QFileInfo::exists(packaged))
        return QImage(packaged);
    return {};
}

QUrl AssetCache::resolve_video(const QString &res_path) const
{
    const QString path = mirror_path(res_path);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return QUrl::fromLocalFile(path);
    const QString packaged = AssetResolver::packaged(strip_prefix(res_path).isEmpty() ? res_path : strip_prefix(res_path));
    // A packaged path such as ":/assets/a.mp4" becomes the URL "qrc:/assets/a.mp4".
    if (QFileInfo::exists(packaged))
        return QUrl(QStringLiteral("qrc") + packaged);
    return {};
}

bool AssetCache::save_index() const
{
    ConfigFile index;
    for (const QString &key : _order)
        index.set_value(INDEX_SECTION, key, _index.value(key));
    return index.save(QDir(cache_dir()).filePath(INDEX_NAME)) == ConfigFile::OK;
}

QCoro::Task<QVariantMap> AssetCache::ensure_assets(QVariantList assets)
{
    // The object can be destroyed while this coroutine is suspended, so self is tested after each
    // wait, before a member is touched.
    QPointer<AssetCache> self(this);
    // A loop and not a single test: one signal wakes all waiting calls, and the first to resume
    // sets _running again, so the others must go back to waiting.
    while (_running) {
        co_await qCoro(this, &AssetCache::run_finished);
        if (!self)
            co_return QVariantMap{};
    }
    _running = true;
    int downloaded = 0, skipped = 0, failed = 0;
    for (const QVariant &item : assets) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = item.toMap();
        const QString res_path = PatchManifest::text(entry, "resPath");
        const QString url = PatchManifest::text(entry, "url");
        const QString digest = PatchManifest::text(entry, "sha256").toLower();
        // Incomplete entries are passed over without being counted, so the three totals can add up
        // to less than the length of the list.
        if (res_path.isEmpty() || url.isEmpty() || digest.isEmpty())
            continue;
        const QString mirror = mirror_path(res_path);
        if (mirror.isEmpty())
            continue;
        // A missing or negative size becomes 0, which fetch() takes as unknown.
        const qint64 size = qMax<qint64>(0, PatchManifest::whole(entry, "sizeBytes"));
        // The recorded digest and the file must both be there: a new digest or a deleted file
        // leads to a download. The file's content is not hashed again here.
        if (_index.value(res_path) == digest && QFileInfo(mirror).isFile()) {
            ++skipped;
            continue;
        }
        const bool ok = co_await fetch(url, mirror, digest, size);
        if (!self)
            co_return QVariantMap{};
        if (!ok) {
            ++failed;
            continue;
        }
        // A replaced asset keeps its place in the saved order and is not listed twice.
        if (!_index.contains(res_path))
            _order << res_path;
        _index.insert(res_path, digest);
        ++downloaded;
        // Saved after each file, so a stop midway does not lose the record of the earlier ones.
        save_index();
        Log::info(QStringLiteral("[AssetCache] cached %1").arg(res_path));
    }
    // Cleared before the signal: a waiter resumed by it tests the flag at once and would otherwise
    // wait again.
    _running = false;
    emit run_finished();
    co_return QVariantMap{{QStringLiteral("downloaded"), downloaded},
                          {QStringLiteral("skipped"), skipped},
                          {QStringLiteral("failed"), failed}};
}

QCoro::Task<bool> AssetCache::fetch(QString url, QString mirror, QString digest, qint64 size)
{
    const QString folder = QFileInfo(mirror).absolutePath();
    if (!QDir().mkpath(folder)) {
        warn(QStringLiteral("could not create %1").arg(folder));
        co_return false;
    }
    // The temporary file sits beside its target, so the final rename stays within one folder.
    const QString tmp = mirror + QStringLiteral(".tmp");
    QFile::remove(tmp);
    const QUrl address(url);
    if (!StreamDownload::is_https(address)) {
        warn(QStringLiteral("refusing a URL that is not https: %1").arg(url));
        co_return false;
    }
    if (size > max_asset_bytes) {
        warn(QStringLiteral("%1 bytes over the cap of %2: %3").arg(size).arg(max_asset_bytes).arg(url));
        co_return false;
    }
    // A known size is also the limit: with 1000 given, the transfer stops once it passes 1000
    // bytes. With 0 the general cap applies.
    const StreamResult r =
        co_await StreamDownload::to_file(_nam, address, tmp, DOWNLOAD_TIMEOUT_SEC, size > 0 ? size : max_asset_bytes);
    if (!r.started) {
        QFile::remove(tmp);
        co_return false;
    }
    if (r.over_limit) {
        QFile::remove(tmp);
        if (size > 0)
            warn(QStringLiteral("size mismatch for %1").arg(url));
        else
            warn(QStringLiteral("larger than the cap of %1 bytes: %2").arg(max_asset_bytes).arg(url));
        co_return false;
    }
    if (r.transport_error != 0 || r.write_failed || !r.status_ok()) {
        QFile::remove(tmp);
        warn(QStringLiteral("download failed (%1, HTTP %2): %3").arg(r.transport_error).arg(r.status).arg(url));
        co_return false;
    }
    if (!QFileInfo::exists(tmp))
        co_return false;
    if (size > 0) {
        QFile f(tmp);
        // Bodies that are too long were stopped by the limit, so this catches the short ones. A
        // file that cannot be opened gives -1, which matches no size.
        const qint64 got = f.open(QIODevice::ReadOnly) ? f.size() : -1;
        if (got != size) {
            QFile::remove(tmp);
            warn(QStringLiteral("size mismatch for %1").arg(url));
            co_return false;
        }
    }
    // The comparison is case-sensitive; ensure_assets() lower-cased the expected digest to match
    // the lower-case hex of the download.
    if (r.sha256 != digest) {
        QFile::remove(tmp);
        warn(QStringLiteral("sha256 mismatch for %1").arg(url));
        co_return false;
    }
    // One rename over the old copy, which stayed in place until the new one verified.
    if (StreamDownload::replace_file(tmp, mirror) != 0) {
        QFile::remove(tmp);
        co_return false;
    }
    co_return true;
}
