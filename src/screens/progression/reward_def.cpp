/*
 * Turns inventory entries into reward rows and picks their pictures. from_inventory keeps the
 * reward items and passes each to from_entry, which gets a JSON record from the daily config or
 * through record_from, fills in defaults and builds the _RewardDef. A record without a key yields
 * no row, because the key becomes the row's Id. The functions keep no state between calls, and bad
 * input leads to a warning or a skipped entry rather than a failed list.
 */
#include "screens/progression/reward_def.h"

#include "core/asset_resolver.h"
#include "screens/progression/progression_texts.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtDebug>

namespace {

const QString ICONS = QStringLiteral("assets/ui/b/icons/");
// Built from ICONS, so it must stay below it: constants in one source file are initialised in
// order of definition.
const QString CHEST_COMMON = ICONS + QStringLiteral("icon_chest_common.png");

// A missing or non-numeric field gives 0, and a fraction is cut off, so 12.9 becomes 12. Numbers
// pass through a double and are exact up to 2^53.
qint64 whole(const QJsonObject &o, const char *key)
{
    return qint64(o.value(QLatin1String(key)).toDouble(0));
}

} // namespace

// Flattens the definition into plain maps and lists that QML can read by name; the pack becomes a
// list of IconKey and Amount maps.
QVariantMap _RewardDef::to_variant() const
{
    QVariantList pack;
    for (const _RewardPackEntry &e : Pack)
        pack.append(QVariantMap{{QStringLiteral("IconKey"), e.IconKey}, {QStringLiteral("Amount"), e.Amount}});
    return {{QStringLiteral("Id"), Id},
            {QStringLiteral("Source"), Source},
            {QStringLiteral("FarsiTitle"), FarsiTitle},
            {QStringLiteral("FarsiDescription"), FarsiDescription},
            {QStringLiteral("IconKey"), IconKey},
            {QStringLiteral("Level"), Level},
            {QStringLiteral("IsClaimed"), IsClaimed},
            {QStringLiteral("Pack"), pack}};
}

namespace reward_defs {

// Tests for the Unicode Arabic block, which also holds Persian digits and punctuation. One such
// character is enough, so a mixed text like "Bonus ۲" passes.
bool has_persian_letter(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    return false;
}

// Accepts the properties as an object or as a string of JSON. No value means they could not be
// read; an empty object means they were read but held nothing usable.
std::optional<QJsonObject> record_from(const QJsonValue &display_properties, const QString &item_id)
{
    QJsonObject record;
    if (display_properties.isObject()) {
        record = display_properties.toObject();
    } else if (display_properties.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(display_properties.toString().toUtf8());
        if (!doc.isObject()) {
            qWarning().noquote() << QStringLiteral("RewardData deserialize failed for %1").arg(item_id);
            return std::nullopt;
        }
        record = doc.object();
    } else {
        qWarning().noquote() << QStringLiteral("RewardData deserialize failed for %1").arg(item_id);
        return std::nullopt;
    }
    // The older shape is recognised by what it lacks: any amount, a title and a source. One of
    // these fields is enough for the record to be returned unchanged.
    const bool no_amounts = !record.contains(QLatin1String("coinAmount")) && !record.contains(QLatin1String("gemAmount"))
                            && !record.contains(QLatin1String("xpAmount"));
    if (no_amounts && !record.contains(QLatin1String("title")) && !record.contains(QLatin1String("source"))) {
        // The older shape: only FarsiTitle and Id.
        const QString title = record.value(QLatin1String("FarsiTitle")).toString();
        const QString key = record.value(QLatin1String("Id")).toString();
        if (title.isEmpty() && key.isEmpty() && record.value(QLatin1String("key")).toString().isEmpty()) {
            qWarning().noquote() << QStringLiteral("RewardData empty after parse for %1").arg(item_id);
            return QJsonObject{};
        }
        // {"FarsiTitle": "X", "Id": "b1"} gains title "X", key "b1" and source "Badge". Without an
        // Id, a key already in the record is kept; a record with only a key passes through
        // untouched.
        if (!title.isEmpty() || !key.isEmpty()) {
            record.insert(QStringLiteral("title"), title);
            if (!key.isEmpty())
                record.insert(QStringLiteral("key"), key);
            record.insert(QStringLiteral("source"), QStringLiteral("Badge"));
        }
    }
    return record;
}

std::optional<_RewardDef> from_entry(const QJsonObject &entry, const QJsonValue &daily)
{
    const QString item_id = entry.value(QLatin1String("Id")).toString();
    if (item_id.isEmpty())
        return std::nullopt;
    std::optional<QJsonObject> record;
    const QJsonValue props = entry.value(QLatin1String("DisplayProperties"));
    if (item_id.compare(DAILY_REWARD_ITEM, Qt::CaseInsensitive) == 0) {
        // The daily config wins over the entry's own properties. If neither gives anything, a
        // record with just the source is made, so the daily reward still gets a row.
        if (daily.isObject()) {
            record = daily.toObject();
        } else {
            if (entry.contains(QLatin1String("DisplayProperties"))) {
                qWarning().noquote()
                    << QStringLiteral("Daily reward config missing; falling back to DisplayProperties for %1").arg(item_id);
                record = record_from(props, item_id);
            }
            if (!record || record->isEmpty())
                record = QJsonObject{{QStringLiteral("source"), QStringLiteral("DailyReward")}};
        }
        // Set after the record is chosen, so the item id replaces any key that the config or the
        // properties brought along.
        record->insert(QStringLiteral("key"), item_id);
        if (!has_persian_letter(record->value(QLatin1String("title")).toString()))
            record->insert(QStringLiteral("title"), progression_texts::DAILY_TITLE);
        if (!has_persian_letter(record->value(QLatin1String("description")).toString()))
            record->insert(QStringLiteral("description"), progression_texts::DAILY_DESCRIPTION);
    } else if (entry.contains(QLatin1String("DisplayProperties"))) {
        record = record_from(props, item_id);
    }
    // Reached without a record when an ordinary entry has no DisplayProperties or has unreadable
    // ones.
    if (!record)
        return std::nullopt;
    const QString key = record->value(QLatin1String("key")).toString();
    if (key.isEmpty()) {
        qWarning().noquote() << QStringLiteral("RewardData.Key missing for %1; skipping unclaimable reward row").arg(item_id);
        return std::nullopt;
    }
    _RewardDef d;
    d.Id = key;
    d.Source = record->value(QLatin1String("source")).toString();
    d.FarsiTitle = record->value(QLatin1String("title")).toString();
    if (d.FarsiTitle.isEmpty())
        d.FarsiTitle = progression_texts::REWARD_TITLE;
    d.FarsiDescription = record->value(QLatin1String("description")).toString();
    // A missing, zero or negative level counts as 1.
    d.Level = qMax<qint64>(1, whole(*record, "level"));
    // The order here is the order of the pack. With coinAmount 500, gemAmount 0 and xpAmount 30
    // the row gets Golds 500 and Energy 30.
    for (const auto &[icon, field] : {std::pair{"Golds", "coinAmount"}, {"Gems", "gemAmount"}, {"Energy", "xpAmount"}}) {
        const qint64 amount = whole(*record, field);
        if (amount > 0)
            d.Pack.append({QString::fromLatin1(icon), amount});
    }
    return d;
}

// The rows keep the inventory's order, and entries that from_entry turns down are left out, so the
// result can be shorter than the number of reward items.
QList<_RewardDef> from_inventory(const QJsonArray &items, const QJsonValue &daily)
{
    QList<_RewardDef> out;
    for (const QJsonValue &v : items) {
        if (!v.isObject())
            continue;
        const QString id = v.toObject().value(QLatin1String("Id")).toString();
        // Ids compared without case, as the home badge counts them.
        if (id.compare(REWARD_ITEM, Qt::CaseInsensitive) != 0 && id.compare(DAILY_REWARD_ITEM, Qt::CaseInsensitive) != 0)
            continue;
        if (auto d = from_entry(v.toObject(), daily))
            out.append(*d);
    }
    return out;
}

// The id may be an item id, as daily rewards use, or the key inside the properties, as other
// rewards use, so both are compared, without case.
bool inventory_holds(const QJsonArray &items, const QString &reward_id)
{
    for (const QJsonValue &v : items) {
        const QJsonObject e = v.toObject();
        if (e.value(QLatin1String("Id")).toString().compare(reward_id, Qt::CaseInsensitive) == 0)
            return true;
        const QJsonValue props = e.value(QLatin1String("DisplayProperties"));
        QJsonObject record = props.toObject();
        if (props.isString())
            record = QJsonDocument::fromJson(props.toString().toUtf8()).object();
        if (record.value(QLatin1String("key")).toString().compare(reward_id, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The source decides first, and the icon key counts only when the source is empty: source "Badge"
// with key "Gems" gives the common chest, an empty source with "Gems" the gem picture.
QString icon_for(const QString &source, const QString &icon_key)
{
    const QString s = source.toLower();
    if (s == QLatin1String("levelup"))
        return ICONS + QStringLiteral("icon_level_shield.png");
    if (s == QLatin1String("dailyreward"))
        return ICONS + QStringLiteral("icon_chest_rare.png");
    if (s == QLatin1String("achievement"))
        return ICONS + QStringLiteral("icon_banner.png");
    if (!s.isEmpty())
        return CHEST_COMMON; // "admin", "default" and any other
    if (icon_key == QLatin1String("Gems"))
        return ICONS + QStringLiteral("icon_gems.png");
    if (icon_key == QLatin1String("Golds"))
        return ICONS + QStringLiteral("icon_coins.png");
    return CHEST_COMMON;
}

QString chip_icon_for(const QString &icon_key)
{
    if (icon_key == QLatin1String("Gems"))
        return ICONS + QStringLiteral("icon_gems.png");
    if (icon_key == QLatin1String("Golds"))
        return ICONS + QStringLiteral("icon_coins.png");
    if (icon_key == QLatin1String("Energy"))
        return ICONS + QStringLiteral("icon_xp.png");
    // A key reaches a path only as a plain name, and only to a picture the package holds.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_]+$"));
    // Lowercased before the match, since the pattern takes no capitals. "Star_2" looks for
    // icon_star_2.png, while a key with a slash or a dot falls through to the chest.
    const QString name = icon_key.toLower();
    if (plain.match(name).hasMatch()) {
        const QString own = ICONS + QStringLiteral("icon_%1.png").arg(name);
        // The ":/" prefix serves only the lookup in the Qt resources; the path is returned without
        // it, like the other icon paths.
        if (QFile::exists(QStringLiteral(":/") + own))
            return own;
    }
    return CHEST_COMMON;
}

} // namespace reward_defs
