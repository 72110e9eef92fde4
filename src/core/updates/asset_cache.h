#pragma once

#include "core/app_service.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// A local mirror of remote art named in the patch manifest's "assets": each file is
// downloaded only when missing or changed, verified by size and SHA-256 before it takes
// its place, and recorded in an index. Mirror paths stay inside the cache folder.
class AssetCache : public QObject, public AppService<AssetCache>
{
    Q_OBJECT
public:
    static inline const QString CACHE_DIR = QStringLiteral("asset_cache");
    static inline const QString INDEX_NAME = QStringLiteral("index.cfg");
    static inline const QString INDEX_SECTION = QStringLiteral("assets");
    static constexpr double DOWNLOAD_TIMEOUT_SEC = 120.0;
    // One picture or video; an entry without a size stops here.
    static constexpr qint64 MAX_ASSET_BYTES = 64LL * 1024 * 1024;
    qint64 max_asset_bytes = MAX_ASSET_BYTES;

    explicit AssetCache(QObject *parent = nullptr);
    ~AssetCache() override;

    // The running service, or null.
    // Reads the index and offers mirrored pictures and video to AssetResolver.
    void start();

    // {"downloaded", "skipped", "failed"}. A call during a run waits for it.
    QCoro::Task<QVariantMap> ensure_assets(QVariantList assets);

    bool is_cached(const QString &res_path) const;
    // The mirrored image when it decodes, else the packaged one; null when neither.
    QImage resolve_texture(const QString &res_path) const;
    // A source for a media player: the mirrored video, else the packaged one; empty when neither.
    QUrl resolve_video(const QString &res_path) const;

    // The mirror file of a resource path, or "" when the path is not a packaged resource
    // path that stays inside the cache folder.
    QString mirror_path(const QString &res_path) const;
    QString cache_dir() const;
    QString index_digest(const QString &res_path) const { return _index.value(res_path); }
    bool running() const { return _running; }

signals:
    void run_finished();

private:
    QCoro::Task<bool> fetch(QString url, QString mirror, QString digest, qint64 size);
    bool save_index() const;

    QHash<QString, QString> _index;
    QStringList _order;
    bool _running = false;
    QNetworkAccessManager *_nam = nullptr;
};
