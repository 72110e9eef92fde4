/*
 * Reads developer options from the command line once and serves them through static getters. The
 * first getter call parses the arguments into a cached Flags value, and later calls reuse it until
 * reset_for_test() replaces it. The automatic actions and is_active() also require a debug build,
 * while the other getters return what was passed in any build.
 */
#include "core/dev_flags.h"

#include "core/app_info.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRandomGenerator>
#include <optional>

namespace {

struct Flags
{
    QString client;
    QString user;
    bool auto_login = false;
    bool auto_restore = false;
    int phase = 1;
    QString game;
    QString session;
    bool debug_build = false;
    QStringList args;
};

// Empty until the first read; flags() fills it and reset_for_test() overwrites it.
std::optional<Flags> &parsed()
{
    static std::optional<Flags> flags;
    return flags;
}

// The user arguments: those after a "--" separator. Desktop runs without one pass
// every argument after the program name.
QStringList user_arguments()
{
    const QStringList all = QCoreApplication::arguments();
    const int sep = all.indexOf(QStringLiteral("--"));
    // With app x -- --user=a only --user=a is left; without the separator x would be included as
    // well.
    if (sep >= 0)
        return all.mid(sep + 1);
    return all.mid(1);
}

Flags parse(const QStringList &args, bool debug_build)
{
    Flags f;
    f.debug_build = debug_build;
    f.args = args;
    static const char hex[] = "0123456789abcdef";
    // A new session id of 8 hexadecimal digits for each parse, so it stays the same while the
    // cached flags do.
    for (int i = 0; i < 8; ++i)
        f.session += QLatin1Char(hex[QRandomGenerator::global()->bounded(16)]);

    bool any = false;
    for (const QString &arg : args) {
        // Other arguments are passed over here but remain in f.args.
        if (arg.isEmpty() || !arg.startsWith(QStringLiteral("--")) || arg == u"--")
            continue;
        any = true;
        const QString body = arg.mid(2);
        // Splits at the first =, so --user=a=b gives the value a=b. Keys ignore case, and a bare
        // --autologin gets the value true.
        const int eq = body.indexOf(u'=');
        const QString key = (eq >= 0 ? body.left(eq) : body).toLower();
        const QString value = eq >= 0 ? body.mid(eq + 1) : QStringLiteral("true");
        if (key == u"client")
            f.client = value.trimmed();
        else if (key == u"user")
            f.user = value.trimmed();
        else if (key == u"game")
            f.game = value.trimmed();
        else if (key == u"autologin")
            f.auto_login = true;
        else if (key == u"autorestore")
            f.auto_restore = true;
        else if (key == u"phase") {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            // Text that is not a number leaves phase at its default of 1.
            if (ok)
                f.phase = n;
        }
    }
    if (debug_build && any) {
        qInfo().noquote() << QStringLiteral("DevFlags: client=%1 user=%2 autologin=%3 phase=%4 game=%5 session=%6")
                                 .arg(f.client, f.user, f.auto_login ? "true" : "false")
                                 .arg(f.phase)
                                 .arg(f.game, f.session);
    }
    return f;
}

const Flags &flags()
{
    auto &p = parsed();
    // The first read must come after QCoreApplication exists, since arguments() is empty without
    // it and that result would be cached.
    if (!p)
        p = parse(user_arguments(), AppInfo::is_debug_build());
    return *p;
}

} // namespace

QString DevFlags::client_id() { return flags().client; }
QString DevFlags::user() { return flags().user; }
bool DevFlags::auto_login() { return flags().auto_login && flags().debug_build; }
bool DevFlags::auto_restore() { return flags().auto_restore && flags().debug_build; }
int DevFlags::phase() { return flags().phase; }
QString DevFlags::game_type() { return flags().game; }
QString DevFlags::session_id() { return flags().session; }
QStringList DevFlags::user_args() { return flags().args; }
bool DevFlags::debug_build() { return flags().debug_build; }

bool DevFlags::is_active()
{
    const Flags &f = flags();
    // A user or game alone does not count: --user=a gives false, --client=a or --phase=2 gives
    // true in a debug build.
    return f.debug_build && (!f.client.isEmpty() || f.auto_login || f.phase == 2);
}

void DevFlags::reset_for_test(const QStringList &user_args, bool debug_build)
{
    parsed() = parse(user_args, debug_build);
}
