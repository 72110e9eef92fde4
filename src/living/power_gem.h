#pragma once

#include "living/sprite_item.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QString>

#include <functional>

class Tween;

// A power gem floating over a board cell: a bobbing gem (or a blank gem showing the
// player's pickup icon), its glow and its shadow, following the cell's lift. Taking it
// lifts it away and frees it.
class PowerGem : public SpriteItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double take_f READ take_f WRITE set_take_f)

public:
    static constexpr double ICON_W = 92;
    static constexpr double ICON_K = 1.45;
    static inline const QString GEM = QStringLiteral("scenes/match/living/props/power.png");
    static inline const QString BLANK = QStringLiteral("scenes/match/living/props/power_blank.png");

    explicit PowerGem(QQuickItem *parent = nullptr);
    ~PowerGem() override;

    // The glow dot, whether the glow adds light, and the gem's size in stage pixels.
    void setup(const QString &dot, bool additive, double s);
    void set_lift(std::function<double()> lift) { _lift = std::move(lift); }
    // A pickup icon (a logical path) in a blank gem, or "" for the plain gem.
    void set_icon(const QString &texture);
    void take();

    bool gone() const { return _gone; }
    double appear() const { return _appear; }
    QString icon() const { return _icon; }
    // The gem's drawn scale (tests compare a gem with an icon and one without).
    double gem_scale() const { return _gem_k; }
    double take_f() const { return _take; }
    void set_take_f(double f);
    void set_seed(quint32 s) { _rng.seed(s); _t = _rng.generateDouble() * 9.0; }

private:
    void frame(double dt);
    void draw();

    QString _dot;
    bool _additive = true;
    QString _icon;
    std::function<double()> _lift;
    double _appear = 0, _t = 0, _gem_k = 0, _take = 0;
    bool _gone = false;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
    QPointer<Tween> _tween;
};
