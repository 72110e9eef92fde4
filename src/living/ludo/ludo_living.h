#pragma once

#include "living/living_board.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

class Camp;
class Fish;
class SnlFxMaterial;
class StageSprite;

// A token's spot on the stage: its point, the cell size there and the cell's quad (empty
// when the record has none).
struct LudoSpot
{
    QPointF p;
    double s = 0;
    QPolygonF q;
};

// One change the move inference found between two shown states: a walk (forward, or out of
// the yard), a walk back, a whirl of several tokens, or tokens knocked to their yards.
struct LudoChange
{
    enum Kind { WALK, BACK, WHIRL, KNOCK };
    Kind kind = WALK;
    QList<std::pair<QString, int>> tokens; // walker first; for WHIRL and KNOCK all of them
    int from = -1, to = -1;                // WALK: steps; BACK: to, and `hops` steps back
    int hops = 0;
    QList<std::pair<QString, int>> victims; // a WALK's knocked-back tokens
    bool boost = false;
    bool operator==(const LudoChange &o) const
    {
        return kind == o.kind && tokens == o.tokens && from == o.from && to == o.to && hops == o.hops
               && victims == o.victims && boost == o.boost;
    }
};

// The animated ludo board: a painted four-seat plate in perspective, turned so the local
// seat lies at the near left, sixteen character pieces walking the ring and the lanes, a
// campfire and four mats in each yard, a cup at the centre. It converts the server's track
// indexes into seat-relative steps, works out from two states which token went where (a
// walk of at most 12, a walk back, a whirl for anything else), offers the server's moves as
// taps on tokens and marks, and celebrates a win. It decides no rule.
class LudoLiving : public LivingBoard
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LudoLivingBase)
    Q_PROPERTY(QString local_seat READ local_seat WRITE set_local_seat NOTIFY local_seat_changed)

public:
    static inline const QStringList SEATS{QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("yellow"),
                                          QStringLiteral("green")};
    static inline const QMap<int, QString> SERVER_SEATS{
        {1, QStringLiteral("yellow")}, {2, QStringLiteral("blue")}, {3, QStringLiteral("red")}, {4, QStringLiteral("green")}};
    static inline const QMap<QString, QString> SERVER_KEY{{QStringLiteral("yellow"), QStringLiteral("YellowPlayer")},
                                                          {QStringLiteral("blue"), QStringLiteral("BluePlayer")},
                                                          {QStringLiteral("red"), QStringLiteral("RedPlayer")},
                                                          {QStringLiteral("green"), QStringLiteral("GreenPlayer")}};
    static inline const QMap<QString, int> SERVER_START{
        {QStringLiteral("red"), 0}, {QStringLiteral("blue"), 13}, {QStringLiteral("yellow"), 26}, {QStringLiteral("green"), 39}};
    // Corner keys in play order: near left, far left, far right, near right.
    static inline const QStringList CLOCK{QStringLiteral("green"), QStringLiteral("red"), QStringLiteral("blue"),
                                          QStringLiteral("yellow")};
    static constexpr int RING = 52;
    static constexpr int LAST_RING = 51;
    static constexpr int HOME = 57;
    static constexpr int MAX_WALK = 12;
    static constexpr double DONE_K = 0.72;
    static inline const QString DIR = QStringLiteral("scenes/game/ludo/living/");
    static inline const QString PLATE = QStringLiteral("plate_%1.png");
    static inline const QString MAT = QStringLiteral("scenes/match/living/props/mat.png");
    static inline const QString CUP = QStringLiteral("assets/ui/b/icons/icon_cup.png");
    static inline const QPointF CUP_AT{1254, 734};
    static constexpr double MIDDLE_X = 1358;
    static const QList<QPointF> &FIELD();
    static const QMap<QString, QList<QPointF>> &CAMPS();
    static const QMap<QString, QList<QPointF>> &HOMES();
    static const QList<QList<QPointF>> &OFFS();
    static const QList<std::pair<QPointF, QPointF>> &FISH_SPOTS();
    static constexpr double UNCLEAR_SEC = 0.3;

    explicit LudoLiving(QQuickItem *parent = nullptr);
    ~LudoLiving() override;

    QString local_seat() const { return _local; }
    // Written before the board is ready; ignored afterwards.
    void set_local_seat(const QString &seat);

    // ---- the pure reading of states (tests reach them)
    static int _step_of(const QString &seat, int track);
    // The seat that sits in the corner `corner` when `local` sits at the near left.
    static QString seat_in_corner(const QString &local, const QString &corner);
    // The inferred changes from shown steps to new steps under power p (seats by SEATS).
    static QList<LudoChange> _infer(const QMap<QString, QList<int>> &from, const QMap<QString, QList<int>> &to, int power);
    // A walk back of n hops from `from`: the steps it passes, the last one its end.
    static QList<int> back_path(int from, int n);
    // Token steps of a tidied state (-1 for tokens it does not list).
    static QMap<QString, QList<int>> _places(const QJsonObject &state);
    static int _need(const QJsonObject &state);
    static QString winner_in(const QJsonObject &state);

    // ---- the turned board
    int _ring_index(const QString &seat, int step) const;
    int _tile(const QString &seat, int step) const;
    QList<int> _lane(const QString &seat) const;
    LudoSpot _spot(const QString &seat, int i, std::optional<int> step = std::nullopt);
    bool _safe(const QString &seat, int step) const;
    int power_cell(int server_ring) const;
    QMap<QString, QList<int>> positions() const { return pos; }
    QString corner_of(const QString &seat) const { return _corner.value(seat); }
    int far_tile() const { return _far_tile; }
    Camp *fire_of(const QString &seat) const;
    QString plate_seat() const { return _plate_seat; }
    QList<QVariantMap> options() const { return _opts; }
    int focus() const { return _focus; }
    bool cup_lit() const { return _cup_lit; }
    StageSprite *cup() const { return _cup; }
    // Stage points on the screen (the window scene), without the jitter.
    QPointF screen_point(QPointF p) const { return _view().map(p); }
    QRectF screen_box(const QList<QPointF> &points) const { return _box(points); }

    // ---- hooks and public virtuals
    QString _own_seat() const override { return _local; }
    QList<Actor *> _own_actors() const override { return actors.value(_local); }
    Actor *piece_node(const QString &seat, int idx) const override;
    QRectF top_row_rect() const override;
    QRectF dice_rect(int n) const override;

signals:
    void local_seat_changed();

protected:
    void _ready() override;
    void _seat_changed(const QString &seat) override;
    QList<QPointF> _field() const override { return FIELD(); }
    QList<int> _fresh_roll(const QJsonObject &was, const QJsonObject &state) override;
    QJsonObject _tidy(const QJsonObject &state) const override;
    void _jump_to(const QJsonObject &state) override;
    QCoro::Task<> _play_to(QJsonObject was, QJsonObject state) override;
    void _open_input(const QJsonObject &state) override;
    void _close_input() override;
    bool _on_tap(QPointF p) override;
    std::optional<StageCell> _glint_cell() override;
    QCoro::Task<> _celebrate(QString seat) override;
    void _begin_turn(const QString &seat) override;
    void _frame(double dt) override;

    // Steps and animations.
    void _turn_board();
    void _status(const QJsonObject &state);
    void _restack();
    QCoro::Task<> _catch_up(QMap<QString, QList<int>> to, int power);
    // A token sets off: phase, cue, full size, off its cell, above the others.
    Actor *_set_off(const QString &seat, int i);
    QCoro::Task<> _walk(QString seat, int i, int to, QList<std::pair<QString, int>> victims, bool boost);
    QCoro::Task<> _hit(QString seat, Actor *a, int step, QList<std::pair<QString, int>> victims);
    QCoro::Task<> _knock(QString seat, int i);
    QCoro::Task<> _walk_back(QString seat, int i, int n);
    QCoro::Task<> _whirl(QList<std::pair<QString, int>> list, QMap<QString, QList<int>> to);
    QCoro::Task<> _power(const QJsonObject &b0, const QJsonObject &b);

    // Input.
    void _offer(const QList<QVariantMap> &opts);
    void _mark();
    struct Candidate
    {
        int i, n;
        double far;
    };
    QList<Candidate> _meant(QPointF p) const;
    void _take(const QList<Candidate> &list);
    void _go(int n);
    QJsonObject _move_of(int n) const;

    QColor seat_colour(const QString &seat) const { return SEAT_COLORS().value(seat); }
    Actor *actor(const QString &seat, int i) const;
    int seat_place(const QString &seat) const { return int(SEATS.indexOf(seat)); }
    QString seat_of_server(int colour) const { return SERVER_SEATS.value(colour); }

    QString _local = QStringLiteral("yellow");
    QString _plate_seat;
    QMap<QString, QList<int>> pos;
    QMap<QString, QList<Actor *>> actors;
    QMap<QString, QPointer<Camp>> fires;
    QMap<QString, QList<QPointF>> camps;
    QMap<QString, QString> _corner;
    QMap<QString, QList<int>> _done;
    QList<QVariantMap> _opts;
    int _focus = -1;
    QList<QPointer<Actor>> _thin;
    double _unclear_t = -9;
    bool _cup_lit = false;
    double _gloat_x = MIDDLE_X;
    int _far_tile = -1;
    bool _ready_done = false;
    bool _final = false;
    double _doze_in = 9;
    double _clock = 0;
    QPointer<StageSprite> _cup;
    QPointer<Fish> _fish;
    QPointer<SnlFxMaterial> _add;
    QRandomGenerator _dice;
};
