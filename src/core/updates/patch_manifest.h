#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The patch manifest as the version check hands it on. Every key is optional; a value
// of the wrong type reads as its default.
struct PatchManifest
{
    QString targetApkVersion;
    int patchVersion = 0;
    QString pckUrl;
    QString sha256;   // lower-cased
    qint64 sizeBytes = 0;
    QVariantList assets;
    bool empty = true;

    static PatchManifest from(const QVariantMap &manifest);
    // Readers shared with the asset entries.
    static QString text(const QVariantMap &m, const char *key);
    static qint64 whole(const QVariantMap &m, const char *key);
};
