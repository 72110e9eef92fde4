#include "core/backend/backend_http.h"

#include "core/app_info.h"
#include "core/build_config.h"

#include <QtGlobal>

const QString BackendHttp::PROD_BASE = QStringLiteral("https://" TORVA_PROD_API_HOST);
const QString BackendHttp::DEV_BASE = QStringLiteral("https://" TORVA_DEV_API_HOST);
const QString BackendHttp::LOCAL_BASE = QStringLiteral("http://127.0.0.1:5810");
const QString BackendHttp::PROD_FALLBACK_BASE = QStringLiteral("https://" TORVA_PROD_FALLBACK_HOST "/backend");
const QString BackendHttp::DEV_FALLBACK_BASE = QStringLiteral("https://" TORVA_DEV_FALLBACK_HOST "/backend");

QString BackendHttp::_resolve_base_url()
{
    const QString env_url = qEnvironmentVariable("TORVA_BACKEND_URL");
    if (!env_url.isEmpty())
        return env_url;
    const QString env = qEnvironmentVariable("TORVA_ENV");
    if (AppInfo::has_feature(QStringLiteral("prod")) || env == u"prod")
        return PROD_BASE;
    if (AppInfo::has_feature(QStringLiteral("dev")) || env == u"dev")
        return DEV_BASE;
    return LOCAL_BASE;
}

QString BackendHttp::fallback_base_for(const QString &base)
{
    if (base == PROD_BASE)
        return PROD_FALLBACK_BASE;
    if (base == DEV_BASE)
        return DEV_FALLBACK_BASE;
    return {};
}
