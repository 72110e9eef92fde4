/*
 * Works out which league a player stands in from cup counts per game, and puts the result into
 * rows and frames. Raw counts pass through cups_of(), the LeagueService turns them into a tier and
 * sub-level, and tier 0 stands for no league. For the local player, counts from the loaded player
 * state take precedence over those handed in, which remain the fallback until that state has
 * loaded.
 */
#include "match/overlays/social_league.h"

#include "core/asset_resolver.h"
#include "core/backend/league_service.h"
#include "core/json_read.h"
#include "core/services/match_league.h"
#include "core/services/player_state.h"
#include "match/overlays/league_frame.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/ui_parts.h"
#include "singletons/game_manager.h"

namespace {

// A count that can be read: a number (or numeric text) of 0 or more; -1 otherwise.
qint64 cups_of(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return -1;
    const int t = v.userType();
    if (t != QMetaType::Int && t != QMetaType::LongLong && t != QMetaType::Double && t != QMetaType::UInt &&
        t != QMetaType::ULongLong && t != QMetaType::Float)
        return -1;
    const double d = v.toDouble();
    // Fractions are cut off, so 12.9 gives 12. The -1 keeps an unreadable count apart from a real
    // 0.
    return d < 0 ? -1 : static_cast<qint64>(d);
}

} // namespace

// An explicit service wins over the game manager's. The result can be null, and callers then
// report tier 0.
const LeagueService *SocialLeague::service(const LeagueService *given)
{
    if (given)
        return given;
    GameManager *gm = GameManager::Instance();
    return gm ? gm->League : nullptr;
}

// The higher tier wins and cups only break ties: 200 cups at tier 2 beat 300 at tier 1. When both
// are equal, the game listed earlier in GAMES stays. Without a service each tier is 0, so the
// largest count decides.
QJsonObject SocialLeague::best(const QVariant &league_cups, const LeagueService *league)
{
    // Cups start at -1 so that a readable 0 still beats "nothing known" and names its game. A
    // result that keeps -1 had no usable count.
    QJsonObject result{{"tier", 0}, {"sub", 0}, {"cups", -1}, {"game", ""}};
    if (league_cups.userType() != QMetaType::QVariantMap && league_cups.userType() != QMetaType::QJsonObject)
        return result;
    const QVariantMap cups = league_cups.toMap();
    const LeagueService *svc = service(league);
    for (const QString &game : GAMES) {
        const qint64 c = cups_of(cups.value(game));
        if (c < 0)
            continue;
        int tier = 0, sub = 0;
        // A count of 0 is not resolved and stays at tier 0, unlike in league_of(), which passes 0
        // to the service.
        if (svc && c > 0) {
            const QJsonObject r = svc->resolve(game, c);
            tier = r.value(QLatin1String("Tier")).toInt();
            sub = r.value(QLatin1String("SubLevel")).toInt();
        }
        const int cur_tier = result.value(QLatin1String("tier")).toInt();
        const qint64 cur_cups = result.value(QLatin1String("cups")).toInteger();
        if (tier > cur_tier || (tier == cur_tier && c > cur_cups))
            result = QJsonObject{{"tier", tier}, {"sub", sub}, {"cups", c}, {"game", game}};
    }
    return result;
}

// Until the player's state or statistics have loaded, each game maps to a null value and not to 0,
// so callers can tell unknown from no cups. Once loaded, negative counts are raised to 0.
QVariantMap SocialLeague::own_cups()
{
    GameManager *gm = GameManager::Instance();
    const bool known = gm && gm->PlayerState && (gm->PlayerState->has_loaded || gm->PlayerState->statistics_loaded);
    QVariantMap out;
    for (const QString &game : GAMES)
        out.insert(game, known ? QVariant(std::max<qint64>(0, MatchLeague::local_cups(game))) : QVariant());
    return out;
}

QJsonObject SocialLeague::league_of(const QString &game, const QVariant &cups, const LeagueService *league)
{
    const qint64 c = cups_of(cups);
    const LeagueService *svc = service(league);
    if (c < 0 || !svc)
        return {{"tier", 0}, {"sub", 0}};
    const QJsonObject r = svc->resolve(game, c);
    return {{"tier", r.value(QLatin1String("Tier")).toInt()}, {"sub", r.value(QLatin1String("SubLevel")).toInt()}};
}

// Takes the kind of object best() returns; its empty game, when no count was usable, gives tier 0.
QJsonObject SocialLeague::line_league(const QJsonObject &info, const LeagueService *league)
{
    const QString game = info.value(QLatin1String("game")).toString();
    if (game.isEmpty())
        return {{"tier", 0}, {"sub", 0}};
    return league_of(game, info.value(QLatin1String("cups")).toVariant(), league);
}

QJsonObject SocialLeague::for_player(const QString &player_id, const QVariant &league_cups, const LeagueService *league)
{
    if (!player_id.isEmpty() && player_id == MatchLeague::local_id()) {
        const QJsonObject own = best(own_cups(), league);
        // Cups of -1 mean the own counts are not loaded yet, so the passed-in ones are used below.
        if (own.value(QLatin1String("cups")).toInteger() >= 0)
            return own;
    }
    return best(league_cups, league);
}

QJsonObject SocialLeague::board_league(const QVariantMap &entry, const QString &game, const LeagueService *league)
{
    QVariant cups;
    if (!entry.isEmpty() && !game.isEmpty()) {
        const QString id = entry.value(QStringLiteral("PlayerId")).toString();
        // A null value from own_cups() falls through to the entry's LeagueCups on the next line,
        // so the own row is not blanked while the state loads.
        const QVariant own = !id.isEmpty() && id == MatchLeague::local_id() ? own_cups().value(game) : QVariant();
        cups = own.isValid() && !own.isNull() ? own : entry.value(QStringLiteral("LeagueCups")).toMap().value(game);
    }
    if (entry.isEmpty() || game.isEmpty())
        return QJsonObject{{"tier", 0}, {"sub", 0}};
    return league_of(game, cups, league);
}

void SocialLeague::show_board_line(QQuickItem *row, const QVariantMap &entry, const QString &game, const LeagueService *league)
{
    if (!row)
        return;
    const QJsonObject l = board_league(entry, game, league);
    const int tier = l.value(QLatin1String("tier")).toInt();
    const int sub = l.value(QLatin1String("sub")).toInt();
    // A leaderboard row the caller handed in: its league parts are filled by name.
    if (QObject *line = UiParts::find_unique(row, QStringLiteral("LeagueRow")))
        line->setProperty("visible", tier > 0);
    if (QObject *label = UiParts::find_unique(row, QStringLiteral("LeagueLabel")))
        label->setProperty("text", tier_label(tier, sub));
    if (QObject *medal = UiParts::find_unique(row, QStringLiteral("LeagueMedal"))) {
        const QString icon = medal_for(tier);
        // Writes an empty URL when there is no medal, which clears a picture the row already
        // shows.
        medal->setProperty("source", icon.isEmpty() || !AssetResolver::exists(icon) ? QUrl() : AssetResolver::resolve_url(icon));
    }
}

void SocialLeague::apply(LeagueFrame *frame, const QJsonObject &info)
{
    if (frame)
        frame->set_league(JsonRead::whole(info, QStringLiteral("tier")), JsonRead::whole(info, QStringLiteral("sub")));
}

QString SocialLeague::medal_for(int tier)
{
    // MEDALS has an empty string at index 0, so the tier is the index itself. The range check is
    // needed because at() must not be called out of bounds.
    return tier >= 1 && tier <= 3 ? MEDALS.at(tier) : QString();
}

QUrl SocialLeague::medal_url(int tier)
{
    const QString medal = medal_for(tier);
    return !medal.isEmpty() && AssetResolver::exists(medal) ? AssetResolver::resolve_url(medal) : QUrl();
}

QString SocialLeague::tier_name(int tier)
{
    switch (tier) {
    case 1: return QStringLiteral("برنز");
    case 2: return QStringLiteral("نقره");
    case 3: return QStringLiteral("طلا");
    default: return {};
    }
}

// sub counts from 1, hence the minus one: tier 2 with sub 3 joins the second tier name with the
// last entry of subs. A sub outside 1 to 3 leaves the tier name alone, and an unknown tier gives
// empty text.
QString SocialLeague::tier_label(int tier, int sub)
{
    const QString name = tier_name(tier);
    if (name.isEmpty())
        return {};
    static const QStringList subs = {QStringLiteral("پایه"), QStringLiteral("میانه"), QStringLiteral("عالی")};
    if (sub < 1 || sub > 3)
        return name;
    return QStringLiteral("%1 · %2").arg(name, subs.at(sub - 1));
}

// Matches the exact spellings in GAMES, capitals included; anything else gives an empty name.
QString SocialLeague::game_name(const QString &game)
{
    if (game == u"backgammon")
        return QStringLiteral("تخته نرد");
    if (game == u"ludo")
        return QStringLiteral("منچ");
    if (game == u"snakeLadder")
        return QStringLiteral("مار و پله");
    return {};
}
