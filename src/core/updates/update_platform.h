#pragma once

#include <QString>
#include <QUrl>

// What the update flow asks of the operating system: which system this is, whether the
// APK install plugin is there, handing it a file, opening a link, and starting the app
// again. Android goes through JNI, other systems through Qt; tests install their own.
class UpdatePlatform
{
public:
    enum class System { Android, Ios, Other };

    virtual ~UpdatePlatform() = default;
    virtual System system() const = 0;
    virtual bool has_plugin(const QString &name) const = 0;
    // path: the APK's absolute file-system path.
    virtual void install_apk(const QString &plugin, const QString &path) = 0;
    virtual bool open_url(const QUrl &url) = 0;
    // Asks the system to start the app again once it exits, then quits.
    virtual void restart_and_quit() = 0;

    // The platform in use: the build's own unless a test installed one.
    static UpdatePlatform *current();
    // Takes no ownership; null goes back to the build's own.
    static void set_current(UpdatePlatform *platform);
};
