#pragma once

#include "core/app_service.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// The full app update: opens the store or download link for the system, or on Android
// downloads the APK into the app's own folder and hands it to the install plugin.
class AppUpdater : public QObject, public AppService<AppUpdater>
{
    Q_OBJECT
public:
    static inline const QString ANDROID_PLUGIN = QStringLiteral("TorvaUpdater");
    static inline const QString APK_DEST = QStringLiteral("update/torva-update.apk");
    static constexpr double DOWNLOAD_TIMEOUT_SEC = 600.0;
    // Far above any build of the app; an answer without a length stops here and is not
    // installed.
    static constexpr qint64 MAX_APK_BYTES = 512LL * 1024 * 1024;
    qint64 max_apk_bytes = MAX_APK_BYTES;

    explicit AppUpdater(QObject *parent = nullptr);
    ~AppUpdater() override;

    // Makes the application's instance (tests make their own).
    static AppUpdater *start(QObject *parent);

    // The running service (made on first use).

    QCoro::Task<> start_full_update(QString apk_url, QString ios_url = QString());

    QString apk_path() const;
    bool downloading() const { return _downloading; }

private:
    QCoro::Task<> android_update(QString apk_url);
    // Only https links reach the system.
    static bool open_link(const QString &url);

    bool _downloading = false;
    QNetworkAccessManager *_nam = nullptr;
};
