#pragma once

#include <QString>

// The one JSON-over-HTTP client of the backend. This file starts with the base-URL
// rule, which the error-report client also needs.
class BackendHttp
{
public:
    static constexpr double REQUEST_TIMEOUT_SEC = 20.0;
    static constexpr int TRANSIENT_RETRIES = 2;
    static constexpr int RETRY_DELAY_MS = 400;
    static const QString PROD_BASE;
    static const QString DEV_BASE;
    static const QString LOCAL_BASE;
    static const QString PROD_FALLBACK_BASE;
    static const QString DEV_FALLBACK_BASE;

    // TORVA_BACKEND_URL, else prod or dev by build tag or TORVA_ENV, else local.
    static QString _resolve_base_url();
    // The fallback paired with a base: only the production and development bases have one.
    static QString fallback_base_for(const QString &base);
};
