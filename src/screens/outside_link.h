#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The one way a screen opens a link that came from outside (the app settings, an
// invitation): only an https address on a host the settings allow, or the messenger's
// own "tg:" scheme; anything else is refused with a log line and nothing opens.
class OutsideLink
{
public:
    // The messenger's hosts, always allowed; the app settings' "linkHosts" (a list of
    // host names) adds to them.
    static inline const QStringList MESSENGER_HOSTS{QStringLiteral("t.me"), QStringLiteral("telegram.me")};
    static inline const QString HOSTS_KEY = QStringLiteral("linkHosts");
    static inline const QString MESSENGER_SCHEME = QStringLiteral("tg");

    // The address to open, or an empty one when the text is refused (the reason logged).
    static QUrl checked(const QString &text, const QJsonObject &app_settings);
    // Opens the checked address with the operating system; false when refused or when the
    // system could not open it.
    static bool open(const QString &text, const QJsonObject &app_settings);

    // What opens an address: the operating system's browser or messenger (tests put a
    // recorder here).
    static inline std::function<bool(const QUrl &)> opener;

private:
    static QStringList allowed_hosts(const QJsonObject &app_settings);
};
