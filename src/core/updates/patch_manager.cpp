/*
 * Mounts a verified resource pack at start and prepares a newer one for the next start. start()
 * loads the saved state, settles any staging pack left behind, then mounts the active pack if it
 * was built for the installed version. download_and_stage() streams a pack into the staging file,
 * checks size and digest, and has a worker thread save the state and rename the pack to the active
 * name. The pack mounted in this run stays mounted meanwhile, and _applied keeps its number. State
 * and pack belong together, so discard() removes both.
 */
#include "core/updates/patch_manager.h"

#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/asset_resolver.h"
#include "core/log.h"
#include "core/updates/patch_manifest.h"
#include "core/updates/stream_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QResource>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>


namespace {


void say(const QString &message)
{
    Log::info(QStringLiteral("[PatchManager] ") + message);
}

// A failure reports patch version 0, whatever number was passed in.
QVariantMap outcome(bool ok, const QString &error, int version)
{
    return {{QStringLiteral("ok"), ok},
            {QStringLiteral("error"), error},
            {QStringLiteral("patch_version"), ok ? version : 0},
            {QStringLiteral("applies_next_launch"), ok}};
}

const QString BASE_KEY = QStringLiteral("base_apk_version");
const QString APPLIED_KEY = QStringLiteral("applied_patch_version");
// Our own key: the digest of the pack the state belongs to.
const QString DIGEST_KEY = QStringLiteral("pack_sha256");

} // namespace

PatchManager::PatchManager(QObject *parent, const QString &installed_version)
    : QObject(parent), _installed(installed_version.isEmpty() ? AppInfo::version() : installed_version)
{
    _nam = new QNetworkAccessManager(this);
    _nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

PatchManager::~PatchManager()
{
    unmount();
    leave_instance();
}


QString PatchManager::patch_dir() const
{
    return AppPaths::data_file(PATCH_DIR);
}

QString PatchManager::active_path() const
{
    return QDir(patch_dir()).filePath(ACTIVE_NAME);
}

QString PatchManager::staging_path() const
{
    return QDir(patch_dir()).filePath(STAGING_NAME);
}

QString PatchManager::state_path() const
{
    return AppPaths::data_file(STATE_FILE);
}

void PatchManager::start()
{
    // A repeated call still makes this the current instance, but loading and mounting happen once.
    become_instance();
    if (_started)
        return;
    _started = true;

    // An unreadable state counts as empty. Its base version then matches no installed version, so
    // an active pack without a readable state is discarded below.
    if (_state.load(state_path()) != ConfigFile::OK)
        _state.clear();
    // Must come before the test for an active pack, because it may put one in place or remove it.
    complete_or_drop_staging();

    if (!QFileInfo::exists(active_path()))
        return;
    const QString base = _state.get_value(STATE_SECTION, BASE_KEY, QString()).toString();
    // Compared as exact text: a pack for any other version, older or newer, is dropped.
    if (base != _installed) {
        say(QStringLiteral("active pack was built for APK %1 but installed APK is %2 — discarding stale patch.")
                .arg(base, _installed));
        discard();
        return;
    }
    const QString path = active_path();
    if (!QResource::registerResource(path, MOUNT_ROOT)) {
        say(QStringLiteral("could not mount %1 — discarding the pack.").arg(path));
        discard();
        return;
    }
    // A non-empty path marks the pack as mounted, and unmount() needs the same path to unregister
    // it.
    _mounted_path = path;
    _applied = _state.get_value(STATE_SECTION, APPLIED_KEY, 0).toInt();
    const QString root = QStringLiteral(":") + MOUNT_ROOT;
    // A file that the pack does not contain gives an empty answer, so a pack may hold just the
    // files it changes.
    AssetResolver::set_pack_layer([root](const QString &logical) -> QString {
        const QString file = AssetResolver::file_in(root, logical);
        return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
    });
    say(QStringLiteral("applied OTA patch p%1 (for APK %2).").arg(_applied).arg(base));
}

// A staging pack left by a stop after the state was written completes its promotion;
// any other is a download that never finished and goes.
void PatchManager::complete_or_drop_staging()
{
    const QString staging = staging_path();
    if (!QFileInfo::exists(staging))
        return;
    const QString wanted = _state.get_value(STATE_SECTION, DIGEST_KEY, QString()).toString();
    // The digest is compared last, so the whole file is read only when the state names one and
    // fits the installed version.
    const bool ours = !wanted.isEmpty() && _state.get_value(STATE_SECTION, BASE_KEY, QString()).toString() == _installed &&
                      StreamDownload::file_sha256(staging) == wanted;
    if (ours && StreamDownload::replace_file(staging, active_path()) == 0) {
        say(QStringLiteral("completed the promotion of staged patch p%1.")
                .arg(_state.get_value(STATE_SECTION, APPLIED_KEY, 0).toInt()));
        return;
    }
    // Also reached when the rename failed; the state then describes a pack that is gone, and the
    // digest test below finds that out.
    QFile::remove(staging);
    // A state written for a staging pack that never took the active name does not
    // describe the active pack.
    if (!wanted.isEmpty() && QFileInfo::exists(active_path()) &&
        StreamDownload::file_sha256(active_path()) != wanted) {
        say(QStringLiteral("patch state does not match the active pack — discarding the patch."));
        discard();
    }
}

void PatchManager::unmount()
{
    if (_mounted_path.isEmpty())
        return;
    // The layer goes first, so that no lookup is led into a resource root that has just been
    // unregistered.
    AssetResolver::set_pack_layer({});
    QResource::unregisterResource(_mounted_path, MOUNT_ROOT);
    _mounted_path.clear();
}

void PatchManager::discard()
{
    // Unmounted before the file is deleted, since the resource system still uses the pack while it
    // is registered.
    unmount();
    QFile::remove(active_path());
    // Back to 0, so that a manifest with patch version 1 or higher for this app version is
    // eligible again.
    _applied = 0;
    _state.clear();
    QFile::remove(state_path());
}

bool PatchManager::is_patch_eligible(const QVariantMap &manifest) const
{
    const PatchManifest m = PatchManifest::from(manifest);
    if (m.empty || m.targetApkVersion != _installed)
        return false;
    // Strictly greater: with patch 3 mounted, 3 is refused and 4 accepted. A version that
    // PatchManifest could not read is 0 and does not pass when nothing is applied.
    return m.patchVersion > _applied;
}

QVariantMap PatchManager::fail(const QString &reason)
{
    Log::warn(QStringLiteral("[PatchManager] ") + reason);
    say(QStringLiteral("FAIL: ") + reason);
    return outcome(false, reason, 0);
}

QCoro::Task<QVariantMap> PatchManager::download_and_stage(QVariantMap manifest)
{
    // A second call fails at once instead of waiting. It returns before the Busy guard exists, so
    // it cannot clear the flag of the running download.
    if (_downloading)
        co_return fail(QStringLiteral("download already in progress"));
    if (!is_patch_eligible(manifest))
        co_return fail(QStringLiteral("patch not eligible for APK %1").arg(_installed));
    const PatchManifest m = PatchManifest::from(manifest);
    if (m.pckUrl.isEmpty() || m.sha256.isEmpty())
        co_return fail(QStringLiteral("manifest missing pckUrl or sha256"));
    const QUrl url(m.pckUrl);
    if (!StreamDownload::is_https(url))
        co_return fail(QStringLiteral("refused pckUrl that is not https: %1").arg(url.scheme()));
    if (m.sizeBytes > max_pack_bytes)
        co_return fail(QStringLiteral("pack of %1 bytes is over the cap of %2").arg(m.sizeBytes).arg(max_pack_bytes));
    const QString dir = patch_dir();
    if (!QDir().mkpath(dir))
        co_return fail(QStringLiteral("could not create %1").arg(dir));
    const QString staging = staging_path();
    // Whatever an earlier attempt left must not be taken for this download.
    QFile::remove(staging);

    // Busy until the promotion is done, whichever way this ends.
    _downloading = true;
    QPointer<PatchManager> self(this);
    // The destructor runs on every co_return from here on, so no exit has to reset the flag
    // itself. The QPointer makes it do nothing when the manager was destroyed during a wait.
    struct Busy
    {
        QPointer<PatchManager> pm;
        ~Busy()
        {
            if (pm)
                pm->_downloading = false;
        }
    } busy{self};
    // A stated size is the exact limit; without one the general cap applies.
    const qint64 limit = m.sizeBytes > 0 ? m.sizeBytes : max_pack_bytes;
    const StreamResult r = co_await StreamDownload::to_file(_nam, url, staging, DOWNLOAD_TIMEOUT_SEC, limit);
    if (!self)
        co_return outcome(false, QStringLiteral("patch manager gone"), 0);

    // Tested before the transport error, because stopping the transfer at the limit also shows up
    // as one and would hide the real reason.
    if (r.over_limit) {
        QFile::remove(staging);
        if (m.sizeBytes <= 0)
            co_return fail(QStringLiteral("pack larger than the cap of %1 bytes").arg(max_pack_bytes));
        // A length announced past the limit stops the transfer before its body is read, so the
        // larger number is shown: 0 bytes read, 5000 announced and 1000 wanted gives "got 5000
        // want 1000".
        co_return fail(QStringLiteral("size mismatch: got %1 want %2").arg(qMax(r.bytes, r.announced)).arg(m.sizeBytes));
    }
    // Not started with write_failed set means that the staging file could not be opened; that case
    // is left to the next test.
    if (!r.started && !r.write_failed)
        co_return fail(QStringLiteral("request() failed: %1").arg(r.transport_error));
    if (r.write_failed) {
        QFile::remove(staging);
        co_return fail(QStringLiteral("could not write %1").arg(staging));
    }
    // A server's answer outside 2xx is its status; Qt also reports most of them as errors.
    if (r.status != 0 && !r.status_ok()) {
        QFile::remove(staging);
        co_return fail(QStringLiteral("download HTTP %1").arg(r.status));
    }
    // With status 0 no HTTP answer arrived; a timeout also ends here, since it aborts the reply.
    if (r.transport_error != 0 || !r.status_ok()) {
        QFile::remove(staging);
        co_return fail(QStringLiteral("download transport error %1").arg(r.transport_error));
    }
    if (!QFileInfo::exists(staging))
        co_return fail(QStringLiteral("download produced no file"));
    if (m.sizeBytes > 0) {
        QFile f(staging);
        // Catches a body shorter than stated. A file that cannot be opened counts as -1 and so
        // fails too.
        const qint64 got = f.open(QIODevice::ReadOnly) ? f.size() : -1;
        if (got != m.sizeBytes) {
            QFile::remove(staging);
            co_return fail(QStringLiteral("size mismatch: got %1 want %2").arg(got).arg(m.sizeBytes));
        }
    }
    // r.sha256 was computed from the bytes as they were written, so the file is not read a second
    // time.
    if (r.sha256 != m.sha256) {
        QFile::remove(staging);
        co_return fail(QStringLiteral("sha256 mismatch: got %1 want %2").arg(r.sha256, m.sha256));
    }

    // The state first: a stop after it leaves a staging pack the next start completes.
    // The durable writes wait on the disk, so they run off the main thread.
    ConfigFile next;
    next.set_value(STATE_SECTION, BASE_KEY, _installed);
    next.set_value(STATE_SECTION, APPLIED_KEY, m.patchVersion);
    next.set_value(STATE_SECTION, DIGEST_KEY, r.sha256);
    // A copy, because the job below runs on another thread and must not touch _state.
    const ConfigFile previous = _state;
    const QString state_file = state_path(), active = active_path();
    // Built into locals first: g++ 12 mishandles a capturing lambda inside a co_await.
    const auto promote = [next, previous, state_file, active, staging, dir]() -> QString {
        // If this save fails, the active pack has not been touched; dropping the staging file ends
        // the attempt.
        if (next.save(state_file) != ConfigFile::OK) {
            QFile::remove(staging);
            return QStringLiteral("state save failed; patch discarded");
        }
        // The old pack is still in place on a failure below: give it back its own state.
        const auto restore = [&] {
            // No sections means that there was no earlier state, so the new file is removed
            // instead of being replaced by an empty one.
            if (previous.get_sections().isEmpty())
                QFile::remove(state_file);
            else
                previous.save(state_file);
            QFile::remove(staging);
        };
        if (!QDir(dir).exists()) {
            restore();
            return QStringLiteral("could not open %1 for rename").arg(dir);
        }
        // replace_file() returns 0 on success, so the branch is entered with an error code only.
        if (const int err = StreamDownload::replace_file(staging, active)) {
            restore();
            return QStringLiteral("promote rename failed: %1").arg(err);
        }
        return QString();
    };
    QFuture<QString> job = QtConcurrent::run(promote);
    // The coroutine is suspended while the job writes, and _downloading stays set, so no other
    // call can touch the staging file meanwhile.
    const QString reason = co_await job;
    if (!self)
        co_return outcome(false, QStringLiteral("patch manager gone"), 0);
    if (!reason.isEmpty())
        co_return fail(reason);
    // Taken over after the job has succeeded; on a failure the state in memory still describes the
    // old pack.
    _state = next;
    say(QStringLiteral("staged OTA patch p%1 (APK %2) — applies next launch.").arg(m.patchVersion).arg(_installed));
    co_return outcome(true, QString(), m.patchVersion);
}
