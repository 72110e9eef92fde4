#include "singletons/app_updater.h"

#include "core/app_paths.h"
#include "core/log.h"
#include "core/updates/stream_download.h"
#include "core/updates/update_platform.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/update_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>

namespace {


void toast(const QString &text)
{
    if (DialogManager *dm = DialogManager::Instance())
        dm->toast(text, DialogManager::INFO);
}

} // namespace

AppUpdater::AppUpdater(QObject *parent) : QObject(parent)
{
    _nam = new QNetworkAccessManager(this);
    _nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    if (!Instance())
        become_instance();
}

AppUpdater::~AppUpdater() = default;

AppUpdater *AppUpdater::start(QObject *parent)
{
    return Instance() ? Instance() : new AppUpdater(parent);
}


QString AppUpdater::apk_path() const
{
    return QDir(AppPaths::data_dir()).filePath(APK_DEST);
}

bool AppUpdater::open_link(const QString &url)
{
    const QUrl u(url);
    if (!StreamDownload::is_https(u)) {
        Log::warn(QStringLiteral("[AppUpdater] refusing to open a link that is not https: %1").arg(u.scheme()));
        return false;
    }
    return UpdatePlatform::current()->open_url(u);
}

QCoro::Task<> AppUpdater::start_full_update(QString apk_url, QString ios_url)
{
    switch (UpdatePlatform::current()->system()) {
    case UpdatePlatform::System::Ios:
        open_link(ios_url.isEmpty() ? apk_url : ios_url);
        co_return;
    case UpdatePlatform::System::Android:
        co_await android_update(apk_url);
        co_return;
    case UpdatePlatform::System::Other:
        open_link(apk_url);
        co_return;
    }
}

QCoro::Task<> AppUpdater::android_update(QString apk_url)
{
    UpdatePlatform *platform = UpdatePlatform::current();
    if (!platform->has_plugin(ANDROID_PLUGIN)) {
        toast(UpdateTexts::OPENING_LINK);
        open_link(apk_url);
        co_return;
    }
    if (_downloading)
        co_return;
    toast(UpdateTexts::DOWNLOADING);
    const QString path = apk_path();
    bool ok = false;
    const QUrl url(apk_url);
    const bool folder = QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!StreamDownload::is_https(url)) {
        Log::warn(QStringLiteral("[AppUpdater] refusing an APK URL that is not https: %1").arg(url.scheme()));
    } else if (folder) {
        _downloading = true;
        QPointer<AppUpdater> self(this);
        const StreamResult r = co_await StreamDownload::to_file(_nam, url, path, DOWNLOAD_TIMEOUT_SEC, max_apk_bytes);
        if (!self)
            co_return;
        _downloading = false;
        // Complete means every byte the server announced arrived.
        ok = r.started && r.transport_error == 0 && !r.write_failed && !r.over_limit && r.status_ok() && r.complete() &&
             QFileInfo(path).isFile();
        if (r.over_limit) {
            Log::warn(QStringLiteral("[AppUpdater] APK larger than the cap of %1 bytes; not installed").arg(max_apk_bytes));
            QFile::remove(path);
        } else if (!ok) {
            Log::warn(QStringLiteral("[AppUpdater] APK download failed (%1, HTTP %2, %3 of %4 bytes)")
                          .arg(r.transport_error)
                          .arg(r.status)
                          .arg(r.bytes)
                          .arg(r.announced));
            QFile::remove(path);
        }
    }
    if (!ok) {
        toast(UpdateTexts::APK_FAILED);
        open_link(apk_url);
        co_return;
    }
    UpdatePlatform::current()->install_apk(ANDROID_PLUGIN, QFileInfo(path).absoluteFilePath());
}
