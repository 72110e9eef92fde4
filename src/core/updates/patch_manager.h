#pragma once

#include "core/app_service.h"
#include "core/config_file.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// Content patches: a Qt resource pack made for one app version, mounted under a root of
// its own and read only through AssetResolver (data, never code). At start the pack for
// this version is mounted and a stale one deleted; a newer pack is downloaded, verified
// as it streams and promoted for the next start.
//
// Promotion writes the state (with the pack's digest) before the pack takes the active
// name in one rename, so a stop at any point leaves either the old pack with its state or
// a staged pack that the next start completes.
class PatchManager : public QObject, public AppService<PatchManager>
{
    Q_OBJECT
public:
    static inline const QString PATCH_DIR = QStringLiteral("patches");
    static inline const QString ACTIVE_NAME = QStringLiteral("active.rcc");
    static inline const QString STAGING_NAME = QStringLiteral("staging.rcc");
    static inline const QString STATE_FILE = QStringLiteral("patch_state.cfg");
    static inline const QString STATE_SECTION = QStringLiteral("patch");
    // Where the mounted pack's files appear (":/torva_patch/assets/...").
    static inline const QString MOUNT_ROOT = QStringLiteral("/torva_patch");
    static constexpr double DOWNLOAD_TIMEOUT_SEC = 300.0;
    // A pack is data for one app version; none comes near this. A manifest without a
    // size still cannot fill the disk.
    static constexpr qint64 MAX_PACK_BYTES = 256LL * 1024 * 1024;
    qint64 max_pack_bytes = MAX_PACK_BYTES;

    // installed_version: the running app's version (AppInfo::version() in the app).
    explicit PatchManager(QObject *parent = nullptr, const QString &installed_version = QString());
    ~PatchManager() override;

    // The running service, or null.

    // The start-up mount, once per run; call before any resource is read.
    void start();

    int applied_patch_version() const { return _applied; }
    bool is_patch_eligible(const QVariantMap &manifest) const;
    // {"ok", "error", "patch_version", "applies_next_launch"}.
    QCoro::Task<QVariantMap> download_and_stage(QVariantMap manifest);

    bool mounted() const { return !_mounted_path.isEmpty(); }
    bool downloading() const { return _downloading; }
    QString installed_version() const { return _installed; }
    QString patch_dir() const;
    QString active_path() const;
    QString staging_path() const;
    QString state_path() const;

private:
    QVariantMap fail(const QString &reason);
    void discard();
    void complete_or_drop_staging();
    void unmount();

    QString _installed;
    int _applied = 0;
    ConfigFile _state;
    bool _started = false;
    bool _downloading = false;
    QString _mounted_path;
    QNetworkAccessManager *_nam = nullptr;
};
