#pragma once

#include "game/backgammon/bg_dice_director.h"

#include <QHash>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QTransform>

#include <memory>
#include <optional>

class BgLiving;

// The dice director of the living backgammon match: the landing zones of the thrown dice
// come from the living board's projected geometry (each column is a Strip of the board),
// narrowed to the perspective frame of their half, and resting dice keep their spot on the
// table when the screen changes size.
class BgDiceDirectorLiving : public BgDiceDirector
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double MID = 520.0;
    static constexpr double FRAME = 24.0;

    // One board column as the director reads a classic column.
    class Strip
    {
    public:
        Strip(BgLiving *board, int key);
        QRectF get_global_rect();
        QRectF stack_rect_global(int n);

        QPointer<BgLiving> board;
        int key = 0;
        int stack_direction = BottomUp;
        QRectF most{0, 0, -1, 0};

    private:
        std::optional<QRectF> _column;
        QHash<int, QRectF> _piles;
    };

    explicit BgDiceDirectorLiving(QQuickItem *parent = nullptr);
    ~BgDiceDirectorLiving() override;

    void setup(DiceThrowBase *dice, QQuickItem *board, QQuickItem *hud, std::function<QString()> theme_key = {}) override;

    // What tests read: the geometry and a zone as the planner gets them.
    Geo geo() { return _geo(); }
    Zone zone_between(double x0, double x1, const Position &pos, const QString &colour, const Reach &landings)
    {
        const Geo g = _geo();
        return _zone(g, _columns(), x0, x1, pos, colour, landings);
    }
    // A new stage placement (after a change of screen size): resting dice keep their spot.
    void on_resized();
    QTransform placement() const;
    QTransform at() const { return _at; }

protected:
    void _begin_rattle(bool local) override;
    QVariantList _layout() override;
    void _apply_uses() override;
    Geo _geo() override;
    Columns _columns() override;
    Zone _zone(const Geo &g, const Columns &cols, double x0, double x1, const Position &pos, const QString &colour,
               const Reach &landings) override;

private:
    BgLiving *living() const;
    void reset_dice_transform();
    QPointF dice_middle() const;
    void put_back();

    QTransform _at;
    std::optional<QPointF> _spot;
    QMap<QString, std::shared_ptr<Strip>> _strips;
    QMetaObject::Connection _stage_conn;
};
