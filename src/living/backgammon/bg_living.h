#pragma once

#include "living/backgammon/bg_steps.h"
#include "living/backgammon/living_checker.h"
#include "living/backgammon/living_die.h"
#include "living/board_moth.h"
#include "living/living_board.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QUrl>

#include <optional>

class StageSprite;
class QQuickItem;
class FxLayer;

// The living backgammon board: a painted table in perspective on which thirty checkers
// hop from point to point, knock a hit checker to the bar, stand up in the trays and walk
// back on an undo. It reduces each server state to a 28-slot position, finds the offered
// move that explains the change from the previous state and plays its legs, and lets the
// local player pick one of the offered moves by tapping an origin and then a target. Every
// die, move and hit is the server's; the board replays an offered move only on its copy.
class BgLiving : public LivingBoard
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BgLivingBase)
    Q_PROPERTY(QString near READ near_seat WRITE set_near NOTIFY near_changed)
    Q_PROPERTY(bool throws_over_jumps MEMBER throws_over_jumps NOTIFY near_changed)
    Q_PROPERTY(int AirZ MEMBER AirZ NOTIFY near_changed)
    // The near seat's half and the whole field, in the board item's coordinates (the scene
    // places the dice display by them).
    Q_PROPERTY(QRectF near_half READ near_half NOTIFY stage_changed)
    Q_PROPERTY(QRectF field READ field_box NOTIFY stage_changed)
    // The tea's steam: where it rises (plate pixels), its noise and the draught's gust 0..1.
    Q_PROPERTY(QPointF steam_at READ steam_at NOTIFY board_changed)
    Q_PROPERTY(QUrl noise_url READ noise_url CONSTANT)
    Q_PROPERTY(double gust READ draught NOTIFY air_changed)

public:
    static inline const QString DIR = QStringLiteral("scenes/game/backgammon/living/");
    static inline const QString LIGHT = QStringLiteral("light");
    static inline const QString DARK = QStringLiteral("dark");
    static inline const QString SHEET_LIGHT = QStringLiteral("pieces/checker_light.png");
    static inline const QString SHEET_DARK = QStringLiteral("pieces/checker_dark.png");
    static inline const QString DICE_SHEET = QStringLiteral("pieces/dice.png");
    static inline const QString NOISE = QStringLiteral("scenes/match/arena/noise.png");
    static constexpr double STEP = 74.0;
    static constexpr double DEPTH = 432.0;
    static constexpr double ROW = 62.0;
    static constexpr double FIELD_W = 2080.0;
    static constexpr double FIELD_H = 1040.0;
    static inline const QColor CYAN = QColor::fromRgbF(0.35f, 1.0f, 0.92f);
    static inline const QColor HIT_MARK = QColor::fromRgbF(1.0f, 0.36f, 0.22f);
    static inline const QColor HIT_LIGHT = QColor::fromRgbF(1.0f, 0.4f, 0.25f);
    static inline const QColor GOLD = QColor::fromRgbF(1.0f, 0.86f, 0.42f);
    static inline const QColor RIPPLE = QColor::fromRgbF(1.0f, 0.88f, 0.62f);
    static inline const QColor LANTERN = QColor::fromRgbF(1.0f, 0.62f, 0.24f);
    static inline const QColor DUST = QColor::fromRgbF(0.92f, 0.88f, 0.76f);
    static int SIDE(const QString &seat) { return seat == LIGHT ? 1 : -1; }

    // One placement of a checker: what the checker sprite draws.
    using Slot = CheckerSlot;

    explicit BgLiving(QQuickItem *parent = nullptr);
    ~BgLiving() override;

    // ---- the reading of states (static: the controllers clean states with them)
    static QJsonObject tidy(const QJsonObject &state);
    static QJsonArray _real(const QJsonValue &list);
    static QList<int> _read(const QJsonObject &state);
    static QString _seat_of(const QJsonObject &state);
    static BgMove _move_of(const QJsonObject &raw);
    static QList<BgMove> _moves_of(const QJsonObject &state);
    static std::optional<BgMove> _leading_to(const QJsonObject &s, const QList<int> &pos);
    static int _key_of(int position) { return BgSteps::key_of(position); }
    static QList<int> dice_of(const QJsonObject &state);

    QString near_seat() const { return near; }
    void set_near(const QString &seat);
    // Whether a roll that comes with a jump is still handed to the match's thrown dice.
    void set_throws_over_jumps(bool on) { throws_over_jumps = on; }

    // ---- geometry (screen coordinates unless said)
    Q_INVOKABLE QPointF spot(double x, double y) const;
    Q_INVOKABLE QRectF pile_rect(int pos, int n) const;
    Q_INVOKABLE QRectF stack_rect(int pos, int n = -1) const;
    Q_INVOKABLE QRectF column_rect(int pos) const;
    // [x0, x1, top] in board units.
    QList<double> strip(int pos) const;
    QRectF top_row_rect() const override;
    QRectF dice_rect(int n) const override { return dice_rect(n, QString()); }
    Q_INVOKABLE QRectF dice_rect(int n, const QString &seat) const;
    QString _own_seat() const override { return near; }
    void offer_targets(const QList<TargetEntry> &, const QString & = QString()) override {}
    void set_present(const QString &, bool) override {}
    // The board point's plate point, and a placement there.
    QPointF _bp(double x, double y) const;
    Slot _slot_at(double x, double y, double up = 0, double stand = 0, double dk = 1) const;
    Slot _slot(int k, int i, int n) const;
    int drawn(int k) const;
    QPolygonF _poly(int k) const;
    QPolygonF _zone(int k) const;
    // The screen point of a stage (plate) point, and the tap slot under one (-1 outside).
    QPointF screen_of(QPointF plate) const { return _view().map(plate); }
    int slot_under(QPointF plate) const;
    // Board units as the screen shows them: one bar or half span (the director's columns).
    QList<double> half_span(const QString &which) const;
    QList<double> bar_span() const;
    QRectF near_half() const;
    QRectF field_box() const { return mapRectFromScene(board_rect()); }

    // ---- what the controllers and tests read
    const QList<int> &position() const { return st; }
    QList<QPointer<LivingChecker>> pile(int k) const { return piles.value(k); }
    LivingChecker *checker(const QString &seat, int idx) const;
    int selection() const { return _sel; }
    const QList<BgMove> &offered() const { return moves; }
    QList<BgMove> ghosts_for_test() const;
    int ghost_count() const { return int(_ghosts.size()); }
    double lamp() const { return _lamp; }
    double draught() const { return _draught; }
    BoardMoth *moth() const { return _moth; }
    int rebuilds() const { return _rebuilds; }
    QList<int> shown_dice() const { return dice; }
    bool homography_ok() const { return _h_ok; }
    // The board's own dice (play without the match's thrown dice; none with external dice).
    QList<LivingDie *> own_dice() const;
    QPointF steam_at() const { return tea + QPointF(-8, -80); }
    static QUrl noise_url();

signals:
    void near_changed();
    void air_changed();

protected:
    void _ready() override;
    void _dress_dice() override;
    QList<QPointF> _field() const override;
    QJsonObject _tidy(const QJsonObject &state) const override { return tidy(state); }
    bool _is_news(const QJsonObject &was, const QJsonObject &state) const override;
    QList<int> _fresh_roll(const QJsonObject &was, const QJsonObject &state) override;
    Roll _roll_kept(const QJsonObject &was, const QJsonObject &state) override;
    void _jump_to(const QJsonObject &state) override;
    QCoro::Task<> _play_to(QJsonObject was, QJsonObject state) override;
    void _open_input(const QJsonObject &state) override;
    void _close_input() override;
    bool _on_tap(QPointF p) override;
    std::optional<StageCell> _glint_cell() override;
    QCoro::Task<> _celebrate(QString seat) override;
    void _frame(double dt) override;

private:
    void _read_geometry();
    QString _asks(const QJsonObject &state) const;
    QString _slot_colour(int k, const QList<int> &s) const;
    void _setup(const QList<int> &s);
    LivingChecker *_make_checker(const QString &colour);
    void _close_up(int k, LivingChecker *but = nullptr);
    void _show();
    void _clear_ghosts();
    void _set_turn_seat(const QString &seat);
    QCoro::Task<bool> _play_leg(int side, BgMove leg);
    QCoro::Task<bool> _unplay_leg(int side, BgMove leg);
    bool _needs_snap(const QList<int> &target) const;
    void _light_up(int k, const QColor &colour, double delay = 0, double peak = 0.55);
    void _clack(QPointF p, double k);
    void _cave_starts(QPointF p);
    QColor _seat_colour(const QString &seat) const;
    // The board's own dice.
    void _make_dice();
    QPointF _dice_home(const QString &seat) const;
    void _rest_dice(const QString &seat);
    QCoro::Task<> _hand_over(QString seat);
    QCoro::Task<> _cast(QString seat, QList<int> values);
    void _show_dice(const QList<int> &left);
    void _spend(int die);
    bool _dice_tap(QPointF p);

    QString near = DARK;
    bool throws_over_jumps = false;
    int AirZ = 2;
    QList<int> st;
    QList<int> dice;
    int _used = 0;
    QMap<int, QList<QPointer<LivingChecker>>> piles;
    QMap<QString, QList<QPointer<LivingChecker>>> _pool;
    QList<QPointer<LivingChecker>> _ghosts;
    QList<BgMove> moves;
    int _sel = -1;
    double _lamp = 1.0;
    double _draught = 0;
    int _rebuilds = 0;

    // board.json, read once.
    QTransform H;
    bool _h_ok = false;
    double D = 86;
    double y0 = 40, y1 = 1000;
    double tip0 = 472, tip1 = 568;
    struct Point
    {
        double x = 0, w = 0;
        bool top = false;
    };
    QList<Point> points;
    double bar0 = 1000, bar1 = 1080;
    QRectF well_light, well_dark;
    double left0 = 0, left1 = 1000, right0 = 1080, right1 = 2080;
    QPointF lantern, tea, tea_top;
    QList<StageCell> glints;

    QPointer<QQuickItem> _ground;
    QPointer<FxLayer> _ground_fx;
    QPointer<LivingDie> _own[2];
    QPointer<StageSprite> _glow;
    QPointer<BoardMoth> _moth;
    QRandomGenerator _rng;
};
