#pragma once

#include "core/changed.h"
#include "living/actor.h"
#include "living/arenas.h"
#include "living/board_marks.h"
#include "living/power_gem.h"
#include "living/sprite_item.h"
#include "living/looks.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class BanterDirector;
class BoardCells;
class BoardMarks;
class BoardSwarm;
class FxLayer;
class LookMaterial;
class PowerGem;
class QMouseEvent;
class StageSprite;
class Tween;

// A roll whose thrown dice the queue waits for: its values (sorted), whether its dice are
// down, when the wait for it gave up (monotonic ms, 0 until then) and how long it was
// waited for. Shared between the queue entry, the expected rolls and the roll being shown.
struct RollRecord
{
    QList<int> vals;
    bool down = false;
    qint64 late = 0;
    double waited = 0;
    bool has_waited = false;
};
using Roll = std::shared_ptr<RollRecord>;

// One state waiting to be shown.
struct QueueEntry
{
    QJsonObject state;
    bool jump = false;
    Roll roll;
};

// A piece offered as a power's target: its seat and index, and whether it was already
// chosen in this offer.
struct TargetEntry
{
    QString seat;
    int idx = 0;
    bool picked = false;
};

// A place on the stage and its size (a cell's centre, a glint's spot).
struct StageCell
{
    QPointF p;
    double s = 0;
};

// The board's own die, as the stage draws it: the face, where it stands (stage pixels),
// its scale, and the tumble's hop (die pixels up), tilt (rad) and pop (size factor).
class OwnDie : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the living board's")
    Q_PROPERTY(QString face READ face NOTIFY changed)
    Q_PROPERTY(QPointF at READ at NOTIFY changed)
    Q_PROPERTY(double size_k READ size_k NOTIFY changed)
    Q_PROPERTY(double hop READ hop WRITE set_hop NOTIFY changed)
    Q_PROPERTY(double tilt READ tilt WRITE set_tilt NOTIFY changed)
    Q_PROPERTY(double pop READ pop WRITE set_pop NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    using QObject::QObject;
    QString face() const { return _face; }
    void set_face(const QString &f) { put(_face, f); }
    QPointF at() const { return _at; }
    void set_at(QPointF p) { put(_at, p); }
    double size_k() const { return _size_k; }
    void set_size_k(double k) { put(_size_k, k); }
    double hop() const { return _hop; }
    void set_hop(double v) { put(_hop, v); }
    double tilt() const { return _tilt; }
    void set_tilt(double v) { put(_tilt, v); }
    double pop() const { return _pop; }
    void set_pop(double v) { put(_pop, v); }
    bool shown() const { return _shown; }
    void set_shown(bool v) { put(_shown, v); }
    int value = 5;

signals:
    void changed();

private:
    template <typename T> void put(T &field, const T &v)
    {
        if (put_changed(field, v))
            emit changed();
    }
    QString _face;
    QPointF _at;
    double _size_k = 0.25, _hop = 0, _tilt = 0, _pop = 1;
    bool _shown = true;
};

// The base of the three animated boards (backgammon, ludo, snakes and ladders), a painted
// stage on which a match is shown. It turns the stream of the server's whole states into
// a queue of staged changes shown one after another (jumping to the newest when more than
// four wait), keeps that queue in step with the match's thrown dice, takes the local
// player's taps only in its input phases, offers pieces as a power's targets, and holds the
// stage: the plate fitted into the screen, the seats' characters, the arena mood, the
// board's own die, the power gems and effects, the ambience. It decides no rule: intents
// leave it as `wants`, which the hosting controller sends.
//
// A per-game board derives from it and fills the hooks below, calling the base first where
// it extends one. Its scene (LivingStage.qml inside the board's root) provides the stage's
// parts: Stage, Plate, Marks, Dusk, Actors, Die (with Glow) and Fx.
//
// Setup order of a board when it is ready: set `seats`, `fire_homes`, `mote_homes`;
// `_load_board(folder)`; its pieces with `new_actor(seat)`; `_place_die(...)`; optionally
// `_make_cells(list)`; `_finish_setup()`; optionally `_make_banter(...)`; connect
// `die_tapped` and `picked`. The shell configures the board before that (calm, thrown
// dice, arena), so setup already sees its choices.
class LivingBoard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LivingBoardBase)
    Q_PROPERTY(QStringList seats READ seat_names NOTIFY seats_changed)
    Q_PROPERTY(int turn READ turn_index NOTIFY turn_changed)
    Q_PROPERTY(QString phase READ phase_name NOTIFY phase_changed)
    Q_PROPERTY(bool locked READ is_locked NOTIFY phase_changed)
    Q_PROPERTY(bool over READ is_over NOTIFY phase_changed)
    Q_PROPERTY(bool external_dice READ uses_external_dice WRITE set_external_dice NOTIFY dice_mode_changed)
    Q_PROPERTY(bool calm READ is_calm WRITE set_calm NOTIFY dice_mode_changed)
    // The stage as the scene binds it.
    Q_PROPERTY(QPointF stage_at READ stage_at NOTIFY stage_changed)
    Q_PROPERTY(double stage_scale READ stage_scale NOTIFY stage_changed)
    Q_PROPERTY(QSizeF plate_size READ plate_size NOTIFY board_changed)
    Q_PROPERTY(QString plate_source READ plate_source WRITE set_plate_source NOTIFY board_changed)
    Q_PROPERTY(QUrl plate_url READ plate_url NOTIFY board_changed)
    Q_PROPERTY(QUrl sway_url READ sway_url NOTIFY board_changed)
    Q_PROPERTY(QString glow_dot READ glow_dot CONSTANT)
    Q_PROPERTY(QColor dusk_color READ dusk_color CONSTANT)
    Q_PROPERTY(PlatePaint *plate READ plate CONSTANT)
    Q_PROPERTY(bool ends_made READ ends_made NOTIFY stage_changed)
    Q_PROPERTY(bool ends_shown READ ends_shown NOTIFY stage_changed)
    Q_PROPERTY(QColor band_color READ band_color NOTIFY board_changed)
    Q_PROPERTY(bool dusk_made READ dusk_made NOTIFY dusk_changed)
    Q_PROPERTY(double dusk READ dusk WRITE set_dusk NOTIFY dusk_changed)
    Q_PROPERTY(OwnDie *die1 READ die1 CONSTANT)
    Q_PROPERTY(OwnDie *die2 READ die2 CONSTANT)
    Q_PROPERTY(QColor die_glow_color READ die_glow_color NOTIFY die_changed)
    Q_PROPERTY(double die_breath READ die_breath NOTIFY die_changed)

public:
    // The queue and the dice.
    static constexpr int LATE_MS = 2000;
    static constexpr int EARLY_MS = 250;
    static constexpr double PARTY_MAX = 2.5;
    static constexpr int JUMP_PAST = 4;
    static constexpr double AIM_REACH_PX = 64;
    static inline const QColor DUSK_COLOR = QColor::fromRgbF(0.01f, 0.025f, 0.04f, 0.58f);
    static constexpr double DIM_GREY = 0.45;
    static constexpr double FADE_SEC = 0.2;
    static const QMap<QString, QColor> &AIM_COLORS();

    // Phases: the base writes idle, rolling and sent; the boards roll, choose and moving.
    static inline const QString IDLE = QStringLiteral("idle");
    static inline const QString ROLLING = QStringLiteral("rolling");
    static inline const QString SENT = QStringLiteral("sent");
    static inline const QString ROLL = QStringLiteral("roll");
    static inline const QString CHOOSE = QStringLiteral("choose");
    static inline const QString MOVING = QStringLiteral("moving");

    // The cue words.
    static inline const QString CUE_ROLL = QStringLiteral("roll");
    static inline const QString CUE_MOVE = QStringLiteral("move");
    static inline const QString CUE_STEP = QStringLiteral("step");
    static inline const QString CUE_LAND = QStringLiteral("land");
    static inline const QString CUE_HOME = QStringLiteral("home");
    static inline const QString CUE_HIT = QStringLiteral("hit");
    static inline const QString CUE_WIN = QStringLiteral("win");
    static inline const QString CUE_POWER = QStringLiteral("power");
    static inline const QString CUE_GAIN = QStringLiteral("gain");
    static inline const QString CUE_REFUSE = QStringLiteral("refuse");
    static inline const QString CUE_LADDER = QStringLiteral("ladder");
    static inline const QString CUE_SNAKE = QStringLiteral("snake");
    static inline const QString CUE_SLIDE = QStringLiteral("slide");

    // Intents.
    static inline const QString WANT_ROLL = QStringLiteral("roll");
    static inline const QString WANT_MOVE = QStringLiteral("move");
    static inline const QString WANT_COMMIT = QStringLiteral("commit");

    // Target kinds.
    static inline const QString FOE = QStringLiteral("foe");
    static inline const QString OWN = QStringLiteral("own");

    // The stage's shared pictures.
    static inline const QString LIB = QStringLiteral("scenes/match/living/");
    static inline const QString STAR = QStringLiteral("scenes/match/living/star.png");
    static inline const QString WIND = QStringLiteral("scenes/match/living/props/wind.png");
    static inline const QString THEFT_GEM = QStringLiteral("scenes/match/living/props/power.png");
    static inline const QString RING = QStringLiteral("scenes/match/living/ring.png");
    static inline const QString GLOW_DOT = QStringLiteral("scenes/match/dice_throw/fx/glow_dot.png");
    static inline const QString DIE_FACE = QStringLiteral("scenes/game/snakes_and_ladders/kit/die_%1.png");
    static constexpr double DIE_PX = 512;
    static inline const QString BOARD_FILE = QStringLiteral("board.json");
    static inline const QString SWAY_FILE = QStringLiteral("sway.png");
    static inline const QString PLATE_FILE = QStringLiteral("plate.png");
    static const QMap<QString, QColor> &SEAT_COLORS();

    // Ambience.
    static constexpr int FLIES_PER_HOME = 9;
    static constexpr int MOTES_PER_HOME = 6;

    explicit LivingBoard(QQuickItem *parent = nullptr);
    ~LivingBoard() override;

    // ---- the queue, the dice and input (the controllers' side)
    // Queues an authoritative state; jump shows it without animation.
    Q_INVOKABLE void follow(const QJsonObject &state, bool jump = false);
    Q_INVOKABLE bool is_settled() const { return !_following; }
    // An intent was sent: input closes until the next state or ask_again.
    Q_INVOKABLE void lock();
    Q_INVOKABLE void ask_again();
    Q_INVOKABLE void conclude(bool local_won);
    Q_INVOKABLE void skip_celebration() { _party_left = 0; }
    Q_INVOKABLE void slump();
    Q_INVOKABLE void set_input_enabled(bool on) { _input_on = on; }
    // The seat cards show a theft themselves: the board's own theft gem stays hidden.
    void set_cards_show_theft(bool on) { cards_show_theft = on; }
    bool input_enabled() const { return _input_on; }
    // Target mode: an empty list clears it; after the conclusion offers are ignored.
    virtual void offer_targets(const QList<TargetEntry> &list, const QString &how = QString());
    Q_INVOKABLE void clear_targets();
    // The thrown dice came to rest showing values (empty: the oldest expected roll).
    Q_INVOKABLE void dice_landed(const QList<int> &values = {});
    Q_INVOKABLE void release_dice() { _drop_rolls(); }

    // Target entries from dictionaries ({seat, idx, picked}); an entry whose seat is not a
    // text is skipped with a log line.
    static QList<TargetEntry> targets_from(const QVariantList &list);

    // ---- the stage (the controllers', the shell's and the framework's side)
    Q_INVOKABLE void set_look(const QString &seat, const QString &look);
    Q_INVOKABLE void set_skin(const QString &seat, const QString &key);
    Q_INVOKABLE void set_arena(const QString &id);
    virtual void set_present(const QString &seat, bool on);
    void set_pickup_icon(const QString &texture);
    Q_INVOKABLE void freeze_seat(const QString &seat, bool on);
    Q_INVOKABLE void roll(bool big);
    // Screen (window scene) rectangles.
    Q_INVOKABLE QRectF board_rect() const;
    Q_INVOKABLE double dice_px(int n = 1) const;
    Q_INVOKABLE QRectF piece_rect(const QString &seat, int idx) const;
    virtual QRectF top_row_rect() const { return {}; }
    virtual QRectF dice_rect(int) const { return {}; }
    virtual Actor *piece_node(const QString &, int) const { return nullptr; }
    virtual QList<Actor *> _own_actors() const { return {}; }
    virtual QString _own_seat() const { return {}; }

    // ---- what controllers, the shell and tests read
    QStringList seat_names() const { return seats; }
    int turn_index() const { return turn; }
    QString phase_name() const { return phase; }
    bool is_locked() const { return locked; }
    bool is_over() const { return over; }
    bool won() const { return _won; }
    bool uses_external_dice() const { return external_dice; }
    void set_external_dice(bool on);
    bool is_calm() const { return calm; }
    void set_calm(bool on);
    const QJsonObject &shown_state() const { return now; }
    const QJsonObject &last_in() const { return _last_in; }
    int queued() const { return int(_inbox.size()); }
    bool inbox_empty() const { return _inbox.isEmpty(); }
    bool following() const { return _following; }
    double party_left() const { return _party_left; }
    const QList<Roll> &expected_rolls() const { return _rolls; }
    int early_landings() const { return int(_early.size()); }
    const QList<TargetEntry> &targets() const { return _targets; }
    QString target_kind() const { return _how; }
    QString cue_seat_name() const { return cue_seat; }
    const QJsonObject &board_data() const { return B; }
    const QList<Actor *> &actors() const { return people; }
    BanterDirector *banter_director() const { return banter; }
    BoardCells *cell_layer() const { return cells; }
    BoardMarks *marks_layer() const { return _marks; }
    FxLayer *fx_layer() const { return _fx; }
    BoardSwarm *fireflies() const { return flies; }
    BoardSwarm *motes() const { return _motes; }
    QString arena_id() const { return arena; }
    QString look_of(const QString &seat) const { return looks.value(seat); }
    QString skin_of(const QString &seat) const { return skins.value(seat); }
    bool seat_taken(const QString &seat) const { return _taken(seat); }
    QMap<int, QPointer<PowerGem>> gems() const { return powers; }
    double flare_level() const { return _flare; }
    double shake_level() const { return _shake; }
    void set_shake(double px) { _shake = px; }
    // The sheet folder a seat's pieces wear now, and how many sheets are held.
    QString sheet_folder(const QString &seat) const { return _sheet_dir(seat); }
    int sheets_held() const { return int(_sheets.size()); }

    // ---- the scene's properties
    QPointF stage_at() const { return _stage_pos + _jitter; }
    QPointF stage_layout_pos() const { return _stage_pos; }
    double stage_scale() const { return _k; }
    QSizeF plate_size() const { return _plate; }
    QString plate_source() const { return _plate_source; }
    void set_plate_source(const QString &path);
    QUrl plate_url() const;
    QUrl sway_url() const;
    static QString glow_dot() { return GLOW_DOT; }
    static QColor dusk_color() { return DUSK_COLOR; }
    PlatePaint *plate() const { return _plate_paint; }
    bool ends_made() const { return _ends_made; }
    bool ends_shown() const { return _ends_shown; }
    QColor band_color() const;
    bool dusk_made() const { return _dusk_made; }
    double dusk() const { return _dusk; }
    void set_dusk(double v);
    OwnDie *die1() const { return _die1; }
    OwnDie *die2() const { return _die2; }
    QColor die_glow_color() const { return _die_glow; }
    double die_breath() const { return _die_breath; }

    // The shared hygiene of every `_tidy`.
    static QJsonObject _filled(const QJsonValue &d, const QJsonObject &defaults);
    static int _num(const QJsonValue &v, int instead = 0);
    static QJsonArray _whole(const QJsonValue &list, const QStringList &keys);
    static QList<int> _ints(const QJsonValue &a);
    static QList<int> _sorted(const QJsonValue &a);
    static QList<int> _sorted(QList<int> a);

signals:
    void die_tapped();
    void picked(int idx);
    void cue(const QString &what);
    void wants(const QString &what, const QJsonObject &data);
    void settled();
    void shown(const QJsonObject &state);
    void target_tapped(const QString &seat, int idx);
    void impact(const QPointF &at, double strength);
    void no_move(int idx);

    void seats_changed();
    void turn_changed();
    void phase_changed();
    void dice_mode_changed();
    void stage_changed();
    void board_changed();
    void dusk_changed();
    void die_changed();

protected:
    void _ready() override;
    void geometryChange(const QRectF &now_rect, const QRectF &old) override;
    void mousePressEvent(QMouseEvent *event) override;

    // ---- the hooks, in the order the contract lists them
    virtual void _dress_dice();
    virtual void _seat_changed(const QString &seat);
    virtual QList<QPointF> _field() const { return {}; }
    virtual Roll _roll_kept(const QJsonObject &, const QJsonObject &) { return {}; }
    virtual QList<int> _fresh_roll(const QJsonObject &, const QJsonObject &) { return {}; }
    virtual bool _is_news(const QJsonObject &was, const QJsonObject &state) const;
    virtual QJsonObject _tidy(const QJsonObject &state) const { return state; }
    virtual void _jump_to(const QJsonObject &) {}
    virtual QCoro::Task<> _play_to(QJsonObject was, QJsonObject state);
    virtual void _open_input(const QJsonObject &) {}
    virtual void _close_input() { set_phase(IDLE); }
    virtual std::optional<StageCell> _glint_cell() { return std::nullopt; }
    // A tap that passed the input gate, in stage coordinates; true when the board took it.
    virtual bool _on_tap(QPointF) { return false; }
    // The board's celebration and turn start (awaited from its `_play_to`).
    virtual QCoro::Task<> _celebrate(QString) { co_return; }
    virtual void _begin_turn(const QString &) {}
    // Every frame: boards that extend it call the base first.
    virtual void _frame(double dt);

    // ---- for the boards
    void set_phase(const QString &p);
    void set_turn(int t);
    void set_seats(const QStringList &list);
    void _ask(const QString &what, const QJsonObject &data);
    void _say(const QString &what, const QString &seat = QString());
    QCoro::Task<> _roll_dice(QList<int> values);
    QCoro::Task<bool> _beat(double secs);
    // Waits frame by frame; false when the board went meanwhile.
    QCoro::Task<bool> _wait(double secs);
    bool _party_for(const QString &seat) const;
    // True when the board must ignore the event (see the input gate).
    bool _not_for_me(QMouseEvent *event);
    void _reopen();
    void _drop_rolls(const Roll &but = {});
    // A seat of `seats`; any other is logged and skipped.
    bool known_seat(const QString &seat) const;
    // The material all pieces of a seat share (made on first use, kept for the board's life).
    LookMaterial *_seat_mat(const QString &seat);

    // Stage set-up.
    bool _load_board(const QString &dir);
    Actor *new_actor(const QString &seat);
    void _place_die(QPointF foot, double up_px, double size);
    BoardCells *_make_cells(const QJsonArray &list);
    BanterDirector *_make_banter(std::function<bool(Actor *)> on_board, std::function<int(Actor *, Actor *)> ahead = {});
    void _finish_setup();
    int _dice_count() const;
    void _set_empty(const QString &seat, bool on);
    bool _taken(const QString &seat) const;
    void _set_powers(const QList<int> &list, const std::function<StageCell(int)> &spot, double size_k = 1.0);
    QCoro::Task<> _show_power(QString kind, QPointF from, QList<QPointer<Actor>> on);
    void _lay_dice(const QList<int> &values);
    QCoro::Task<> _tumble(QList<int> values);

    // Effects (stage pixels; size s).
    void _glint(QPointF p, double s);
    void _stars(QPointF p, double s, const QColor &colour);
    void _puff(QPointF p, double s, double k = 1.0);
    void _swirl(QPointF p, double s);
    void _funnel(Actor *actor, double time = 1.0);
    void _streak(Actor *actor, const QColor &colour);

    // Stage to screen (without the jitter), a screen box of stage points, an input event
    // in stage coordinates, a pair as a point.
    QTransform _view() const;
    QRectF _box(const QList<QPointF> &points) const;
    QPointF _under(const QPointF &board_point) const;
    static QPointF _v(const QJsonValue &pair);
    // A board file's projective map (three rows of three numbers acting on (x, y, 1) as a
    // column); the identity, with a log line, when it is not one or cannot be inverted.
    static QTransform _homography(const QJsonValue &h, bool *ok = nullptr);
    // The additive blend every additive sprite shares.
    static bool _add_mat() { return true; }

    // ---- fields (queue, dice, input)
    QStringList seats{QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("yellow"), QStringLiteral("green")};
    int turn = 0;
    QJsonObject now;
    QJsonObject _last_in;
    QList<QueueEntry> _inbox;
    bool _following = false;
    QString phase = IDLE;
    bool locked = false;
    bool over = false;
    bool _won = false;
    bool _jumping = false;
    double _party_left = 0;
    bool _input_on = true;
    bool external_dice = false;
    double dice_wait_max = 3.0;
    Roll _roll;
    QList<Roll> _rolls;
    struct Early
    {
        QList<int> shows;
        qint64 ms;
    };
    QList<Early> _early;
    QList<TargetEntry> _targets;
    QString _how;
    QString cue_seat;
    bool calm = false;

    // ---- fields (stage)
    QJsonObject B;
    QString _dir;
    QMap<QString, QString> looks;
    QMap<QString, QString> skins;
    QString arena = Arenas::DEFAULT;
    QMap<QString, bool> empty;
    QMap<QString, bool> _away;
    QList<QRectF> fire_homes, mote_homes;
    QList<Actor *> people;
    BoardCells *cells = nullptr;
    BanterDirector *banter = nullptr;
    BoardSwarm *flies = nullptr;
    BoardSwarm *_motes = nullptr;
    QMap<int, QPointer<PowerGem>> powers;
    QString pickup_icon;
    bool cards_show_theft = false;
    double _flare = 0;
    double _shake = 0;
    QPointF _stage_pos;
    QPointF _jitter;
    double _k = 1.0;
    double _t = 0;

    // The scene's parts.
    QPointer<QQuickItem> _stage, _actors_layer;
    QPointer<BoardMarks> _marks;
    QPointer<FxLayer> _fx;
    QPointer<StageSprite> _die_item, _die2_item;

private:
    QCoro::Task<> _pump();
    void _hurry();
    Roll _note_roll(const QJsonObject &was, const QJsonObject &state);
    void _show_targets();
    bool _aim_tap(QPointF p);
    void _fade(QQuickItem *node, double to);
    void _layout();
    void _tint_place();
    void _add_ambience();
    QString _sheet_dir(const QString &seat) const;
    const LookSheet &_sheet(const QString &folder);
    LookMaterial *_stand_mat(const QString &seat);
    void _dress_seat(const QString &seat);
    void _stand(Actor *a);
    void _drop_unused_sheets();
    void on_frame(double dt);
    QCoro::Task<> _tumble_die(OwnDie *die, int value, double delay);

    PlatePaint *_plate_paint = nullptr;
    QString _plate_source;
    QSizeF _plate{1, 1};
    QRectF _view_rect;
    double _need_l = 0, _need_r = 1;
    bool _ends_made = false, _ends_shown = false;
    bool _dusk_made = false;
    double _dusk = 0;
    QPointer<Tween> _dusk_tween;
    QHash<QQuickItem *, QPointer<Tween>> _fades;
    OwnDie *_die1 = nullptr;
    OwnDie *_die2 = nullptr;
    bool _die2_made = false;
    QPointF _die_foot;
    double _die_up = 0;
    bool _faces_loaded = false;
    QColor _die_glow = QColor(255, 255, 255, 0);
    double _die_breath = 1.0;
    double _glint_in = 1.5;
    bool _setup_done = false;
    bool _loaded = false;
    QHash<QString, LookSheet> _sheets;
    QHash<QString, QPointer<LookMaterial>> _seat_mats, _stand_mats;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
