/*
 * Keeps a fixed table of pickup looks, the process-wide selected key and a cache of loaded icons.
 * The current icon is found by going from key to table index, from index to path, and from path to
 * image. An unknown key leaves that route at index -1 and continues with the fallback path.
 */
#include "shared/catalog/power_pickup_catalog.h"

#include "core/asset_resolver.h"

#include <QHash>

namespace {

PowerPickupCatalog::Pickup row(const char *key, const QString &name)
{
    const QString k = QString::fromLatin1(key);
    return {k, name, QStringLiteral("assets/ui/b/icons/icon_pickup_%1.png").arg(k)};
}

struct State
{
    QString selected = PowerPickupCatalog::DEFAULT_KEY;
    QHash<QString, QImage> icons;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

// index_of() and key_at() count by the row order: "gift" is 1, and key_at(1) gives "gift" back.
// Reordering the rows changes what an index kept elsewhere means.
const QList<PowerPickupCatalog::Pickup> PowerPickupCatalog::PICKUPS = {
    row("question", QStringLiteral("علامت سؤال")),
    row("gift", QStringLiteral("جعبه کادو")),
    row("chest", QStringLiteral("صندوق گنج")),
    row("crate", QStringLiteral("جعبه چوبی")),
    row("pouch", QStringLiteral("کیسه اسرار")),
    row("orb", QStringLiteral("گوی جادویی")),
    row("star", QStringLiteral("ستاره")),
    row("capsule", QStringLiteral("معجون قدرت")),
    row("gem", QStringLiteral("الماس")),
};

void PowerPickupCatalog::set_selected(const QString &key)
{
    // Checked on the way in, so selected_key() returns only keys that are in the table.
    state().selected = index_of(key) >= 0 ? key : DEFAULT_KEY;
}

QString PowerPickupCatalog::selected_key()
{
    return state().selected;
}

QImage PowerPickupCatalog::current_icon()
{
    return icon_for_path(path_for(state().selected));
}

QString PowerPickupCatalog::path_for(const QString &key)
{
    const int i = index_of(key);
    return i >= 0 ? PICKUPS.at(i).path : FALLBACK_PATH;
}

int PowerPickupCatalog::index_of(const QString &key)
{
    for (int i = 0; i < PICKUPS.size(); ++i) {
        if (PICKUPS.at(i).key == key)
            return i;
    }
    return -1;
}

QString PowerPickupCatalog::key_at(int index)
{
    return index >= 0 && index < PICKUPS.size() ? PICKUPS.at(index).key : DEFAULT_KEY;
}

QImage PowerPickupCatalog::icon_for_path(const QString &path)
{
    auto it = state().icons.constFind(path);
    if (it != state().icons.cend())
        return *it;
    const QString file = AssetResolver::exists(path) ? path : FALLBACK_PATH;
    if (!AssetResolver::exists(file))
        return {};
    const QImage image(AssetResolver::resolve(file));
    // Stored under the requested path even when the picture is the fallback, so the next request
    // for that path is a cache hit. A null image isn't stored and is tried again.
    if (!image.isNull())
        state().icons.insert(path, image);
    return image;
}

void PowerPickupCatalog::reset_for_test()
{
    state() = State{};
}
