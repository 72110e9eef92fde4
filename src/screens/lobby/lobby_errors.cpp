/*
 * Finds the sentence in three steps: the service's own plain words are compared first, then the
 * server's code is looked up in a table both functions share, and at last a general sentence is
 * used. Only that last step writes to the log, so a log line means a reason that has no sentence
 * of its own yet.
 */
#include "screens/lobby/lobby_errors.h"

#include <QDebug>
#include <QHash>

namespace {

// The game server's codes, as the services pass them on.
const QHash<QString, QString> &server_codes()
{
    // Built once, on the first call, and returned by reference. The callers take constFind and
    // constEnd from two separate calls, which is valid only because both reach the same hash.
    static const QHash<QString, QString> t{
        {QStringLiteral("MATCHMAKING_IN_GAME"), QStringLiteral("یک بازی دیگر از شما در جریان است")},
        {QStringLiteral("MATCHMAKING_UNKNOWN_GAME"), QStringLiteral("این بازی اکنون در دسترس نیست")},
        {QStringLiteral("MATCHMAKING_UNKNOWN_DIFFICULTY"), QStringLiteral("سطح ربات پذیرفته نشد")},
        {QStringLiteral("LOBBY_NOT_FOUND"), QStringLiteral("اتاق بازی پیدا نشد")},
        {QStringLiteral("LOBBY_FULL"), QStringLiteral("اتاق بازی پر است")},
        {QStringLiteral("LOBBY_NOT_INVITED"), QStringLiteral("این اتاق منتظر بازیکن دیگری است")},
        {QStringLiteral("LOBBY_IN_GAME"), QStringLiteral("یک بازی دیگر از شما در جریان است")},
        {QStringLiteral("LOBBY_INSUFFICIENT_BALANCE"), QStringLiteral("سکه کافی برای این بازی نداری")},
        {QStringLiteral("LOBBY_INVITE_NOT_FRIEND"), QStringLiteral("فقط می‌توانی دوستانت را دعوت کنی")},
        {QStringLiteral("LOBBY_INVITE_INVALID"), QStringLiteral("دعوت با اتاق بازی جور نیست")},
        {QStringLiteral("LOBBY_NOT_HOST"), QStringLiteral("فقط میزبان می‌تواند بازی را شروع کند")},
        {QStringLiteral("LOBBY_NOT_ENOUGH_PLAYERS"), QStringLiteral("اتاق بازی هنوز منتظر حریف است")},
        {QStringLiteral("READY_NOT_IN_LOBBY"), QStringLiteral("شما در لابی نیستید")},
    };
    return t;
}

} // namespace

namespace LobbyErrors {

QString matchmaking_text(const QString &reason)
{
    if (reason == u"timeout")
        return QStringLiteral("زمان جستجوی حریف تمام شد؛ دوباره تلاش کنید");
    if (reason == u"disconnected")
        return QStringLiteral("ارتباط با سرور قطع شد");
    // The whole reason has to be the code here; only spaces around it are forgiven.
    if (const auto it = server_codes().constFind(reason.trimmed()); it != server_codes().constEnd())
        return *it;
    qWarning().noquote() << QStringLiteral("LobbyErrors: matchmaking failed: %1").arg(reason);
    return QStringLiteral("جستجوی حریف ناموفق بود؛ دوباره تلاش کنید");
}

QString lobby_text(const QString &reason)
{
    if (reason == u"not_connected" || reason == u"disconnected")
        return QStringLiteral("ارتباط با سرور برقرار نیست");
    if (reason == u"not_authenticated")
        return QStringLiteral("ورود به سرور هنوز کامل نشده است؛ کمی بعد دوباره تلاش کنید");
    if (reason == u"only_host_can_start")
        return QStringLiteral("فقط میزبان می‌تواند بازی را شروع کند");
    // Takes the part before the first ": ", so "LOBBY_FULL: no seat left" is looked up as
    // "LOBBY_FULL". A reason without that separator is used whole.
    const QString code = reason.section(QStringLiteral(": "), 0, 0).trimmed();
    if (const auto it = server_codes().constFind(code); it != server_codes().constEnd())
        return *it;
    // Logs the full reason, with the description that was cut off for the lookup.
    qWarning().noquote() << QStringLiteral("LobbyErrors: lobby error: %1").arg(reason);
    return QStringLiteral("خطایی در اتاق بازی پیش آمد");
}

} // namespace LobbyErrors
