#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

class Actor;

// Makes the idle character pieces of a board (or round the campfire) tease, taunt and
// cheer each other: every few seconds it pairs two nearby idle pieces, preferring pieces
// of different seats, and plays a short scene of gestures and emotes between them; boards
// call `landed` after a move and `crowd` after a hit. It changes nothing but gestures.
class BanterDirector : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Banter)
    Q_PROPERTY(bool rude READ rude WRITE set_rude NOTIFY settings_changed)
    Q_PROPERTY(double reach READ reach WRITE set_reach NOTIFY settings_changed)
    Q_PROPERTY(QPointF pause READ pause WRITE set_pause NOTIFY settings_changed)
    Q_PROPERTY(bool hold READ hold WRITE set_hold NOTIFY settings_changed)
    Q_PROPERTY(bool picking READ picking WRITE set_picking NOTIFY settings_changed)

public:
    // The scenes, by the pick that plays them (friends scenes for one seat).
    enum Scene { FINGER = 0, TONGUE = 1, LAUGH = 2, SHOVE = 3, FALSE_FRIEND = 4, BOTH = 5, HUNT, FRIENDS_WAVE, FRIENDS_LAUGH };
    Q_ENUM(Scene)

    // One step of a scene: an actor (0 the lead, 1 the partner) gestures toward the other
    // `at` seconds after the scene began.
    struct Step
    {
        enum Kind { Act, Bump, Shoved };
        int who = 0;
        double at = 0;
        Kind kind = Act;
        QString clip;
        double secs = 1.2;
        int emote = -1;
        double emote_secs = 1.1;
        bool force = false;   // plays whatever the actor is doing
        bool if_prev = false; // only when the step before played
    };
    struct Plan
    {
        Scene scene = FINGER;
        bool needs_lead_free = false; // nothing at all unless the lead is free at the start
        QList<Step> steps;
    };

    explicit BanterDirector(QObject *parent = nullptr);
    ~BanterDirector() override;

    bool rude() const { return _rude; }
    void set_rude(bool v);
    double reach() const { return _reach; }
    void set_reach(double v);
    QPointF pause() const { return _pause; }
    void set_pause(QPointF v);
    bool hold() const { return _hold; }
    void set_hold(bool v);
    // The periodic picks run (the hangout switches them off and calls scene itself).
    bool picking() const { return _picking; }
    void set_picking(bool on);

    // The actors to direct: the board's own list, so actors it adds later take part.
    void set_people(const QList<Actor *> *list) { _people = list; }
    void set_on_board(std::function<bool(Actor *)> f) { _on_board = std::move(f); }
    // (a, b) -> positive when a can hit b; absent on boards without captures.
    void set_ahead(std::function<int(Actor *, Actor *)> f) { _ahead = std::move(f); }

    // False only when the economy's livingBoards object says rude is the boolean false.
    static bool rude_allowed();
    // The distance of two actors in cell widths, vertical distances counted larger.
    static double gap(const Actor *a, const Actor *b);

    void landed(Actor *a);
    void crowd(QPointF at, const QString &victim, Actor *by);
    void scene(Actor *a, Actor *b);

    // ---- what the picks and scenes decide, for boards and tests
    QList<Actor *> partners(Actor *a) const;
    QList<std::pair<Actor *, Actor *>> pairs() const;
    // One periodic pick's choice: a pair, or none (the pairs held one seat and were dropped).
    std::optional<std::pair<Actor *, Actor *>> choose_pair();
    // The scene a pick plays between a and b.
    Plan plan(Actor *a, Actor *b, int pick) const;
    std::pair<Actor *, Actor *> last_pair() const { return {_last.first.data(), _last.second.data()}; }
    double countdown() const { return _countdown; }
    void set_seed(quint32 seed) { _rng.seed(seed); }
    int scenes_started() const { return _scenes; }

signals:
    void settings_changed();
    // A scene began (its plan's steps follow on their own).
    void scene_started(int scene);

private:
    void frame(double dt);
    double rnd(double lo, double hi);
    QList<Actor *> people() const;
    bool on_board(Actor *a) const;
    void run(Actor *a, Actor *b, Plan plan);

    bool _rude = false;
    double _reach = 1.5;
    QPointF _pause{3.0, 6.5};
    bool _hold = false;
    bool _picking = true;
    const QList<Actor *> *_people = nullptr;
    std::function<bool(Actor *)> _on_board;
    std::function<int(Actor *, Actor *)> _ahead;
    double _countdown = 3.0;
    std::pair<QPointer<Actor>, QPointer<Actor>> _last;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
    int _scenes = 0;
};
