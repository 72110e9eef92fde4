/*
 * Animates the cells of a board picture by drawing them again, raised, pressed or glowing. setup
 * must come first, because requests for a tile it did not create are dropped. The request methods
 * only queue timed moves and flashes; step then reduces the queues to one lift and one glow per
 * tile, and own_sprites draws from those values.
 */
#include "living/board_cells.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

QPointF point_of(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return a.size() >= 2 ? QPointF(a.at(0).toDouble(), a.at(1).toDouble()) : QPointF();
}

} // namespace

BoardCells::BoardCells(QQuickItem *parent) : FxLayer(parent) {}

void BoardCells::setup(const QString &texture, const QJsonArray &cells, QSizeF plate_px)
{
    _texture = texture;
    // Without a given size the texture's own is used, and failing that 1, so the uv division below
    // never meets a zero.
    if (plate_px.width() <= 0 || plate_px.height() <= 0)
        plate_px = StageDraw::picture_size(texture);
    const double w = plate_px.width() > 0 ? plate_px.width() : 1, h = plate_px.height() > 0 ? plate_px.height() : 1;
    _tiles.clear();
    for (const QJsonValue &v : cells) {
        const QJsonObject c = v.toObject();
        const QJsonArray q = c.value(QLatin1String("q")).toArray();
        Tile t;
        QPointF mean;
        for (int i = 0; i < 4; ++i) {
            t.q[size_t(i)] = point_of(q.at(i));
            mean += t.q[size_t(i)] / 4;
        }
        for (int i = 0; i < 4; ++i) {
            // The quad is scaled about its mean before uv is taken from it, so the texture cut
            // matches the scaled shape. A corner at x 250 on a plate 1000 wide gets u 0.25.
            t.q[size_t(i)] = mean + (t.q[size_t(i)] - mean) * GAP;
            t.uv[size_t(i)] = QPointF(t.q[size_t(i)].x() / w, t.q[size_t(i)].y() / h);
        }
        t.p = c.contains(QLatin1String("p")) ? point_of(c.value(QLatin1String("p"))) : mean;
        t.s = c.value(QLatin1String("s")).toDouble();
        _tiles << t;
    }
    const int n = int(_tiles.size());
    _lift = QList<double>(n, 0.0);
    _glow = QList<double>(n, 0.0);
    _glow_col = QList<QColor>(n, QColor(Qt::white));
    _order.clear();
    for (int i = 0; i < n; ++i)
        _order << i;
    // Cells lower on the screen are drawn later, so they cover those behind them.
    std::stable_sort(_order.begin(), _order.end(), [this](int a, int b) { return _tiles[a].p.y() < _tiles[b].p.y(); });
    // Queued entries hold tile indices, which mean nothing once the tiles are replaced.
    _moves.clear();
    _flashes.clear();
}

double BoardCells::lift(int i) const
{
    return valid(i) ? _lift[i] : 0.0;
}

void BoardCells::press(int i, const QColor &colour, double hold, double k)
{
    if (!valid(i))
        return;
    // A painted-over tile does not move; it only flashes, and flash cuts its strength to 0.3 of
    // the normal, here 0.165 instead of 0.55.
    if (!_painted_over.contains(i))
        _moves << Move{i, 0.0, PRESS_SEC, -7.0 * k, 1};
    flash(i, colour, 0.0, hold, 0.55);
    wake();
}

void BoardCells::pop(int i, double h, double delay, double dur)
{
    if (!valid(i) || _painted_over.contains(i))
        return;
    // The delay is stored as negative time, and step ignores the entry until its time passes 0.
    _moves << Move{i, -delay, dur, h, 0};
    wake();
}

void BoardCells::flash(int i, const QColor &colour, double delay, double hold, double k)
{
    if (!valid(i))
        return;
    _flashes << Flash{i, -delay, colour, hold, _painted_over.contains(i) ? 0.3 * k : k};
    wake();
}

void BoardCells::shock(QPointF p, double h, double reach, double speed, const QColor &colour)
{
    if (reach <= 0 || speed <= 0)
        return;
    for (int i = 0; i < _tiles.size(); ++i) {
        const QPointF v = _tiles[i].p - p;
        const double far = std::hypot(v.x(), 1.35 * v.y());
        // Tiles within 8 of the centre are left out, so the wave starts around the struck cell.
        if (far <= 8 || far >= reach)
            continue;
        // With h 20, reach 200 and speed 400, a tile at distance 100 waits 0.25 s, rises 10 and
        // flashes at strength 0.25.
        const double delay = far / speed;
        if (h > 0)
            pop(i, h * (1 - far / reach), delay);
        if (colour.alpha() > 0)
            flash(i, colour, delay, 0.5, 0.5 * (1 - far / reach));
    }
}

void BoardCells::chase(const QList<int> &list, const QColor &colour, double step_sec, double h, double k)
{
    // An invalid index is skipped but still uses up its time slot.
    for (int n = 0; n < list.size(); ++n) {
        flash(list[n], colour, n * step_sec, 0.55, k);
        if (h > 0)
            pop(list[n], h, n * step_sec, PRESS_SEC);
    }
}

void BoardCells::step(double dt)
{
    // Cleared on each step because lifts from overlapping moves add up below.
    std::fill(_lift.begin(), _lift.end(), 0.0);
    std::fill(_glow.begin(), _glow.end(), 0.0);
    for (Move &m : _moves) {
        m.time += dt;
        if (m.time <= 0)
            continue;
        const double f = std::min(m.time / m.duration, 1.0);
        double v;
        // A press reaches full depth at about 0.385 of its time, then swings back with fading
        // strength. At f 0.631 the curve is -0.6, so a height of -7 gives a lift of +4.2 before it
        // settles at 0.
        if (m.kind == 1) {
            v = f < 0.385 ? std::sin(std::min(2.6 * f, 1.0) * M_PI / 2)
                          : std::cos((f - 0.385) / 0.615 * 2.5 * M_PI) * (1 - (f - 0.385) / 0.615);
        } else {
            // One full hop, then a rebound of 22%: a height of 20 peaks at 20 when f is 0.36 and
            // at 4.4 when f is 0.86.
            v = f < 0.72 ? std::sin(f / 0.72 * M_PI) : 0.22 * std::sin((f - 0.72) / 0.28 * M_PI);
        }
        _lift[m.tile] += m.height * v;
    }
    for (Flash &fl : _flashes) {
        fl.time += dt;
        if (fl.time <= 0)
            continue;
        const double level =
            fl.strength * std::min(fl.time / FLASH_RISE, 1.0) * std::clamp(1 - (fl.time - FLASH_RISE) / fl.hold, 0.0, 1.0);
        // Glows do not add up; the strongest flash sets both level and colour.
        if (level > _glow[fl.tile]) {
            _glow[fl.tile] = level;
            _glow_col[fl.tile] = fl.colour;
        }
    }
    _moves.removeIf([](const Move &m) { return m.time >= m.duration; });
    _flashes.removeIf([](const Flash &f) { return f.time >= f.hold + FLASH_RISE; });
}

void BoardCells::frame(double dt)
{
    // Stepped also on the frame after the last move ends: the lifts and glows go to 0.
    step(dt);
    FxLayer::frame(dt);
}

void BoardCells::own_sprites(QList<FxSprite> &out)
{
    using namespace StageDraw;
    for (int i : std::as_const(_order)) {
        const double lift = _lift[i], glow = _glow[i];
        // A tile at rest needs no sprite, as the board picture already shows it.
        if (std::abs(lift) < 0.3 && glow < 0.01)
            continue;
        const Tile &t = _tiles[i];
        std::array<QPointF, 4> top = t.q;
        if (std::abs(lift) >= 0.3) {
            const bool raised = lift > 0;
            // A raised face keeps its size and moves up by its lift. A pressed one shrinks and
            // sinks: a lift of -7 gives scale 0.9685 and a shift of 3.85 down.
            const double k = raised ? 1.0 : 1.0 + 0.0045 * lift;
            const QPointF shift(0, raised ? -lift : -0.55 * lift);
            for (auto &c : top)
                c = t.p + (c - t.p) * k + shift;
            QColor wall = WALL;
            if (!raised)
                wall = QColor::fromRgbF(WALL.redF() * 0.8f, WALL.greenF() * 0.8f, WALL.blueF() * 0.8f);
            // Covers the cell's resting place first, so its printed image does not show beside the
            // moved face.
            out << fill(t.q, wall, 1.0);
            // This strip joins the raised edge to its resting place, so corners 2 and 3 of a cell
            // must form its lower edge.
            if (raised)
                out << fill({top[3], top[2], t.q[2], t.q[3]}, lightened(WALL, 0.16), 1.0);
            FxSprite face;
            face.tex = _texture;
            face.quad = top;
            face.uv = t.uv;
            // Height brightens and depth darkens: a lift of 10 gives 1.08, and the gain stops at
            // 1.12 from 15 up.
            const double shade = 1 + std::clamp(0.008 * lift, -0.1, 0.12);
            face.r = face.g = face.b = shade;
            out << face;
        }
        // Drawn after the face and on the same moved corners, so the glow lies on top and follows
        // the tile.
        if (glow >= 0.01) {
            const QColor c = _glow_col[i];
            out << fill(top, lightened(c, 0.25), 0.55 * glow);
            outline(out, {top[0], top[1], top[2], top[3]}, 4, lightened(c, 0.45), glow);
        }
    }
}
