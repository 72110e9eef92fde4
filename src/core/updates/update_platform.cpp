/*
 * Answers the update flow's system requests, through JNI on Android and through Qt elsewhere; the
 * build compiles in one of the two classes. Callers get the object from current(), which prefers a
 * platform given to set_current() and otherwise uses a static one built on first use. Both restart
 * methods request the new start first and quit afterwards, since nothing here runs once the
 * process has ended.
 */
#include "core/updates/update_platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

#ifdef Q_OS_ANDROID
#include <QCoreApplication>
#include <QJniEnvironment>
#include <QJniObject>
#endif

namespace {

#ifdef Q_OS_ANDROID
// The install plugin is a Java class of the app's own package with a static
// installApk(Context, String).
QString plugin_class(const QString &name)
{
    return QStringLiteral("org/torva/app/") + name;
}

class AndroidPlatform final : public UpdatePlatform
{
public:
    System system() const override { return System::Android; }
    bool has_plugin(const QString &name) const override
    {
        // JNI wants the slash-separated class name. The temporary byte array lives until the end
        // of the full expression, so the pointer stays valid during the call.
        return QJniObject::isClassAvailable(plugin_class(name).toUtf8().constData());
    }
    void install_apk(const QString &plugin, const QString &path) override
    {
        QJniEnvironment env;
        QJniObject context(QNativeInterface::QAndroidApplication::context());
        QJniObject::callStaticMethod<void>(plugin_class(plugin).toUtf8().constData(), "installApk",
                                           "(Landroid/content/Context;Ljava/lang/String;)V", context.object(),
                                           QJniObject::fromString(path).object<jstring>());
        // JNI forbids most calls while a Java exception is pending, so one left by the plugin is
        // cleared here. The caller gets no result either way.
        if (env->ExceptionCheck())
            env->ExceptionClear();
    }
    bool open_url(const QUrl &url) override { return QDesktopServices::openUrl(url); }
    void restart_and_quit() override
    {
        // The launcher intent with a fresh task: the system starts the app again once
        // this process has gone.
        QJniEnvironment env;
        QJniObject context(QNativeInterface::QAndroidApplication::context());
        QJniObject pm = context.callObjectMethod("getPackageManager", "()Landroid/content/pm/PackageManager;");
        QJniObject package = context.callObjectMethod("getPackageName", "()Ljava/lang/String;");
        QJniObject intent = pm.callObjectMethod("getLaunchIntentForPackage",
                                                "(Ljava/lang/String;)Landroid/content/Intent;", package.object<jstring>());
        // Android returns a null intent for a package without a launcher activity; the app then
        // just quits.
        if (intent.isValid()) {
            // Android's CLEAR_TASK flag takes effect only together with NEW_TASK, hence both bits:
            // 0x10008000.
            constexpr jint NEW_TASK_CLEAR_TASK = 0x10000000 | 0x00008000;
            intent.callObjectMethod("addFlags", "(I)Landroid/content/Intent;", NEW_TASK_CLEAR_TASK);
            context.callMethod<void>("startActivity", "(Landroid/content/Intent;)V", intent.object());
        }
        if (env->ExceptionCheck())
            env->ExceptionClear();
        QCoreApplication::quit();
    }
};
#else
class DesktopPlatform final : public UpdatePlatform
{
public:
    System system() const override
    {
#ifdef Q_OS_IOS
        return System::Ios;
#else
        return System::Other;
#endif
    }
    bool has_plugin(const QString &) const override { return false; }
    void install_apk(const QString &, const QString &) override {}
    bool open_url(const QUrl &url) override { return QDesktopServices::openUrl(url); }
    void restart_and_quit() override
    {
        QStringList args = QCoreApplication::arguments();
        // The first argument is the program's own name, which startDetached takes separately. Left
        // in, it would reach the new process as an extra argument.
        if (!args.isEmpty())
            args.removeFirst();
        QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
        QCoreApplication::quit();
    }
};
#endif

// Returns a reference to the pointer, so set_current() can assign through the call and current()
// reads the same slot.
UpdatePlatform *&installed()
{
    static UpdatePlatform *p = nullptr;
    return p;
}

UpdatePlatform *native()
{
#ifdef Q_OS_ANDROID
    static AndroidPlatform p;
#else
    static DesktopPlatform p;
#endif
    return &p;
}

} // namespace

UpdatePlatform *UpdatePlatform::current()
{
    // Looked up at each call, so a change made by set_current() shows at the next current(); a
    // pointer fetched earlier stays as it was.
    return installed() ? installed() : native();
}

void UpdatePlatform::set_current(UpdatePlatform *platform)
{
    installed() = platform;
}
