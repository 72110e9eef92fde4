/*
 * Decides whether a link from outside may be opened, and opens it. Each open goes through the
 * check first, which trims and strictly parses the text, then tests user part, scheme, port and
 * host in that order. A refusal comes back as an empty QUrl, which is what the opening step tests
 * for. The allowed hosts are put together anew on each check, so changed settings count from the
 * next link on.
 */
#include "screens/outside_link.h"

#include <QDebug>
#include <QDesktopServices>
#include <QJsonArray>

namespace {

// Matches the host itself or a subdomain of it. The added dot matters: with "t.me" allowed,
// "a.t.me" passes while "xt.me" does not.
bool host_allowed(const QString &host, const QStringList &allowed)
{
    for (const QString &a : allowed)
        if (host == a || host.endsWith(u'.' + a))
            return true;
    return false;
}

void refuse(const QString &why)
{
    qWarning().noquote() << QStringLiteral("OutsideLink: refused a link: %1").arg(why);
}

} // namespace

QStringList OutsideLink::allowed_hosts(const QJsonObject &app_settings)
{
    QStringList hosts = MESSENGER_HOSTS;
    for (const QJsonValue &v : app_settings.value(HOSTS_KEY).toArray()) {
        const QString h = v.toString().trimmed().toLower();
        // Entries are lowered because the host is compared in lower case. Empty ones and ones
        // starting with a dot are skipped, so ".com" adds nothing.
        if (!h.isEmpty() && !h.startsWith(u'.'))
            hosts << h;
    }
    return hosts;
}

QUrl OutsideLink::checked(const QString &text, const QJsonObject &app_settings)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) {
        refuse(QStringLiteral("not an address"));
        return {};
    }
    const QString scheme = url.scheme().toLower();
    if (!url.userInfo().isEmpty()) {
        refuse(QStringLiteral("%1 address with a user part").arg(scheme));
        return {};
    }
    if (scheme == MESSENGER_SCHEME)
        return url;
    if (scheme != u"https") {
        refuse(QStringLiteral("scheme '%1'").arg(scheme));
        return {};
    }
    const QString host = url.host().toLower();
    // A port of -1 means the address names none; an explicit 443 is the same https port and passes
    // as well.
    if (host.isEmpty() || (url.port() != -1 && url.port() != 443) || !host_allowed(host, allowed_hosts(app_settings))) {
        refuse(QStringLiteral("host '%1'").arg(host));
        return {};
    }
    return url;
}

bool OutsideLink::open(const QString &text, const QJsonObject &app_settings)
{
    const QUrl url = checked(text, app_settings);
    if (url.isEmpty())
        return false;
    // Only scheme and host are logged; the path and query stay out of the log.
    qInfo().noquote() << QStringLiteral("OutsideLink: opening %1://%2").arg(url.scheme(), url.host());
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}
