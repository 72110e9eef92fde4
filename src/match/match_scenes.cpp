/*
 * Turns a game type into the path of its classic or living match scene. path_for gathers the live
 * inputs (the economy, the command line, the stored preference) and hands them to choose, which
 * takes everything but the packaging and controller checks as arguments. Choosing a living scene
 * needs each condition to hold, and a known game falls back to its classic path when one fails.
 * After install, the game manager reaches path_for through a function pointer, while
 * set_controller_class must have run before a living scene can be chosen.
 */
#include "match/match_scenes.h"

#include "core/dev_flags.h"
#include "core/local_prefs.h"
#include "core/updates/patch_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "singletons/game_manager.h"

#include <QDir>
#include <QJsonValue>
#include <QUrl>

namespace match_scenes {

namespace {

// The table order is the order classic_of searches.
const QStringList &GAME_ORDER()
{
    static const QStringList order{QStringLiteral("backgammon"), QStringLiteral("ludo"), QStringLiteral("snakeLadder")};
    return order;
}

// A boolean as itself; anything else (missing, a number, a text, null) counts as on.
bool bool_or_on(const QJsonValue &v)
{
    return v.isBool() ? v.toBool() : true;
}

// Returns a reference to the pointer, so set_controller_class can assign through it and both sides
// share one variable.
const QMetaObject *&controller_class()
{
    static const QMetaObject *cls = nullptr;
    return cls;
}

// A spelling not in the table passes through unchanged, so "ludo" stays "ludo" and an unknown type
// is turned away later by choose.
QString game_id_of(const QString &game_type)
{
    return CANONICAL().value(game_type, game_type);
}

} // namespace

const SceneTable &CLASSIC()
{
    static const SceneTable t{
        {QStringLiteral("backgammon"), routes::BACKGAMMON_MATCH},
        {QStringLiteral("ludo"), routes::LUDO_MATCH},
        {QStringLiteral("snakeLadder"), routes::SNL_MATCH},
    };
    return t;
}

const SceneTable &LIVING()
{
    static const SceneTable t{
        {QStringLiteral("backgammon"), routes::BACKGAMMON_MATCH_LIVING},
        {QStringLiteral("ludo"), routes::LUDO_MATCH_LIVING},
        {QStringLiteral("snakeLadder"), routes::SNL_MATCH_LIVING},
    };
    return t;
}

const QMap<QString, QString> &CANONICAL()
{
    static const QMap<QString, QString> t{
        {QStringLiteral("Backgammon"), QStringLiteral("backgammon")},
        {QStringLiteral("Ludo"), QStringLiteral("ludo")},
        {QStringLiteral("SnakesAndLadders"), QStringLiteral("snakeLadder")},
        {QStringLiteral("SnakeLadder"), QStringLiteral("snakeLadder")},
    };
    return t;
}

QString path_for(const QString &game_type)
{
    const GameManager *gm = GameManager::Instance();
    const QJsonObject economy = gm ? gm->Economy : QJsonObject();
    return choose(game_type, economy, forced_boards(DevFlags::user_args(), DevFlags::debug_build()), LIVING(),
                  player_prefers_classic());
}

QString choose(const QString &game_type, const QJsonObject &economy, const QString &forced, const SceneTable &living,
               bool prefers_classic)
{
    const QString id = game_id_of(game_type);
    if (!CLASSIC().contains(id))
        return {};
    // A forced value overrides both the switch and the player's preference: "living" asks for the
    // living board, "classic" rules it out. The checks below still apply to a forced "living".
    const bool wanted = forced.isEmpty() ? switched_on(id, economy) && !prefers_classic : forced == u"living";
    const QString candidate = living.value(id);
    if (wanted && !candidate.isEmpty() && is_packaged(candidate) && app_is_new_enough())
        return candidate;
    return CLASSIC().value(id);
}

// Answers for the present settings, since path_for decides anew; it does not tell which scene is
// already open.
bool is_living(const QString &game_type)
{
    const QString path = path_for(game_type);
    return !path.isEmpty() && LIVING().values().contains(path);
}

QString classic_of(const QString &scene_path)
{
    for (const QString &id : GAME_ORDER())
        if (scene_path == CLASSIC().value(id) || scene_path == LIVING().value(id))
            return CLASSIC().value(id);
    return {};
}

bool player_prefers_classic()
{
    return LocalPrefs::get_value(PREF_SECTION, PREF_KEY, false).toBool();
}

void set_player_prefers_classic(bool value)
{
    LocalPrefs::set_value(PREF_SECTION, PREF_KEY, value);
}

bool switched_on(const QString &game_id, const QJsonObject &economy)
{
    // With {"livingBoards": {"ludo": false}} ludo is off and backgammon on; "enabled": false turns
    // off all games, as does a plain false in place of the object. With no game manager the
    // economy is empty, which counts as on.
    const QJsonValue v = economy.value(CONFIG_KEY);
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        return bool_or_on(o.value(QLatin1String("enabled"))) && bool_or_on(o.value(game_id));
    }
    return bool_or_on(v);
}

QString forced_boards(const QStringList &arguments, bool debug)
{
    if (!debug)
        return {};
    for (const QString &arg : arguments) {
        if (!arg.startsWith(BOARDS_ARG))
            continue;
        const QString value = arg.mid(BOARDS_ARG.size()).trimmed().toLower();
        // An unknown value does not end the search, so the first valid argument wins: "--boards=x
        // --boards=Living" gives "living".
        if (value == u"classic" || value == u"living")
            return value;
    }
    return {};
}

bool app_is_new_enough(const QMetaObject *cls)
{
    // indexOfMethod also searches base classes and returns -1 when nothing matches; it needs the
    // exact normalized signature, so renaming the method switches the living boards off.
    return cls && cls->indexOfMethod("_begin_conclusion()") >= 0;
}

bool app_is_new_enough()
{
    return app_is_new_enough(controller_class());
}

void set_controller_class(const QMetaObject *cls)
{
    controller_class() = cls;
}

bool is_packaged(const QString &scene_path)
{
    const QUrl url = SceneRegistry::url(scene_path);
    if (url.scheme() != QLatin1String("qrc") || !SceneRegistry::url_exists(url))
        return false;
    // Cleaning first resolves any ".." in the path. The added slash keeps a sibling folder apart:
    // with a root of "/p", "/p/a" is inside and "/pq/a" is not.
    const QString path = QDir::cleanPath(url.path());
    const QString pack = PatchManager::MOUNT_ROOT;
    return path != pack && !path.startsWith(pack + u'/');
}

void install()
{
    GameManager::scene_for_game = &path_for;
}

} // namespace match_scenes
