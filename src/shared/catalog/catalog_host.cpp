/*
 * Keeps one global host pointer, null until install sets it, and never deletes the host.
 */
#include "shared/catalog/catalog_host.h"

namespace {
CatalogHost *g_host = nullptr;
}

CatalogHost *CatalogHost::current()
{
    return g_host;
}

void CatalogHost::install(CatalogHost *host)
{
    g_host = host;
}

void CatalogHost::uninstall(CatalogHost *host)
{
    if (g_host == host)
        g_host = nullptr;
}
