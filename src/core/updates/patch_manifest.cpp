/*
 * Turns a loosely typed manifest map into checked fields, with text() and whole() testing the
 * stored type so that a wrong one gives an empty string or 0.
 */
#include "core/updates/patch_manifest.h"

#include <QMetaType>
#include <cmath>
#include <limits>

QString PatchManifest::text(const QVariantMap &m, const char *key)
{
    const QVariant v = m.value(QLatin1String(key));
    // A number under a text key is not converted; it reads as empty.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

qint64 PatchManifest::whole(const QVariantMap &m, const char *key)
{
    const QVariant v = m.value(QLatin1String(key));
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong();
    // Fractions are cut towards zero: 1234.9 gives 1234 and -1.5 gives -1.
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Out of range or not a number reads as absent.
        return std::isfinite(d) && std::fabs(d) < 9.0e15 ? qint64(std::trunc(d)) : 0;
    }
    default:
        return 0;
    }
}

PatchManifest PatchManifest::from(const QVariantMap &m)
{
    PatchManifest p;
    p.empty = m.isEmpty();
    p.targetApkVersion = text(m, "targetApkVersion");
    const qint64 version = whole(m, "patchVersion");
    // Checked before narrowing to int: 2147483648 becomes 0 instead of wrapping to a negative
    // version.
    p.patchVersion = version > 0 && version <= std::numeric_limits<int>::max() ? int(version) : 0;
    p.pckUrl = text(m, "pckUrl");
    p.sha256 = text(m, "sha256").toLower();
    // Negative sizes become 0, which the download code takes as not stated.
    p.sizeBytes = qMax<qint64>(0, whole(m, "sizeBytes"));
    const QVariant assets = m.value(QStringLiteral("assets"));
    if (assets.typeId() == QMetaType::QVariantList)
        p.assets = assets.toList();
    return p;
}
