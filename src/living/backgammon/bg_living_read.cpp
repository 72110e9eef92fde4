// How the living backgammon board reads states: the hygiene of a state, its 28-slot
// position, the usable offered moves and the move that explains a change.

#include "living/backgammon/bg_living.h"

#include "core/log.h"

#include <cmath>

namespace {

const QString kBoardState = QStringLiteral("BoardState");
const QString kMoves = QStringLiteral("AvailableMovesByColumn");

bool is_number(const QJsonValue &v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

bool usable_from(int p)
{
    return p == -30 || p == -31 || (p >= 0 && p <= 23);
}

bool usable_to(int p)
{
    return p == 30 || p == 31 || (p >= 0 && p <= 23);
}

int whole(const QJsonValue &v)
{
    return LivingBoard::_num(v, 0);
}

int clamp15(int n)
{
    return std::clamp(n, 0, BgSteps::CHECKERS);
}

} // namespace

QJsonObject BgLiving::tidy(const QJsonObject &state)
{
    QJsonObject out = state;
    if (!out.value(kMoves).isObject())
        out.insert(kMoves, QJsonObject());
    const QJsonObject player{{QStringLiteral("PlayerId"), QString()},
                             {QStringLiteral("PiecesOnBar"), 0},
                             {QStringLiteral("PiecesOffBoard"), 0},
                             {QStringLiteral("GemRethrowsUsed"), 0}};
    QJsonObject b = _filled(state.value(kBoardState), {{QStringLiteral("Board"), QJsonArray()},
                                                       {QStringLiteral("Dice"), QJsonArray()},
                                                       {QStringLiteral("CurrentTurn"), QString()}});
    for (const char *key : {"Player1State", "Player2State"})
        b.insert(key, _filled(b.value(key), player));
    QJsonArray dice_out;
    for (int v : _ints(b.value(QStringLiteral("Dice"))))
        dice_out.append(v);
    b.insert(QStringLiteral("Dice"), dice_out);
    const QJsonArray board = b.value(QStringLiteral("Board")).toArray();
    QJsonArray points;
    for (int k = 0; k < 24; ++k) {
        const QJsonObject p = _filled(board.at(k), {{QStringLiteral("count"), 0}, {QStringLiteral("color"), 0}});
        const int n = whole(p.value(QLatin1String("count")));
        if (n < 0 || n > BgSteps::CHECKERS)
            Log::warn(QStringLiteral("bg living: point {k} holds {n} checkers, read as 0..15"),
                      {{QStringLiteral("k"), k}, {QStringLiteral("n"), n}});
        points.append(p);
    }
    if (board.size() > 24)
        Log::warn(QStringLiteral("bg living: a board of {n} points, those past 24 dropped"), {{QStringLiteral("n"), board.size()}});
    b.insert(QStringLiteral("Board"), points);
    out.insert(kBoardState, b);
    return out;
}

QJsonArray BgLiving::_real(const QJsonValue &list)
{
    QJsonArray out;
    if (!list.isArray())
        return out;
    for (const QJsonValue &e : list.toArray()) {
        const QJsonObject m = e.toObject();
        const QJsonValue f = m.value(QLatin1String("FromPosition")), t = m.value(QLatin1String("ToPosition"));
        if (!is_number(f) || !is_number(t))
            continue;
        const double fd = f.toDouble(), td = t.toDouble();
        if (fd != std::trunc(fd) || td != std::trunc(td) || !usable_from(int(fd)) || !usable_to(int(td)))
            continue;
        out.append(m);
    }
    return out;
}

QList<int> BgLiving::_read(const QJsonObject &state)
{
    QList<int> s(BgSteps::SLOTS, 0);
    const QJsonObject b = state.value(kBoardState).toObject();
    const QJsonArray board = b.value(QLatin1String("Board")).toArray();
    for (int k = 0; k < 24 && k < board.size(); ++k) {
        const QJsonObject p = board.at(k).toObject();
        const int n = clamp15(whole(p.value(QLatin1String("count"))));
        s[k] = whole(p.value(QLatin1String("color"))) == 1 ? n : -n;
    }
    const QJsonObject p1 = b.value(QLatin1String("Player1State")).toObject();
    const QJsonObject p2 = b.value(QLatin1String("Player2State")).toObject();
    s[BgSteps::BAR_LIGHT] = clamp15(whole(p1.value(QLatin1String("PiecesOnBar"))));
    s[BgSteps::BAR_DARK] = clamp15(whole(p2.value(QLatin1String("PiecesOnBar"))));
    s[BgSteps::TRAY_LIGHT] = clamp15(whole(p1.value(QLatin1String("PiecesOffBoard"))));
    s[BgSteps::TRAY_DARK] = clamp15(whole(p2.value(QLatin1String("PiecesOffBoard"))));
    return s;
}

QString BgLiving::_seat_of(const QJsonObject &state)
{
    const QJsonObject b = state.value(kBoardState).toObject();
    const QString turn = b.value(QLatin1String("CurrentTurn")).toString();
    const QString light = b.value(QLatin1String("Player1State")).toObject().value(QLatin1String("PlayerId")).toString();
    return turn == light ? LIGHT : DARK;
}

QList<int> BgLiving::dice_of(const QJsonObject &state)
{
    return _ints(state.value(kBoardState).toObject().value(QLatin1String("Dice")));
}

BgMove BgLiving::_move_of(const QJsonObject &raw)
{
    BgMove m;
    m.raw = raw;
    m.from = whole(raw.value(QLatin1String("FromPosition")));
    m.to = whole(raw.value(QLatin1String("ToPosition")));
    m.t = m.from < 0 ? 0 : (m.to > 23 ? 2 : 1);
    const QJsonValue die = raw.value(QLatin1String("DiceValue"));
    m.die = is_number(die) ? int(std::trunc(die.toDouble())) : 0;
    const QJsonValue hit = raw.value(QLatin1String("WasCaptured"));
    m.hit = hit.isBool() && hit.toBool();
    const QJsonValue legs = raw.value(QLatin1String("Legs"));
    if (legs.isArray()) {
        const QJsonArray all = legs.toArray();
        const QJsonArray usable = _real(all);
        // One unusable leg makes the move a single hop from its start to its end.
        if (usable.size() == all.size())
            for (const QJsonValue &l : usable)
                m.legs << _move_of(l.toObject());
    }
    return m;
}

QList<BgMove> BgLiving::_moves_of(const QJsonObject &state)
{
    QList<BgMove> out;
    const QJsonObject by = state.value(kMoves).toObject();
    // QJsonObject sorts its keys: the order of keys as received is lost there, so the keys
    // are taken in that (text) order, the order the auto-pilot and the tests share.
    for (auto it = by.constBegin(); it != by.constEnd(); ++it)
        for (const QJsonValue &m : _real(it.value()))
            out << _move_of(m.toObject());
    return out;
}

std::optional<BgMove> BgLiving::_leading_to(const QJsonObject &s, const QList<int> &pos)
{
    const QList<int> from = _read(s);
    const int side = SIDE(_seat_of(s));
    std::optional<BgMove> best;
    for (const BgMove &m : _moves_of(s)) {
        if (BgSteps::apply(from, side, m) != pos)
            continue;
        if (!best || m.legs.size() < best->legs.size())
            best = m;
    }
    return best;
}
