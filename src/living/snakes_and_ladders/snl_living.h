#pragma once

#include "living/living_board.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

class Camp;
class Fish;
class LivingLadder;
class LivingSnake;
class SnlFxMaterial;

// The snakes-and-ladders living board: a painted plate in perspective with the 100-cell
// track, one character piece per colour seat, procedural ladders and snakes built from the
// layout the server sends, a campfire where pieces wait before they enter the track, fish,
// fireflies and motes. From two consecutive states it works out how every piece got from
// its old cell to its new one (a walk, a climb, a bite and the slide to the tail, a shield's
// fend-off, a walk back) and shows that; it offers the local player's commit tap. Every
// cell, move and power outcome is the server's.
class SnlLiving : public LivingBoard
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlLivingBase)
    Q_PROPERTY(QString local_seat READ local_seat WRITE set_local_seat NOTIFY local_seat_changed)

public:
    static inline const QString DIR = QStringLiteral("scenes/game/snakes_and_ladders/living/");
    static inline const QString PIECES_FILE = QStringLiteral("pieces/pieces.json");
    static inline const QStringList SEATS{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("yellow"),
                                          QStringLiteral("blue")};
    static inline const QStringList INDEX{QStringLiteral("blue"), QStringLiteral("yellow"), QStringLiteral("red"),
                                          QStringLiteral("green")};
    static inline const QStringList JEWELS{QStringLiteral("emerald"), QStringLiteral("amethyst"), QStringLiteral("garnet"),
                                           QStringLiteral("teal"),    QStringLiteral("amber"),    QStringLiteral("sapphire")};
    static constexpr double PIECE_K = 0.7;
    static const QMap<QString, QPointF> &START();
    static inline const QPointF FIRE_AT{402, 1222};
    static inline const QPointF DICE_AT{2317, 1223};
    static const QList<std::pair<QPointF, QPointF>> &FISH_SPOTS();
    // Placement of one to four pieces on one cell: the actor's share, and offsets in cell sizes.
    static double SHARE(int n);
    static QList<QPointF> OFFS(int n);
    // The longest walk a dice move shows (two dice of six); a longer way is whirled.
    static constexpr int WALK_MAX = 12;
    // How far back a reversed piece walks.
    static constexpr int BACK_MAX = 6;

    // How a piece got from its cell to its new one, as the board shows it step by step.
    enum class Act { Walk, Climb, FendOff, Swallow, WalkBack, Whirl };
    struct Step
    {
        Act act;
        int to;
        bool operator==(const Step &o) const { return act == o.act && to == o.to; }
    };
    // Path inference from the shown cell `pos` to `to`; `landed` is the dice move's landing
    // cell (or -1), ladders foot -> top, snakes head -> tail.
    static QList<Step> infer(int pos, int to, int landed, bool fended, const QMap<int, int> &ladders,
                             const QMap<int, int> &snakes);

    explicit SnlLiving(QQuickItem *parent = nullptr);
    ~SnlLiving() override;

    QString local_seat() const { return _local_seat; }
    void set_local_seat(const QString &seat);
    bool from_start() const;

    // ---- the base's public virtuals
    Actor *piece_node(const QString &seat, int idx) const override;
    QList<Actor *> _own_actors() const override;
    QString _own_seat() const override { return _local_seat; }
    QRectF dice_rect(int n) const override;
    QRectF top_row_rect() const override;

    // ---- what the controllers and tests read
    int pos_of(const QString &seat) const { return pos.value(seat, 0); }
    Actor *actor_of(const QString &seat) const { return actors.value(seat); }
    QMap<int, int> ladder_map() const;
    QMap<int, int> snake_map() const;
    LivingSnake *snake_at(int head) const;
    LivingLadder *ladder_at(int foot) const;
    const QJsonObject &layout_record() const { return layout; }
    std::optional<QPointF> destination() const { return _dest; }
    Camp *campfire() const;
    QPointF g2p(double x, double y) const;
    double cw(double y) const;
    StageCell spot(const QString &seat, int n) const;
    StageCell stand(const QString &seat, int n) const;
    // The window point of a stage point (tests tap through it).
    QPointF screen_of(QPointF stage_point) const { return _view().map(stage_point); }

signals:
    void local_seat_changed();

protected:
    void _ready() override;
    void _dress_dice() override;
    QList<QPointF> _field() const override;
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

private:
    struct Way
    {
        int from = 0;
        int to = 0;
        QPointer<QObject> node;
    };
    static QList<std::pair<int, int>> _ways(const QJsonValue &list);
    void _build(const QJsonObject &def);
    void _free_layout();
    QString _seat_at(const QJsonObject &b, int index) const;
    QString _seat_of_player(const QJsonObject &b, const QString &id) const;
    QString _asks(const QJsonObject &s) const;
    void _show_choice(const QString &seat, int cell);
    void _clear_choice();
    void _status(const QJsonObject &s);
    void _restack();
    void _watch();
    void _settle_fire();
    bool _busy_seat(const QString &seat) const { return _moving.contains(seat); }
    QCoro::Task<> _catch_up(QString seat, int to, int landed, bool fended, bool boost);
    // `lands`: the walk ends on the rolled cell, so that cell's ladder or snake acts.
    QCoro::Task<> _move(QString seat, int roll, bool fended, bool boost, bool lands = true);
    QCoro::Task<> _climb(QString seat);
    QCoro::Task<> _fend_off(QString seat);
    QCoro::Task<> _swallow(QString seat);
    QCoro::Task<> _walk_back(QString seat, int to);
    QCoro::Task<> _whirl(QString seat, int to);
    void _react(const QString &seat);
    void _press(int cell, const QColor &c, double hold, double k);

    QString _local_seat;
    QMap<QString, int> pos;
    QMap<QString, Actor *> actors;
    QJsonObject layout;
    bool _built = false;
    QList<Way> _snakes, _ladders;
    QJsonObject _pieces;
    std::optional<QPointF> _dest;
    QMap<QString, double> _dest_s;
    QPointer<Camp> fire;
    QPointer<Fish> fish;
    QPointer<QQuickItem> _ground;
    SnlFxMaterial *_add = nullptr;
    QSet<QString> _moving;
    QRandomGenerator _rng;
};
