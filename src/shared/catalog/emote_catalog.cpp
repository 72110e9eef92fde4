/*
 * Holds a process-wide table of twelve emotes, built on first use, and writes the economy's
 * overrides into it in place. Lookups search the table by id and hand out copies, so a caller
 * can't change the shared rows, and a copy taken before a configure call keeps its old prices.
 * Icons are loaded on first request and cached by path, for table rows and for plain ids outside
 * the table alike.
 */
#include "shared/catalog/emote_catalog.h"

#include "core/json_read.h"

#include "core/asset_resolver.h"
#include "core/backend/economy_config.h"
#include "shared/catalog/catalog_host.h"

#include <QHash>
#include <QJsonValue>

namespace {

EmoteCatalog::Emote row(const char *id, const QString &name, int coins)
{
    const QString i = QString::fromLatin1(id);
    // The 0 is the gem price, so price_label() shows the coin price until the economy sets one in
    // gems.
    return {i, name, EmoteCatalog::path_of(i), coins, 0, true};
}

QList<EmoteCatalog::Emote> builtin()
{
    return {row("laugh", QStringLiteral("خنده"), 50),
            row("cry", QStringLiteral("گریه"), 50),
            row("angry", QStringLiteral("عصبانی"), 50),
            row("clap", QStringLiteral("تشویق"), 50),
            row("thumbsup", QStringLiteral("لایک"), 50),
            row("heart", QStringLiteral("قلب"), 100),
            row("poop", QStringLiteral("پی\u200Cپی"), 100),
            row("snail", QStringLiteral("حلزون"), 100),
            row("wine", QStringLiteral("نوشیدنی"), 150),
            row("cigar", QStringLiteral("سیگار برگ"), 150),
            row("middlefinger", QStringLiteral("انگشت وسط"), 200),
            row("crown", QStringLiteral("تاج"), 200)};
}

struct State
{
    QList<EmoteCatalog::Emote> emotes = builtin();
    int cooldown = EmoteCatalog::DEFAULT_COOLDOWN_SECONDS;
    QHash<QString, QImage> icons;
};

State &state()
{
    static State s;
    return s;
}

int whole(const QJsonValue &v, int fallback)
{
    return JsonRead::whole(v, fallback);
}

} // namespace

QJsonObject EmoteCatalog::Emote::to_json() const
{
    return {{"id", id}, {"display_name", display_name}, {"path", path},
            {"coin_price", coin_price}, {"gem_price", gem_price}, {"enabled", enabled}};
}

QList<EmoteCatalog::Emote> EmoteCatalog::EMOTES()
{
    return state().emotes;
}

int EmoteCatalog::cooldown_seconds()
{
    return state().cooldown;
}

QString EmoteCatalog::path_of(const QString &id)
{
    return QStringLiteral("assets/game/emotes/emote_%1.png").arg(id);
}

bool EmoteCatalog::is_plain_name(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        // Compared as ASCII ranges because QChar::isLetterOrNumber() would also take Persian
        // letters. A slash or a dot is refused, so an id can't add a folder or a suffix to the
        // path made from it.
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

void EmoteCatalog::configure_from_economy()
{
    const CatalogHost *host = CatalogHost::current();
    configure_from(host ? host->economy() : QJsonObject());
}

void EmoteCatalog::configure_from(const QJsonObject &economy)
{
    State &s = state();
    // The fallback is the current value, not the built-in one, here and for the prices below:
    // after one record moves a coin price from 50 to 80, the next record starts from 80.
    s.cooldown = whole(economy.value(QLatin1String("emoteCooldownSeconds")), s.cooldown);
    for (Emote &e : s.emotes) {
        const QJsonObject o = EconomyConfig::emote_override(economy, e.id);
        e.coin_price = whole(o.value(QLatin1String("coinPrice")), e.coin_price);
        e.gem_price = whole(o.value(QLatin1String("gemPrice")), e.gem_price);
        const QJsonValue on = o.value(QLatin1String("enabled"));
        // Only a real JSON boolean switches an emote; a missing field, a number or a string leaves
        // it as it was.
        if (on.isBool())
            e.enabled = on.toBool();
    }
}

QList<EmoteCatalog::Emote> EmoteCatalog::enabled_emotes()
{
    QList<Emote> out;
    for (const Emote &e : state().emotes) {
        if (e.enabled)
            out.append(e);
    }
    return out;
}

EmoteCatalog::Emote EmoteCatalog::info(const QString &id)
{
    for (const Emote &e : state().emotes) {
        if (e.id == id)
            return e;
    }
    // The empty id marks a miss; texture() and price_label() test for it.
    return Emote{{}, {}, {}, 0, 0, true};
}

QImage EmoteCatalog::texture(const QString &id)
{
    const Emote e = info(id);
    QString path = e.path;
    if (e.id.isEmpty()) {
        if (!is_plain_name(id))
            return {};
        path = path_of(id);
    }
    auto it = state().icons.constFind(path);
    if (it != state().icons.cend())
        return *it;
    if (!AssetResolver::exists(path))
        return {};
    const QImage image(AssetResolver::resolve(path));
    // A null image isn't cached, so the next request tries the file again.
    if (!image.isNull())
        state().icons.insert(path, image);
    return image;
}

QString EmoteCatalog::price_label(const QString &id)
{
    const Emote e = info(id);
    if (e.id.isEmpty())
        return QStringLiteral("0");
    // A gem price above 0 wins over the coin price: 3 gems and 50 coins give "3". The label holds
    // digits only, so the currency has to be read from the row.
    return QString::number(e.gem_price > 0 ? e.gem_price : e.coin_price);
}

void EmoteCatalog::reset_for_test()
{
    state() = State{};
}
