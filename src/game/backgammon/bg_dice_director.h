#pragma once

#include "game/backgammon/bg_dice_planner.h"

#include <QFuture>
#include <QJsonObject>
#include <QLineF>
#include <QMap>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class DiceThrowBase;

// Turns the stream of backgammon states into throws of the match's two physical dice:
// rattles near the thrower, has a worker search a throw that lands clear of the checkers,
// launches it, dims spent dice, shows the doubles use marks and fades the turn's dice.
// A roll that arrives while older dice still fly or rest before a clear waits for them.
// Non-visual; the living backgammon director subclasses it and replaces the hooks.
class BgDiceDirector : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString local_id MEMBER local_id)
    Q_PROPERTY(int seed_override MEMBER seed_override)

public:
    static constexpr double FRAME_IN = 36.0;
    static constexpr double MIN_RATTLE_SEC = 0.35;
    static constexpr int PLAN_DEADLINE_MSEC = 220;
    static constexpr double FADE_SEC = 0.3;
    static constexpr int STILL_FRAMES = 3;
    static constexpr double CLEAR_HOLD_SEC = 0.8;
    static constexpr double HELD_MAX_SEC = 20.0;
    static inline const QList<int> WINS{4, 3, 5, 2, 6};
    static constexpr double ZONE_H = 400.0;
    static constexpr double BAR_HALF = 75.0;
    static inline const QString TASK_NAME = QStringLiteral("bg dice placement");

    // What the director keeps of a state to tell a roll from a move.
    struct Digest
    {
        bool valid = false;
        QString turn;
        QList<int> dice;
        int moves = 0;
        int rethrows = 0;
        QString p1;
        QVariantMap to_variant() const;
    };

    struct HeldRoll
    {
        QJsonObject state;
        Digest digest;
        bool instant = false;
        QList<int> remaining;
        bool over = false;
        double t0 = 0;
    };

    // Board geometry in global pixels; `valid` false is the empty record (board not usable).
    struct Geo
    {
        bool valid = false;
        QRectF board, play, half_local, half_opp, bar;
        double rail_x = 0;
        // The side lines of the two halves (left then right, each inner edge pair) where a
        // board draws its halves in perspective; empty for a flat board.
        QList<QLineF> sides;
        QVariantList to_variant() const;
    };

    enum StackDirection { TopDown = 0, BottomUp = 1 };
    // One column as the director reads it (the column contract of the board's columns).
    struct Column
    {
        QRectF global_rect;
        int stack_direction = BottomUp;
        std::function<QRectF(int)> stack_rect_global;
        QRectF get_global_rect() const { return global_rect; }
    };
    // Keyed "0".."23" (points), "bar_w" and "bar_b".
    using Columns = QMap<QString, Column>;

    // [count, colour] per key: "0".."23", "bar_w", "bar_b"; colour "w", "b" or "".
    struct Stack
    {
        int count = 0;
        QString colour;
        bool operator==(const Stack &) const = default;
    };
    using Position = QMap<QString, Stack>;
    // Estimated arrivals per point key, hits on the opponent's bar key.
    using Reach = QMap<QString, int>;

    struct Zone
    {
        QRectF rect;
        double h = 0;
    };

    // The worker's copy of a job's top level; the worker writes only `result`.
    struct Work
    {
        BgDiceJob job;
        BgPlacementResult result;
    };

    struct PlacementJob
    {
        bool valid = false;
        BgDiceJob planner;
        int gen = 0;
        bool instant = false;
        std::shared_ptr<const QJsonObject> state;
        std::shared_ptr<const Digest> digest;
        std::shared_ptr<const QVariantList> layout;
        QList<int> values;
        bool local = false;
        double job_usec = 0;
        double main_usec = 0;
        int still = 0;
        std::shared_ptr<Work> work;
        QFuture<void> task;
    };

    explicit BgDiceDirector(QQuickItem *parent = nullptr);
    ~BgDiceDirector() override;

    QString local_id;
    int seed_override = 0;

    // Hook 1. The theme source gives the dice theme key.
    virtual void setup(DiceThrowBase *dice, QQuickItem *board, QQuickItem *hud,
                       std::function<QString()> theme_key = {});
    // The match scene's set-up: the thrown dice, the board view and its dice display.
    Q_INVOKABLE void setup_from_scene(QObject *dice, QQuickItem *board, QQuickItem *hud);
    Q_INVOKABLE void stop();
    bool is_active() const;
    Q_INVOKABLE void roll_pressed();
    void on_state(const QJsonObject &state);
    Q_INVOKABLE void on_state_variant(const QVariantMap &state);

    static Digest digest(const QJsonObject &state);
    static QString classify(const Digest &prev, const Digest &next);

    static Position position_of(const QJsonObject &state);
    static Reach landings_for(const Position &pos, const QString &colour, int a, int b);
    static int _grow_to(const QString &key, int n, const QString &colour_at_key, const QString &mover, int estimate);
    static QRectF _stack_rect(const Column &col, int n);
    PlacementJob _make_job(const QJsonObject &state, const Digest &digest, bool local);

    // State a test or a subclass reads.
    int generation() const { return _gen; }
    bool clear_pending() const { return _clear_pending; }
    bool has_held_roll() const { return _held.has_value(); }
    const std::optional<HeldRoll> &held_roll() const { return _held; }
    QList<int> remaining() const { return _remaining; }
    QList<int> throw_values() const { return _values; }
    bool has_pending_job() const { return _job.valid; }
    bool job_running() const { return _job.valid && _job.task.isValid() && !_job.task.isFinished(); }
    bool is_resting() const { return _resting; }
    const PlacementJob &pending_job() const { return _job; }
    bool is_doubles() const { return _doubles; }
    int orphan_count() const { return int(_orphans.size()); }
    bool is_stopped() const { return _stopped; }
    // The uses left per die of a double with `remaining` dice left.
    static QList<int> double_uses_left(int remaining);
    // Which of the two dice are spent when only `remaining` are left (not a double).
    static QList<bool> plain_spent(const QList<int> &values, const QList<int> &remaining);
    // Blocks until every worker task has returned (leaving the tree does it).
    void join_all();

signals:
    void planned(const QVariantMap &info);
    void landed(const QVariantMap &info);
    void rolling(bool local);
    void roll_timed_out();
    void holding_old_roll(bool on);

protected:
    // Hooks 2 to 7.
    virtual void _begin_rattle(bool local);
    virtual QVariantList _layout();
    virtual void _apply_uses();
    virtual Geo _geo();
    virtual Columns _columns();
    virtual Zone _zone(const Geo &g, const Columns &cols, double x0, double x1, const Position &pos,
                       const QString &colour, const Reach &landings);

    void itemChange(ItemChange change, const ItemChangeData &data) override;

    QPointer<DiceThrowBase> _dice;
    QPointer<QQuickItem> _board;
    QPointer<QQuickItem> _hud;
    std::function<QString()> _theme_key;
    bool _resting = false;
    bool _doubles = false;

    QString theme() const { return _theme_key ? _theme_key() : QString(); }
    // The dice display's use marks (a missing display is skipped).
    void hud_hide_marks();
    void hud_show_marks(const QList<QRectF> &rest_rects, const QList<int> &uses_left);

private:
    void frame(double dt);
    void start_roll(const QJsonObject &state, const Digest &digest, bool instant);
    void dispatch(PlacementJob job, double roll_t0);
    void launch(PlacementJob job);
    void set_clear_pending(bool on, bool announce = true);
    void clear_dice();
    void after_hold();
    void on_settled(const QVariantList &values);
    void on_impacted(const QPointF &at, double strength);
    void mark_spent();
    static QString values_text(const QList<int> &v);

    Digest _prev;
    int _gen = 0;
    PlacementJob _job;
    std::vector<QFuture<void>> _orphans;
    double _rattle_t0 = -1;
    bool _rattle_local = false;
    QList<int> _values;
    bool _local = false;
    bool _clear_pending = false;
    int _clear_gen = -1;
    QList<int> _remaining;
    bool _first_impact = false;
    bool _stopped = false;
    std::optional<HeldRoll> _held;
    quint64 _ticker_id = 0;
    bool _connected = false;
};
