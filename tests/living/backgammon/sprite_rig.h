#pragma once

// What the sprite cases share: a fresh layer for the sprites of each test (they go with it),
// the built pictures' paths, and stepping in small frames until a movement resolves.

#include "support/test_loop.h"

#include <QObject>
#include <QQuickItem>
#include <QString>

#include <memory>

namespace SpriteRig {

inline constexpr double FRAME = 1.0 / 60;
inline const QString DIR = QStringLiteral("scenes/game/backgammon/living/");
inline const QString DOT = QStringLiteral("scenes/match/dice_throw/fx/glow_dot.png");

// Steps in frames of a millisecond until the movement resolves, for at most `within`.
template <typename T> bool finish(const T &done, double within = 5)
{
    return TestLoop::step_until([&] { return done->has_value(); }, within, 0.001);
}

} // namespace SpriteRig

class SpriteCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<QQuickItem> layer;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init() { layer = std::make_unique<QQuickItem>(); }
    void cleanup()
    {
        layer.reset();
        TestLoop::pump(1);
    }
};
