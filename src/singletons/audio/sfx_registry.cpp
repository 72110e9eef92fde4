/*
 * Fills three tables, event sounds, interface clicks and music tracks, from lists baked into the
 * code, then lets a JSON file replace them one table at a time. Small helpers turn a folder and a
 * file stem into package paths. The constructor and load() both begin from the same baked lists,
 * so the tables are usable before load() runs and after it gives up. Once load() has read a file,
 * it makes sure that the music list still offers a "none" choice.
 */
#include "singletons/audio/sfx_registry.h"

#include "singletons/audio/sound_backend.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Both arguments go in with one arg() call, so a percent marker inside folder would not be
// replaced by file. For example, "dice" and "dice_roll_1" give
// "assets/audio/sfx/dice/dice_roll_1.ogg".
QString sfx(const QString &folder, const QString &file)
{
    return QStringLiteral("assets/audio/sfx/%1/%2.ogg").arg(folder, file);
}

// "name_1" .. "name_n"
QStringList numbered(const QString &folder, const QString &stem, int count)
{
    QStringList out;
    // Numbering starts at 1 and includes count: "piece_move" with 3 gives piece_move_1,
    // piece_move_2 and piece_move_3. A count of 0 gives an empty list.
    for (int i = 1; i <= count; ++i)
        out << sfx(folder, QStringLiteral("%1_%2").arg(stem).arg(i));
    return out;
}

// A list of one, so that events with a single recording have the same shape as those with
// variants.
QStringList single(const QString &folder, const QString &file)
{
    return {sfx(folder, file)};
}

// Keeps the order of the array and drops entries that are not strings: ["a.ogg", 3, "b.ogg"]
// becomes a.ogg, b.ogg.
QStringList string_list(const QJsonArray &array)
{
    QStringList out;
    for (const QJsonValue &v : array) {
        if (v.isString())
            out << v.toString();
    }
    return out;
}

} // namespace

SfxRegistry::Events SfxRegistry::builtin_events()
{
    const QString dice = QStringLiteral("dice"), pieces = QStringLiteral("pieces"), powers = QStringLiteral("powers"),
                  snl = QStringLiteral("snl"), cards = QStringLiteral("cards"), coins = QStringLiteral("coins"),
                  rewards = QStringLiteral("rewards"), victory = QStringLiteral("victory"),
                  mm = QStringLiteral("matchmaking"), timer = QStringLiteral("timer"), ui = QStringLiteral("ui"),
                  roulette = QStringLiteral("roulette");
    // An ordered list of rows, because the hash filled from it below has no order of its own. The
    // folder and stem need not follow the event's name: power_get lies under roulette, and
    // illegal_move uses the file illegal_move_1. dice_roll has eight files, seven numbered ones
    // and the wooden variant appended.
    const QVector<std::pair<QString, QStringList>> table = {
        {QStringLiteral("dice_roll"), numbered(dice, QStringLiteral("dice_roll"), 7) << sfx(dice, QStringLiteral("dice_roll_wood"))},
        {QStringLiteral("piece_move"), numbered(pieces, QStringLiteral("piece_move"), 3)},
        {QStringLiteral("piece_capture"), numbered(pieces, QStringLiteral("piece_capture"), 4)},
        {QStringLiteral("power_tornado"), single(powers, QStringLiteral("power_tornado"))},
        {QStringLiteral("power_tornado_move"), single(powers, QStringLiteral("power_tornado_move"))},
        {QStringLiteral("power_speed"), numbered(powers, QStringLiteral("power_speed"), 2)},
        {QStringLiteral("power_shield"), single(powers, QStringLiteral("power_shield"))},
        {QStringLiteral("power_reverse"), single(powers, QStringLiteral("power_reverse"))},
        {QStringLiteral("ladder_climb"), numbered(snl, QStringLiteral("ladder_climb"), 2)},
        {QStringLiteral("snake_approach"), numbered(snl, QStringLiteral("snake_approach"), 2)},
        {QStringLiteral("snake_bite"), single(snl, QStringLiteral("snake_bite"))},
        {QStringLiteral("snake_slide"), single(snl, QStringLiteral("snake_slide"))},
        {QStringLiteral("card_flip"), numbered(cards, QStringLiteral("card_flip"), 3)},
        {QStringLiteral("card_deal"), numbered(cards, QStringLiteral("card_deal"), 2)},
        {QStringLiteral("card_shuffle"), numbered(cards, QStringLiteral("card_shuffle"), 2)},
        {QStringLiteral("coin_add"), numbered(coins, QStringLiteral("coin_add"), 5)},
        {QStringLiteral("coin_payout"), numbered(coins, QStringLiteral("coin_payout"), 3)},
        {QStringLiteral("coin_chip"), single(coins, QStringLiteral("coin_chip"))},
        {QStringLiteral("reward_claim"), numbered(rewards, QStringLiteral("reward_claim"), 3)},
        {QStringLiteral("lootbox_open"), numbered(rewards, QStringLiteral("lootbox_open"), 2)},
        {QStringLiteral("promotion"), numbered(rewards, QStringLiteral("promotion"), 2)},
        {QStringLiteral("win_sting"), numbered(rewards, QStringLiteral("win_sting"), 2)},
        {QStringLiteral("reward_fanfare"), single(rewards, QStringLiteral("reward_fanfare"))},
        {QStringLiteral("victory_cheer"), numbered(victory, QStringLiteral("victory_cheer"), 14)},
        {QStringLiteral("matchmaking_search"), single(mm, QStringLiteral("matchmaking_search"))},
        {QStringLiteral("match_found"), single(mm, QStringLiteral("match_found"))},
        {QStringLiteral("time_warning"), single(timer, QStringLiteral("time_warning"))},
        {QStringLiteral("time_up"), single(timer, QStringLiteral("time_up"))},
        {QStringLiteral("timeout_lose"), numbered(timer, QStringLiteral("timeout_lose"), 2)},
        {QStringLiteral("illegal_move"), single(ui, QStringLiteral("illegal_move_1"))},
        {QStringLiteral("ui_tone"), numbered(ui, QStringLiteral("ui_tone"), 2)},
        {QStringLiteral("power_roulette_spin"), single(roulette, QStringLiteral("power_roulette_spin"))},
        {QStringLiteral("power_roulette_tick"), single(roulette, QStringLiteral("power_roulette_tick"))},
        {QStringLiteral("power_get"), single(roulette, QStringLiteral("power_get"))},
    };
    Events events;
    // Both members are filled from the same row, so each listed name has an entry in files. Row
    // names must be unique: a repeated one would be listed twice, while the hash kept just the
    // later files.
    for (const auto &[name, files] : table) {
        events.names << name;
        events.files.insert(name, files);
    }
    return events;
}

// Written as whole paths, because the first file lies outside the sfx folder that the path helper
// puts in front.
QStringList SfxRegistry::builtin_ui_clicks()
{
    return {QStringLiteral("assets/audio/ui_click.ogg"), QStringLiteral("assets/audio/sfx/ui/ui_tap.ogg")};
}

// The keys are the ones load() looks for in tracks from the registry file, so built-in and loaded
// records can be read alike.
QVariantMap SfxRegistry::music_track(const QString &key, const QString &display_name, const QString &path)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("display_name"), display_name}, {QStringLiteral("path"), path}};
}

QVariantList SfxRegistry::builtin_music_tracks()
{
    // In the last record the path "none" names no file; it stands for playing no music, and load()
    // recognises the record by that word.
    return {
        music_track(QStringLiteral("game_bgm"), QStringLiteral("موزیک بازی"), QStringLiteral("assets/audio/music/game_bgm.ogg")),
        music_track(QStringLiteral("calm_ambient"), QStringLiteral("آرام"), QStringLiteral("assets/audio/music/calm_ambient.ogg")),
        music_track(QStringLiteral("soft_ambient"), QStringLiteral("نسیم"), QStringLiteral("assets/audio/music/soft_ambient.ogg")),
        music_track(QStringLiteral("lounge_jazz"), QStringLiteral("جاز"), QStringLiteral("assets/audio/music/lounge_jazz.ogg")),
        music_track(QStringLiteral("mellow_electro"), QStringLiteral("الکترونیک"), QStringLiteral("assets/audio/music/mellow_electro.ogg")),
        music_track(QStringLiteral("none"), QStringLiteral("بدون موزیک"), QStringLiteral("none")),
    };
}

SfxRegistry::SfxRegistry()
    : _events(builtin_events())
    , _ui_clicks(builtin_ui_clicks())
    , _music_tracks(builtin_music_tracks())
{
}

void SfxRegistry::load(const QString &path)
{
    // Resetting first means that a second load() never keeps tables from an earlier file, even
    // when it returns early.
    _events = builtin_events();
    _ui_clicks = builtin_ui_clicks();
    _music_tracks = builtin_music_tracks();

    // Only the lookup uses the resolved path; the warnings show the path as the caller gave it.
    QFile file(resolve_sound_path(path));
    if (!file.exists()) {
        qWarning().noquote() << QStringLiteral("AudioManager: %1 missing — using baked fallback registry.").arg(path);
        return;
    }
    // A failed open leaves text empty, so an unreadable file takes the same exit as an empty or
    // blank one.
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    if (text.trimmed().isEmpty()) {
        qWarning().noquote() << QStringLiteral("AudioManager: %1 empty/unreadable — using baked fallback.").arg(path);
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    // fromJson() gives a null document on a syntax error, so this one test catches broken JSON as
    // well as a top-level array.
    if (!doc.isObject()) {
        qWarning().noquote() << QStringLiteral("AudioManager: %1 is not a JSON object — using baked fallback.").arg(path);
        return;
    }
    const QJsonObject root = doc.object();

    const QJsonValue sfx = root.value(QStringLiteral("sfx"));
    // A missing key, a wrong type or an empty object leaves the built-in events in place.
    if (sfx.isObject() && !sfx.toObject().isEmpty()) {
        // Starts empty because the file's table replaces the built-in one and is not merged with
        // it. A file that lists only dice_roll makes piece_move an unknown event.
        Events events;
        const QJsonObject table = sfx.toObject();
        // QJsonObject walks its keys in sorted order, so names from a file are listed by key and
        // not in the order they were written.
        for (auto it = table.begin(); it != table.end(); ++it) {
            events.names << it.key();
            // An event whose value is not a list stays known and plays nothing.
            events.files.insert(it.key(), it.value().isArray() ? string_list(it.value().toArray()) : QStringList());
        }
        _events = events;
    }

    const QJsonValue clicks = root.value(QStringLiteral("ui_click"));
    // An empty array keeps the built-in clicks, so a file cannot switch them off with [].
    if (clicks.isArray() && !clicks.toArray().isEmpty())
        _ui_clicks = string_list(clicks.toArray());

    const QJsonValue tracks = root.value(QStringLiteral("music_tracks"));
    // toVariantList() turns JSON objects into QVariantMap, the type the scan below looks for. The
    // records are taken over without checking their keys.
    if (tracks.isArray() && !tracks.toArray().isEmpty())
        _music_tracks = tracks.toArray().toVariantList();

    // Players must be able to choose no music, whatever tracks the file lists. The early returns
    // above can skip this step because the built-in list already has the record.
    bool has_none = false;
    // as_const keeps the loop from detaching, and so copying, the shared list.
    for (const QVariant &t : std::as_const(_music_tracks)) {
        // An entry that is not a record stays in the list; it just cannot count as the "none"
        // choice.
        if (t.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap m = t.toMap();
        // Either field is enough, so a file may give the silent choice a key of its own as long as
        // its path is "none".
        if (m.value(QStringLiteral("key")).toString() == QLatin1String("none")
            || m.value(QStringLiteral("path")).toString() == QLatin1String("none"))
            has_none = true;
    }
    if (!has_none)
        _music_tracks << music_track(QStringLiteral("none"), QStringLiteral("بدون موزیک"), QStringLiteral("none"));
}
