#pragma once

#include "living/cave/sheet_loader.h"
#include "shared/ui/ui_control.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

class Actor;
class BanterDirector;
class BHangoutBubble;
class Camp;
class CaveSprite;
class LookMaterial;
class SnlFxMaterial;
class Tween;

// The campfire of the cave backdrop with five characters round it: the host wears the
// player's look, the four guests other looks at random. While the home screen rests they
// play short skits every few seconds (chats in speech bubbles, teasing, a dice duel, a guest
// leaving and a newcomer arriving, a hello, poking the fire, dozing and being woken); they
// answer taps, start at big rolls, cheer the player off to a game and welcome the player
// back. The looks' sheets load on worker threads and nothing shows until the cast stands.
// Decoration only: nothing is sent or stored. Its frame is the cave plate's.
class BHangout : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BHangoutBase)
    Q_PROPERTY(bool cast_on READ cast_on WRITE set_cast_on NOTIFY settings_changed)
    Q_PROPERTY(bool lively READ lively WRITE set_lively NOTIFY settings_changed)
    Q_PROPERTY(bool rude READ rude WRITE set_rude NOTIFY settings_changed)
    Q_PROPERTY(QVariantList people READ people_list NOTIFY cast_changed)

public:
    static constexpr QPointF FIRE{1280, 944};
    static constexpr double H = 222.0;
    struct Spot
    {
        QPointF at;
        const char *pose;
    };
    static constexpr std::array<Spot, 5> SPOTS{{{{1280, 826}, "idle"},
                                                {{992, 872}, "sit"},
                                                {{846, 982}, "idle"},
                                                {{1576, 866}, "sit"},
                                                {{1716, 982}, "idle"}}};
    static constexpr std::array<QPointF, 2> DUEL{{{1096, 996}, {1464, 996}}};
    static constexpr std::array<QPointF, 2> DICE_AT{{{1236, 1004}, {1324, 1000}}};
    static constexpr std::array<QPointF, 2> EXITS{{{690, 940}, {1890, 940}}};
    static inline const QStringList SEATS{QStringLiteral("blue"), QStringLiteral("red"), QStringLiteral("green"),
                                          QStringLiteral("yellow")};
    static inline const QStringList ACTS{QStringLiteral("chat"),  QStringLiteral("chat"), QStringLiteral("tease"),
                                         QStringLiteral("duel"),  QStringLiteral("swap"), QStringLiteral("hello"),
                                         QStringLiteral("fire"),  QStringLiteral("doze")};
    static inline const QString GLOW_DOT = QStringLiteral("scenes/shared/b_background/fx/glow_dot.png");
    static inline const QString DIE_FACE = QStringLiteral("scenes/game/snakes_and_ladders/kit/dice/face_%1.png");

    // A cast member, in arrival order.
    struct Member
    {
        int id = 0;
        QPointer<Actor> a;
        int spot = 0;
        QString look;
        QString seat;
        QJsonObject meta;
        QPointer<LookMaterial> mat;
        QPointer<CaveSprite> glow;
    };
    // A new member to bring in, or a new look for one (kind "dress").
    struct Request
    {
        QString kind;
        QString look, seat;
        int spot = -1;
        std::optional<QPointF> from;
        int member = -1;
    };

    explicit BHangout(QQuickItem *parent = nullptr);
    ~BHangout() override;

    bool cast_on() const { return _cast_on; }
    void set_cast_on(bool on);
    bool lively() const { return _lively; }
    void set_lively(bool on);
    bool rude() const { return _rude; }
    void set_rude(bool on);
    QVariantList people_list() const;

    Q_INVOKABLE void set_host(const QString &config);
    Q_INVOKABLE bool tap(QPointF p);
    Q_INVOKABLE void on_rolled(bool big);
    Q_INVOKABLE void go();
    Q_INVOKABLE void settle();
    Q_INVOKABLE void welcome_back();
    Q_INVOKABLE static QString look_of(const QString &config);
    Q_INVOKABLE QVariantMap host_entry() const;
    void say(Actor *a, const QString &text, double secs = 2.3);

    // ---- what the backdrop and tests read
    const QList<Member> &members() const { return _people; }
    const QList<Request> &requests() const { return _requests; }
    const Member *host() const;
    QString host_look() const { return _host_look; }
    bool complete() const { return _complete; }
    bool busy() const { return _busy; }
    bool going() const { return _going; }
    quint64 generation() const { return _gen; }
    double countdown() const { return _countdown; }
    QString last_skit() const { return _last_skit; }
    QList<BHangoutBubble *> bubbles() const;
    QList<CaveSprite *> dice() const;
    Camp *camp() const;
    BanterDirector *banter() const;
    void set_seed(quint32 s) { _rng.seed(s); }
    // Starts a skit by name at once (tests; the clock draws them otherwise).
    void play_skit(const QString &name);
    // A fresh cast: the host's look and four others drawn from the shuffled pool (never the
    // default look, never the host's), and seat colours i mod 4 of a shuffled list.
    struct CastPlan
    {
        QStringList looks, seats;
    };
    static CastPlan plan_cast(const QString &host_look, QRandomGenerator &rng);
    // The skit the clock would draw next after `last`, for a uniform draw.
    static QString draw_skit(const QString &last, QRandomGenerator &rng);
    // One frame of `dt`, as the ticker runs it.
    void step(double dt);

signals:
    void settings_changed();
    void cast_changed();
    // All five members stand: once per fresh cast.
    void cast_ready();
    // A skit began (its name).
    void skit_started(const QString &name);

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
    template <typename T> const T &any(const QList<T> &l) { return l.at(int(_rng.bounded(quint32(l.size())))); }
    void frame(double dt);
    void wake_policy();
    void schedule_cast_change();
    void cast_change();
    void call_cast();
    void clear_cast();
    void request_member(const QString &look, const QString &seat, int spot, std::optional<QPointF> from = std::nullopt);
    void request_dress(Member &m, const QString &look);
    void take_requests();
    void bring_in(const Request &r);
    void redress(const Request &r);
    Member *member(int id);
    Member *member_of(const Actor *a);
    QJsonObject take_sheet(const QString &look, QString *tex, LookMaterial **mat, const QString &seat, QObject *owner);
    double cell_for(const Actor *a) const;
    void place_on(Member &m, QPointF p);
    void face_fire(Actor *a);
    void wake(Actor *a);
    QString free_look();
    QList<Actor *> free_members() const;
    std::optional<std::pair<Actor *, Actor *>> pair();
    void restack();
    void remove_bubbles();
    void remove_dice();
    void make_glow(Member &m);
    void drop_glow(Member &m);

    // The skits and their parts; each stops at its next step once the generation moves.
    // True when the wait ended with the generation unchanged (the caller checks its actors).
    QCoro::Task<bool> pause(double secs, quint64 gen);
    QCoro::Task<bool> walk(QPointer<Actor> a, QPointF to, quint64 gen);
    QCoro::Task<> skit_chat();
    QCoro::Task<> skit_tease();
    QCoro::Task<> skit_hello();
    QCoro::Task<> skit_fire();
    QCoro::Task<> skit_doze();
    QCoro::Task<> skit_duel();
    QCoro::Task<> skit_swap();
    QCoro::Task<> welcome_host(QPointer<Actor> host, quint64 gen);
    QCoro::Task<> throw_die(QPointF from, QPointF to, int value, quint64 gen);

    bool _cast_on = false;
    bool _lively = true;
    bool _rude = true;
    QList<Member> _people;
    QList<Request> _requests;
    QString _host_look;
    SheetLoader _loader;
    bool _complete = false;
    double _countdown = 1.8;
    QString _last_skit;
    bool _busy = false;
    bool _going = false;
    quint64 _gen = 0;
    bool _greeting = false;
    bool _cast_change_pending = false;
    int _next_id = 1;
    QList<QPointer<CaveSprite>> _dice;
    QList<QPointer<BHangoutBubble>> _bubbles;
    QPointer<Camp> _camp;
    QPointer<BanterDirector> _banter;
    QPointer<QQuickItem> _cast, _floor, _talk;
    QPointer<SnlFxMaterial> _add;
    QList<Actor *> _actors; // the banter director's list
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
