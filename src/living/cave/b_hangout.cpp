/*
 * Runs a small cast of actors round a campfire: it loads their looks, puts them on fixed spots and
 * plays random skits with pauses between. Control comes from the frame ticker: frame() calls
 * step(), which applies a pending cast change, turns loaded requests into actors or new clothes,
 * restacks the drawing order and counts down to the next skit. Skits are coroutines sharing the
 * people, dice and bubbles with everything else, so those that wait keep the _gen they began with
 * and stop once settle(), go() or clear_cast() has raised it. _busy holds back the next skit
 * during the long ones, _going during the send-off that settle() ends. Spot 0 is the host's.
 */
#include "living/cave/b_hangout.h"

#include "core/frame_ticker.h"
#include "living/actor.h"
#include "living/banter_director.h"
#include "living/cave/b_hangout_bubble.h"
#include "living/cave/camp.h"
#include "living/cave/cave_values.h"
#include "living/cave/cave_sprite.h"
#include "living/cave/hangout_texts.h"
#include "living/look_material.h"
#include "living/looks.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtMath>

namespace {

// The clamp keeps a wrong index on the table: 7 gives the pose of spot 4, and -1 that of spot 0.
QString pose_of(int spot)
{
    return QString::fromLatin1(BHangout::SPOTS[std::clamp(spot, 0, 4)].pose);
}

QPointF spot_at(int spot)
{
    return BHangout::SPOTS[std::clamp(spot, 0, 4)].at;
}

double dist(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Clears the busy flag when a long skit ends, however it ends, unless a newer state
// (settle, go, a cleared cast) has taken over.
struct BusyGuard
{
    // Empty once the hangout is destroyed, which can happen while a skit is still waiting.
    QPointer<BHangout> owner;
    // The generation the skit began in; if it has moved on, the busy flag belongs to whoever moved
    // it.
    quint64 gen;
    std::function<void()> clear;
    ~BusyGuard()
    {
        // The owner is tested first, because clear captures a plain pointer to the same hangout.
        if (owner && owner->generation() == gen && clear)
            clear();
    }
};

} // namespace

BHangout::BHangout(QQuickItem *parent) : UiControl(parent), _rng(QRandomGenerator::global()->generate())
{
    mark_scene_root();
    // Made inside the hangout, never shown as a screen.
    static const bool registered = [] {
        // The static initialiser runs once per process, so a second hangout does not add the route
        // again. say() looks the bubble's URL up by this route.
        SceneRegistry::add(routes::HANGOUT_BUBBLE, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Living/Cave/HangoutBubble.qml")), QString());
        return true;
    }();
    Q_UNUSED(registered);
    // The callback holds a plain this, so the id is kept for the destructor to take it off the
    // ticker.
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

BHangout::~BHangout()
{
    // Off the ticker first, so no frame can reach a hangout that is being torn down; then the
    // loads still running are waited for.
    FrameTicker::Instance()->remove(_tick_id);
    _loader.wait_all();
}

void BHangout::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiControl::itemChange(change, value);
    // Out of the tree, nothing may still be loading for it.
    if (change == ItemSceneChange && !value.window)
        _loader.wait_all();
}

void BHangout::_ready()
{
    _cast = required_item(QStringLiteral("Cast"));
    _floor = required_item(QStringLiteral("Floor"));
    _talk = required_item(QStringLiteral("Talk"));
    _camp = qobject_cast<Camp *>(required_path(QStringLiteral("Cast/Camp")));
    _banter = findChild<BanterDirector *>(QStringLiteral("Banter"));
    _add = new SnlFxMaterial(this);
    _add->set_blend(SnlFxMaterial::Additive);
    if (_camp) {
        _camp->setPosition(FIRE);
        _camp->setup(GLOW_DOT, _add, 178.0);
        // The light moves from the camp to the floor item, so restack(), which shifts the camp
        // among the actors, does not shift the light with it.
        if (CampLight *light = _camp->light(); light && _floor) {
            light->setParentItem(_floor);
            light->setZ(0);
        }
        _camp->set_lively(0.3);
    }
    if (_banter) {
        _banter->set_picking(false);
        // The director is given the address of _actors, so code that adds or removes a member must
        // keep that list in step with _people.
        _banter->set_people(&_actors);
    }
    _rude = BanterDirector::rude_allowed();
    // The cast is not made here but in the next step(), from whatever cast_on and host look are
    // set by then.
    schedule_cast_change();
}

Camp *BHangout::camp() const { return _camp; }
BanterDirector *BHangout::banter() const { return _banter; }

// ---- settings

void BHangout::set_cast_on(bool on)
{
    if (on != _cast_on) {
        _cast_on = on;
        emit settings_changed();
    }
    // Asked for even when the value is unchanged; cast_change() does nothing if the cast already
    // fits. Before _ready() it is left out, since _ready() schedules one itself.
    if (is_ready())
        schedule_cast_change();
}

void BHangout::set_lively(bool on)
{
    if (on == _lively)
        return;
    _lively = on;
    emit settings_changed();
    // The host's glow breathes only in a lively cast, so it is set up again for the new value.
    for (Member &m : _people)
        if (m.spot == 0)
            make_glow(m);
    // Going still raises _gen through settle(), which stops waiting skits and puts everyone back
    // on their spots.
    if (!on && is_ready())
        settle();
}

void BHangout::set_rude(bool on)
{
    if (on == _rude)
        return;
    _rude = on;
    emit settings_changed();
}

QVariantList BHangout::people_list() const
{
    QVariantList out;
    for (const Member &m : _people)
        out << QVariantMap{{QStringLiteral("a"), QVariant::fromValue<QObject *>(m.a.data())},
                           {QStringLiteral("spot"), m.spot},
                           {QStringLiteral("look"), m.look},
                           {QStringLiteral("seat"), m.seat},
                           {QStringLiteral("meta"), m.meta.toVariantMap()}};
    return out;
}

QString BHangout::look_of(const QString &config)
{
    // Going through AvatarConfiguration means Looks::resolve() gets a well-formed string: one that
    // fails is_valid() is replaced by the default configuration.
    AvatarConfiguration c = AvatarConfiguration::from_config_string(config);
    if (!c.is_valid())
        c = AvatarConfiguration();
    return Looks::resolve(c.to_config_string());
}

// The result points into _people and holds only until that list changes, so it must not be kept
// across a wait. It is null until spot 0 has been filled.
const BHangout::Member *BHangout::host() const
{
    for (const Member &m : _people)
        if (m.spot == 0)
            return &m;
    return nullptr;
}

QVariantMap BHangout::host_entry() const
{
    const Member *m = host();
    if (!m)
        return {};
    return {{QStringLiteral("a"), QVariant::fromValue<QObject *>(m->a.data())},
            {QStringLiteral("spot"), m->spot},
            {QStringLiteral("look"), m->look},
            {QStringLiteral("seat"), m->seat},
            {QStringLiteral("meta"), m->meta.toVariantMap()}};
}

// Dress requests name a member by id, because the member may have left or moved in the list before
// the look has loaded.
BHangout::Member *BHangout::member(int id)
{
    for (Member &m : _people)
        if (m.id == id)
            return &m;
    return nullptr;
}

// A null actor finds nobody, even if some entry's own actor pointer has become empty.
BHangout::Member *BHangout::member_of(const Actor *a)
{
    for (Member &m : _people)
        if (a && m.a == a)
            return &m;
    return nullptr;
}

QList<BHangoutBubble *> BHangout::bubbles() const
{
    QList<BHangoutBubble *> out;
    for (const QPointer<BHangoutBubble> &b : _bubbles)
        if (b && !b->removing())
            out << b.data();
    return out;
}

QList<CaveSprite *> BHangout::dice() const
{
    QList<CaveSprite *> out;
    for (const QPointer<CaveSprite> &d : _dice)
        if (d)
            out << d.data();
    return out;
}

// ---- the frame

void BHangout::frame(double dt)
{
    // With no window or before _ready() nothing moves, and no further frame is asked for either.
    if (!window() || !is_ready())
        return;
    step(dt);
    wake_policy();
}

void BHangout::step(double dt)
{
    if (_cast_change_pending) {
        // Lowered before the call, so a change scheduled from inside cast_change() is kept for the
        // next step.
        _cast_change_pending = false;
        cast_change();
    }
    _loader.poll();
    take_requests();
    // Complete means every spot is filled and no request is waiting. The flag then stays up until
    // call_cast() or clear_cast() lowers it, so a swap that leaves one spot empty for a while does
    // not emit cast_ready() again.
    if (!_complete && _requests.isEmpty() && _people.size() == int(SPOTS.size())) {
        _complete = true;
        emit cast_ready();
        if (_greeting) {
            _greeting = false;
            welcome_back();
        }
    }
    restack();
    // While any of these holds, the countdown stands still and resumes later from where it was.
    if (!_lively || _busy || _going || !_complete || !isVisible())
        return;
    // A negative or non-finite dt counts as 0; a NaN would make the countdown fail the test below
    // and start a skit at once.
    _countdown -= std::isfinite(dt) ? std::max(0.0, dt) : 0.0;
    if (_countdown > 0)
        return;
    // Set before the skit starts. Skits that leave _busy alone play while this is already running;
    // the duel and the swap put their own value here when they end.
    _countdown = rnd(2.2, 4.0);
    const QString skit = draw_skit(_last_skit, _rng);
    _last_skit = skit;
    // Read again for each drawn skit, so a changed permission takes effect here, and a value given
    // to set_rude() lasts no longer than this.
    _rude = BanterDirector::rude_allowed();
    play_skit(skit);
}

// Asks for the next frame at once while something is pending or loading, and otherwise for one
// when the countdown runs out: with 1.5 left, in 1.5 seconds. A still, busy, departing or hidden
// cast asks for none.
void BHangout::wake_policy()
{
    FrameTicker *ticker = FrameTicker::Instance();
    if (_cast_change_pending || _loader.busy() || !_requests.isEmpty())
        ticker->wake();
    else if (_complete && _lively && !_busy && !_going && isVisible())
        ticker->wake_in(std::max(0.0, _countdown));
}

QString BHangout::draw_skit(const QString &last, QRandomGenerator &rng)
{
    // Taking the last skit out prevents the same one twice running; an empty name on the first
    // draw removes nothing. ACTS needs at least two names, or nothing would be left to draw from.
    QStringList acts = ACTS;
    acts.removeOne(last);
    return acts.at(int(rng.bounded(quint32(acts.size()))));
}

void BHangout::play_skit(const QString &name)
{
    // The tasks returned below are dropped: a skit runs straight away up to its first wait, then
    // carries on by itself. A name matching no branch only emits the signal.
    emit skit_started(name);
    if (name == QLatin1String("chat"))
        skit_chat();
    else if (name == QLatin1String("tease"))
        skit_tease();
    else if (name == QLatin1String("hello"))
        skit_hello();
    else if (name == QLatin1String("fire"))
        skit_fire();
    else if (name == QLatin1String("doze"))
        skit_doze();
    else if (name == QLatin1String("duel"))
        skit_duel();
    else if (name == QLatin1String("swap"))
        skit_swap();
}

// ---- the cast

void BHangout::schedule_cast_change()
{
    // Several calls before the next frame fold into one change, which reads the settings as they
    // stand then.
    _cast_change_pending = true;
    FrameTicker::Instance()->wake();
}

void BHangout::cast_change()
{
    // The test on _requests stops a second cast from being called while the first is still loading
    // and _people is still empty.
    if (_cast_on && _people.isEmpty() && _requests.isEmpty())
        call_cast();
    else if (!_cast_on)
        clear_cast();
}

BHangout::CastPlan BHangout::plan_cast(const QString &host_look, QRandomGenerator &rng)
{
    // Guests never wear the default look or the host's base look. What is left must hold at least
    // one look fewer than there are spots, because each guest takes its own.
    const QString host_base = Looks::base(host_look);
    QStringList pool;
    for (const QString &look : Looks::ALL)
        if (look != Looks::DEFAULT && look != host_base)
            pool << look;
    QStringList seats = SEATS;
    // A Fisher-Yates shuffle from the end, so every order is equally likely; the seats below get
    // the same. With the generator passed in, the same seed gives the same plan.
    for (int i = int(pool.size()) - 1; i > 0; --i)
        pool.swapItemsAt(i, int(rng.bounded(quint32(i + 1))));
    for (int i = int(seats.size()) - 1; i > 0; --i)
        seats.swapItemsAt(i, int(rng.bounded(quint32(i + 1))));
    CastPlan plan;
    for (int i = 0; i < int(SPOTS.size()); ++i) {
        plan.looks << (i == 0 ? host_look : pool.at(i - 1));
        // Wraps round when there are fewer seats than spots: with three seats, spot 3 shares that
        // of spot 0.
        plan.seats << seats.at(i % seats.size());
    }
    return plan;
}

void BHangout::call_cast()
{
    // A look given earlier through set_host() is kept; the default one fills in only when none has
    // been set.
    if (_host_look.isEmpty())
        _host_look = look_of(QString());
    const CastPlan plan = plan_cast(_host_look, _rng);
    _complete = false;
    for (int i = 0; i < int(SPOTS.size()); ++i)
        request_member(plan.looks.at(i), plan.seats.at(i), i);
}

void BHangout::clear_cast()
{
    // Raised first, so skits now waiting stop when they resume. Their BusyGuard then no longer
    // touches _busy, which is why it is cleared by hand below.
    ++_gen;
    for (Member &m : _people)
        if (m.a)
            UiTree::remove_item(m.a);
    _people.clear();
    _actors.clear();
    _requests.clear();
    remove_dice();
    remove_bubbles();
    _busy = false;
    _complete = false;
    emit cast_changed();
}

void BHangout::request_member(const QString &look, const QString &seat, int spot, std::optional<QPointF> from)
{
    // The kind stays empty, which is how set_host() and settle() tell a newcomer from a change of
    // dress. Without a from point the actor appears directly on its spot.
    Request r;
    r.look = look;
    r.seat = seat;
    r.spot = spot;
    r.from = from;
    _requests << r;
    _loader.request(look);
    FrameTicker::Instance()->wake();
}

void BHangout::request_dress(Member &m, const QString &look)
{
    // Written before the look has loaded, so free_look() already counts it as worn and redress()
    // can tell an older request for the same member from the newest.
    m.look = look;
    Request r;
    r.kind = QStringLiteral("dress");
    r.look = look;
    r.member = m.id;
    _requests << r;
    _loader.request(look);
    FrameTicker::Instance()->wake();
}

void BHangout::take_requests()
{
    for (int i = 0; i < _requests.size();) {
        // A look still loading is stepped over and does not hold up those behind it. When one is
        // taken out, the rest move down, so i stays where it is.
        if (!_loader.loaded(_requests.at(i).look)) {
            ++i;
            continue;
        }
        const Request r = _requests.takeAt(i);
        if (r.kind == QLatin1String("dress"))
            redress(r);
        else
            bring_in(r);
    }
}

double BHangout::cell_for(const Actor *a) const
{
    // Scales the cell so that the figure inside it stands H high, whatever share of the cell it
    // fills. With char_h 100 and cut_w 128 the cell is 1.28 H; a sheet with size_k 0.5 doubles
    // that to 2.56 H. The lower bounds keep both divisions away from zero.
    const double h = std::max(1.0, a->char_h());
    return H / h * a->cut_w() / (a->is_sheet() ? std::max(a->size_k(), 0.01) : 1.0);
}

void BHangout::place_on(Member &m, QPointF p)
{
    if (m.a)
        m.a->place(p, cell_for(m.a));
}

void BHangout::face_fire(Actor *a)
{
    // An actor exactly at the fire's x counts as left of it and gets 1.0.
    if (a)
        a->set_face(a->x() <= FIRE.x() ? 1.0 : -1.0);
}

void BHangout::wake(Actor *a)
{
    // Only a dozing actor is changed, and it goes to sitting, so callers can use this on anyone
    // before a gesture.
    if (a && a->base() == QLatin1String("doze"))
        a->settle_as(QStringLiteral("sit"));
}

void BHangout::bring_in(const Request &r)
{
    if (!_cast)
        return;
    auto *a = new Actor(_cast);
    const LookSheet s = Looks::load_sheet(Looks::dir(r.look));
    LookMaterial *mat = Looks::seat_material(r.seat, a);
    Looks::tint(mat, s);
    if (s.has_clips())
        a->setup_sheet(r.seat, s.tex, s.meta, Looks::seat_colour(r.seat), mat);
    else
        a->setup(r.seat, s.tex, s.meta, Looks::seat_colour(r.seat));
    a->set_ring_visible(false);
    Member m;
    // Ids count up and are not handed out again, so a late request cannot hit a newcomer by
    // mistake.
    m.id = _next_id++;
    m.a = a;
    m.spot = r.spot;
    m.look = r.look;
    m.seat = r.seat;
    m.meta = s.meta;
    m.mat = mat;
    // With a from point the actor starts there, standing, and the caller walks it in. Without one
    // it starts on its spot in that spot's pose.
    a->place(r.from.value_or(spot_at(r.spot)), cell_for(a));
    face_fire(a);
    QString pose = r.from ? QStringLiteral("idle") : pose_of(r.spot);
    // In a lively cast about one in four of those due to sit starts out asleep, which gives
    // skit_doze() someone to wake.
    if (!r.from && pose == QLatin1String("sit") && _lively && _rng.generateDouble() < 0.25)
        pose = QStringLiteral("doze");
    a->settle_as(pose);
    a->setOpacity(0.0);
    Tween::create(a)->track(a, "opacity", 1.0, 0.3);
    _people << m;
    _actors << a;
    // The glow is made on the entry in the list and not on the local m, since make_glow() stores
    // the sprite in the member it is given.
    if (m.spot == 0)
        make_glow(_people.last());
    restack();
    emit cast_changed();
}

void BHangout::redress(const Request &r)
{
    Member *m = member(r.member);
    // Only the newest look dresses, and only a member still there.
    if (!m || !m->a || m->look != r.look)
        return;
    const LookSheet s = Looks::load_sheet(Looks::dir(r.look));
    // The old material is let go only after dress() has put the new one in place, and not at all
    // if the seat gave back the same object.
    LookMaterial *old = m->mat;
    LookMaterial *mat = Looks::seat_material(m->seat, m->a);
    Looks::tint(mat, s);
    m->a->dress(s.tex, s.meta, mat);
    m->mat = mat;
    m->meta = s.meta;
    if (old && old != mat)
        old->deleteLater();
    // The new sheet can have other measures, so the cell is worked out again for the same
    // position.
    place_on(*m, m->a->position());
    emit cast_changed();
}

void BHangout::make_glow(Member &m)
{
    if (!m.a)
        return;
    // set_lively() comes through here again, so a sprite already made is reused and only its
    // tweens are renewed.
    if (!m.glow) {
        auto *g = new CaveSprite(m.a);
        // As a child of the actor the glow moves with it, and the negative z draws it behind its
        // parent.
        g->setZ(-1);
        g->set_source(GLOW_DOT);
        g->set_additive(true);
        g->set_color(QColor::fromRgbF(1.0f, 0.78f, 0.35f));
        g->set_size(QSizeF(1.25 * H, 0.36 * H));
        m.glow = g;
    }
    // The breathing runs only while the cast moves: a still cast asks for no frames.
    for (Tween *t : m.glow->findChildren<Tween *>())
        t->kill();
    m.glow->setOpacity(0.5);
    // Starts at 0.5, sinks to 0.3 and returns, 3.2 seconds a round, so one round joins the next
    // without a jump.
    if (_lively)
        Tween::create(m.glow)
            ->track(m.glow, "opacity", 0.3, 1.6, QEasingCurve::InOutSine)
            ->then()
            ->track(m.glow, "opacity", 0.5, 1.6, QEasingCurve::InOutSine)
            ->set_loops(0);
}

QString BHangout::free_look()
{
    // Looks of members and of waiting requests both count as worn, so two calls in a row, as in
    // settle(), do not give the same look while a free one remains.
    QStringList worn{Looks::DEFAULT, Looks::base(_host_look)};
    for (const Member &m : _people)
        worn << Looks::base(m.look);
    for (const Request &r : _requests)
        worn << Looks::base(r.look);
    QStringList pool;
    for (const QString &look : Looks::ALL)
        if (!worn.contains(look))
            pool << look;
    // With every look worn, a double is accepted rather than no look at all.
    if (pool.isEmpty())
        return Looks::ALL.at(1);
    return any(pool);
}

QList<Actor *> BHangout::free_members() const
{
    QList<Actor *> out;
    for (const Member &m : _people)
        if (m.a && m.a->free_to_act())
            out << m.a.data();
    return out;
}

std::optional<std::pair<Actor *, Actor *>> BHangout::pair()
{
    const QList<Actor *> free = free_members();
    if (free.size() < 2)
        return std::nullopt;
    Actor *a = any(free);
    QList<Actor *> others = free;
    others.removeOne(a);
    // Shuffled so that a tie for nearest falls at random, since the strict comparison below keeps
    // the first found. From x 100, with others at 160, 40 and 300, either of the first two may be
    // chosen. Height does not count.
    for (int i = int(others.size()) - 1; i > 0; --i)
        others.swapItemsAt(i, int(_rng.bounded(quint32(i + 1))));
    Actor *best = others.first();
    for (Actor *o : others)
        if (std::abs(o->x() - a->x()) < std::abs(best->x() - a->x()))
            best = o;
    return std::pair{a, best};
}

void BHangout::restack()
{
    if (!_cast)
        return;
    // Nearer the viewer (lower on the plate) draws over what stands behind.
    QList<QQuickItem *> items;
    for (const Member &m : _people)
        if (m.a)
            items << m.a.data();
    if (_camp)
        items << _camp.data();
    for (const QPointer<CaveSprite> &d : _dice)
        if (d)
            items << d.data();
    // A stable sort keeps things at equal height in their listed order, so they do not swap places
    // from frame to frame.
    std::stable_sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    const QList<QQuickItem *> children = _cast->childItems();
    // Neighbours already in the right order are left alone, so a frame in which nobody crossed
    // makes no stacking change.
    for (int i = 1; i < items.size(); ++i)
        if (children.indexOf(items[i]) < children.indexOf(items[i - 1]))
            items[i]->stackAfter(items[i - 1]);
}

// ---- what the backdrop calls

void BHangout::set_host(const QString &config)
{
    const QString look = look_of(config);
    if (look == _host_look)
        return;
    // Stored before anything is requested, because free_look() below must already treat the new
    // host look as taken.
    _host_look = look;
    Member *h = nullptr;
    for (Member &m : _people)
        if (m.spot == 0)
            h = &m;
    // The host is not in yet: its waiting request is turned to the new look. If there is none,
    // call_cast() will pick up _host_look.
    if (!h) {
        for (Request &r : _requests)
            if (r.kind.isEmpty() && r.spot == 0) {
                r.look = look;
                _loader.request(look);
            }
        return;
    }
    const QString base = Looks::base(look);
    // A guest who happens to wear the host's new base look changes into a free one, so the host
    // stays unlike the rest.
    for (Member &m : _people)
        if (m.spot != 0 && Looks::base(m.look) == base)
            request_dress(m, free_look());
    request_dress(*h, look);
}

bool BHangout::tap(QPointF p)
{
    if (_going || !CaveValues::finite(p))
        return false;
    // A circle of radius 95 centred 60 above the fire's foot, so a tap on the foot itself counts.
    // It is tested before the actors, so the fire wins where they overlap.
    if (dist(p, FIRE + QPointF(0, -60)) <= 95) {
        if (_camp)
            _camp->burst();
        return true;
    }
    Actor *front = nullptr;
    // Where figures overlap, the one lowest on the plate is taken, the same one restack() draws in
    // front.
    for (const Member &m : _people)
        if (m.a && m.a->isVisible() && m.a->hit_rect().contains(p) && (!front || m.a->y() > front->y()))
            front = m.a;
    if (!front)
        return false;
    // An actor in the middle of something does not react, yet the tap still counts as used.
    if (front->free_to_act()) {
        wake(front);
        if (_lively) {
            static const QStringList GESTURES{QStringLiteral("laugh"), QStringLiteral("cheer"), QStringLiteral("wave"),
                                              QStringLiteral("tongue")};
            front->act(any(GESTURES), std::nullopt, 1.4);
        }
        static const QList<int> EMOTES{Actor::HEART, Actor::NOTE, Actor::LAUGH};
        front->emote(any(EMOTES));
        say(front, any(HangoutTexts::TAPS));
    }
    return true;
}

void BHangout::on_rolled(bool big)
{
    if (!big || _going)
        return;
    // Only actors free to act are startled, so skits keep their players; a still cast shows the
    // emote without the gesture.
    for (Actor *a : free_members()) {
        if (_lively)
            a->act(QStringLiteral("scared"), FIRE.x(), 1.0);
        a->emote(Actor::ALARM, 0.9);
    }
}

void BHangout::go()
{
    // From here until settle(), step() starts no skit and taps, rolls and welcomes are ignored.
    // Raising _gen also stops the skits that are waiting.
    _going = true;
    ++_gen;
    remove_bubbles();
    if (_camp) {
        _camp->set_lively(1.0);
        _camp->burst();
    }
    const Member *h = host();
    Actor *host_actor = h ? h->a.data() : nullptr;
    for (const Member &m : _people) {
        if (!m.a)
            continue;
        wake(m.a);
        m.a->settle_as(QStringLiteral("idle"));
        if (!_lively)
            continue;
        // The host cheers on its own, while the others turn to it, or to the fire when there is no
        // host.
        if (m.a == host_actor)
            m.a->cheer(2);
        else
            m.a->act(QStringLiteral("cheer"), host_actor ? host_actor->x() : FIRE.x(), 1.6);
    }
    if (host_actor)
        say(host_actor, HangoutTexts::GO, 1.6);
}

void BHangout::settle()
{
    // Waiting skits give up at their next check. Since their BusyGuard then leaves _busy alone, it
    // is cleared here.
    ++_gen;
    _going = false;
    _busy = false;
    if (_camp)
        _camp->set_lively(0.3);
    remove_dice();
    remove_bubbles();
    for (Member &m : _people) {
        if (!m.a)
            continue;
        m.a->reset();
        m.a->setOpacity(1.0);
        place_on(m, spot_at(m.spot));
        face_fire(m.a);
        m.a->settle_as(pose_of(m.spot));
    }
    // A swap stopped halfway may have removed the old member without bringing in the new one, so
    // empty spots are filled again. Before the cast is complete, the requests from call_cast()
    // already cover them.
    if (_cast_on && _complete) {
        for (int spot = 0; spot < int(SPOTS.size()); ++spot) {
            bool taken = false;
            for (const Member &m : _people)
                taken = taken || m.spot == spot;
            // A change of dress fills no spot, so only newcomers' requests count.
            for (const Request &r : _requests)
                taken = taken || (r.kind.isEmpty() && r.spot == spot);
            if (!taken)
                request_member(free_look(), any(SEATS), spot);
        }
    }
    _countdown = 2.0;
    restack();
    FrameTicker::Instance()->wake();
}

void BHangout::welcome_back()
{
    if (!_complete) {
        // Too early to greet: step() calls this again once the cast is complete.
        _greeting = true;
        return;
    }
    const Member *h = host();
    if (!h || !h->a || _going)
        return;
    QList<Actor *> others = free_members();
    others.removeOne(h->a.data());
    if (others.isEmpty())
        return;
    Actor *g = any(others);
    wake(g);
    if (_lively)
        g->act(QStringLiteral("wave"), h->a->x(), 1.4);
    say(g, any(HangoutTexts::WELCOMES));
    // Keeps the next skit off the greeting: the host answers after 1.1 seconds with a heart of
    // 1.2, done by 2.3, well inside 3.5.
    _countdown = std::max(_countdown, 3.5);
    welcome_host(h->a, _gen);
}

QCoro::Task<> BHangout::welcome_host(QPointer<Actor> host, quint64 gen)
{
    // The actor may have been removed during the wait, so it is held by a guarded pointer and
    // tested before use.
    if (const bool ok = co_await pause(1.1, gen); !ok || !host)
        co_return;
    if (_lively)
        host->cheer(1);
    host->emote(Actor::HEART, 1.2);
}

// ---- bubbles

void BHangout::say(Actor *a, const QString &text, double secs)
{
    if (!a || !_talk)
        return;
    // One speaker has one bubble at a time; the earlier one goes before the new one comes.
    for (const QPointer<BHangoutBubble> &b : std::as_const(_bubbles))
        if (b && b->speaker == a)
            b->drop();
    _bubbles.removeIf([](const QPointer<BHangoutBubble> &b) { return !b || b->removing(); });
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return;
    QQmlComponent component(engine, SceneRegistry::url(routes::HANGOUT_BUBBLE));
    auto *bubble = qobject_cast<BHangoutBubble *>(component.create(qmlContext(this)));
    if (!bubble) {
        qWarning().noquote() << QStringLiteral("BHangout: cannot make a bubble: %1").arg(component.errorString());
        return;
    }
    // The engine's collector must not delete the bubble, so it belongs to C++ and lives under
    // _talk. The second parent below is the visual one, without which it would not be drawn.
    QQmlEngine::setObjectOwnership(bubble, QQmlEngine::CppOwnership);
    bubble->setParent(_talk);
    bubble->setParentItem(_talk);
    bubble->speaker = a;
    // A standing actor's head is higher than a sitting one's. If H were 100, the bubble would sit
    // 120 above the feet when idle and 98 otherwise.
    const double k = a->base() == QLatin1String("idle") ? 1.02 : 0.8;
    bubble->setPosition(a->position() + QPointF(0, -(H * k + 18)));
    bubble->pop(text, secs);
    // Kept clear of the cards already up: lifted over the first it meets, up to three times.
    for (int pass = 0; pass < 3; ++pass) {
        const QRectF mine = bubble->card_rect().adjusted(-8, -8, 8, 8);
        BHangoutBubble *hit = nullptr;
        for (QQuickItem *c : _talk->childItems()) {
            auto *other = qobject_cast<BHangoutBubble *>(c);
            if (other && other != bubble && !other->removing() && other->card_rect().intersects(mine)) {
                hit = other;
                break;
            }
        }
        if (!hit)
            break;
        const double lift = bubble->card_rect().bottom() - (hit->card_rect().top() - 6);
        bubble->setY(bubble->y() - lift);
    }
    _bubbles << bubble;
}

void BHangout::remove_bubbles()
{
    for (const QPointer<BHangoutBubble> &b : std::as_const(_bubbles))
        if (b)
            b->drop();
    _bubbles.clear();
}

void BHangout::remove_dice()
{
    for (const QPointer<CaveSprite> &d : std::as_const(_dice))
        if (d)
            UiTree::remove_item(d);
    _dice.clear();
}

// ---- skits

QCoro::Task<bool> BHangout::pause(double secs, quint64 gen)
{
    // The hangout may be gone when the wait ends, so the guarded pointer is tested before _gen is
    // read through it. True means that the skit may go on.
    QPointer<BHangout> self(this);
    Tween *t = Tween::create(this)->pause(secs);
    co_await *t;
    co_return self && gen == self->_gen;
}

QCoro::Task<bool> BHangout::walk(QPointer<Actor> a, QPointF to, quint64 gen)
{
    QPointer<BHangout> self(this);
    if (!a || gen != _gen)
        co_return false;
    const QPointF from = a->position();
    // One hop for each 120 or part of it: a way of 300 takes 3 hops of 100. A zero distance still
    // makes one hop, which avoids dividing by zero.
    const int n = std::max(1, int(std::ceil(dist(from, to) / 120.0)));
    const double c = cell_for(a);
    for (int i = 1; i <= n; ++i) {
        if (!self || !a || gen != self->_gen)
            co_return false;
        // Each target is measured from the starting point and not from the last landing, so errors
        // do not add up and the last hop ends at the goal.
        co_await a->hop_to(from + (to - from) * (double(i) / n), c, 0.3, 0.17);
    }
    co_return self && a && gen == self->_gen;
}

QCoro::Task<> BHangout::skit_chat()
{
    const auto p = pair();
    if (!p)
        co_return;
    // Guarded pointers, because either actor can be removed during the waits below.
    const QPointer<Actor> a = p->first, b = p->second;
    const quint64 gen = _gen;
    const HangoutTexts::Exchange &ex = HangoutTexts::PAIRS.at(_rng.bounded(quint32(HangoutTexts::PAIRS.size())));
    static const QStringList OPENERS{QStringLiteral("wave"), QStringLiteral("laugh"), QStringLiteral("fist"),
                                     QStringLiteral("tongue")};
    wake(a);
    a->act(any(OPENERS), b->x(), 1.4);
    say(a, ex.opening);
    if (const bool ok = co_await pause(1.5, gen); !ok || !a || !b)
        co_return;
    wake(b);
    // The rude gesture is swapped for a fist when rudeness is off; the spoken answer stays the
    // same.
    const QString gesture = ex.gesture == QLatin1String("finger") && !_rude ? QStringLiteral("fist") : ex.gesture;
    b->act(gesture, a->x(), 1.4);
    say(b, ex.answer);
    if (_rng.generateDouble() >= 0.5)
        co_return;
    if (const bool ok = co_await pause(1.2, gen); !ok || !a || !b)
        co_return;
    // Only the first free bystander laughs, and only in the half of the chats that get this far.
    for (Actor *c : free_members())
        if (c != a && c != b) {
            c->act(QStringLiteral("laugh"), b->x(), 1.2);
            c->emote(Actor::LAUGH, 1.2);
            break;
        }
}

QCoro::Task<> BHangout::skit_tease()
{
    const auto p = pair();
    if (!p || !_banter)
        co_return;
    wake(p->first);
    wake(p->second);
    // Handed over just before the scene, so the director works with the permission read for this
    // skit. The scene itself is the director's, so nothing here waits or checks _gen.
    _banter->set_rude(_rude);
    _banter->scene(p->first, p->second);
}

QCoro::Task<> BHangout::skit_hello()
{
    const Member *h = host();
    // Skipped when the host is missing or occupied; the countdown simply goes on to another skit.
    if (!h || !h->a || !h->a->free_to_act())
        co_return;
    Actor *a = h->a;
    a->act(QStringLiteral("wave"), std::nullopt, 1.8);
    a->emote(Actor::HEART, 1.4);
    say(a, any(HangoutTexts::HELLOS));
}

QCoro::Task<> BHangout::skit_fire()
{
    const Member *h = host();
    Actor *nearest = nullptr;
    // The host is left out, so it is a guest who calls for wood.
    for (Actor *a : free_members())
        if ((!h || a != h->a) && (!nearest || dist(a->position(), FIRE) < dist(nearest->position(), FIRE)))
            nearest = a;
    if (!nearest)
        co_return;
    const quint64 gen = _gen;
    wake(nearest);
    nearest->act(QStringLiteral("cheer"), FIRE.x(), 1.0);
    say(nearest, HangoutTexts::MORE_WOOD);
    if (const bool ok = co_await pause(0.35, gen); !ok)
        co_return;
    if (_camp) {
        _camp->burst();
        _camp->set_lively(1.0);
    }
    // When stopped during this wait by settle() or go(), the fire is left alone, as those set its
    // level themselves.
    if (const bool ok = co_await pause(1.6, gen); !ok)
        co_return;
    if (_camp)
        _camp->set_lively(0.3);
}

QCoro::Task<> BHangout::skit_doze()
{
    QPointer<Actor> z;
    for (const Member &m : _people)
        if (m.a && m.a->base() == QLatin1String("doze")) {
            z = m.a;
            break;
        }
    // With someone asleep, seven times in ten a free member wakes them; otherwise, or with nobody
    // asleep, a sitting member nods off.
    if (z && _rng.generateDouble() < 0.7) {
        QList<Actor *> others = free_members();
        others.removeOne(z.data());
        if (others.isEmpty())
            co_return;
        const QPointer<Actor> w = any(others);
        const quint64 gen = _gen;
        w->act(QStringLiteral("fist"), z->x(), 1.0);
        say(w, HangoutTexts::WAKE_UP);
        if (const bool ok = co_await pause(1.0, gen); !ok || !z || !w)
            co_return;
        z->settle_as(QStringLiteral("sit"));
        z->emote(Actor::ALARM, 1.0);
        z->act(QStringLiteral("scared"), w->x(), 1.0);
        co_return;
    }
    QList<Actor *> sitters;
    for (Actor *a : free_members())
        if (a->base() == QLatin1String("sit"))
            sitters << a;
    if (sitters.isEmpty())
        co_return;
    Actor *s = any(sitters);
    s->settle_as(QStringLiteral("doze"));
    s->emote(Actor::SLEEP, 1.6);
}

QCoro::Task<> BHangout::throw_die(QPointF from, QPointF to, int value, quint64 gen)
{
    if (!_cast)
        co_return;
    QPointer<BHangout> self(this);
    // remove_dice() can take the die away in mid-flight, so every later use tests it first.
    QPointer<CaveSprite> die = new CaveSprite(_cast);
    die->set_size(QSizeF(58, 58));
    die->set_source(DIE_FACE.arg(1 + int(_rng.bounded(6u))));
    die->setPosition(from);
    _dice << die;
    restack();
    Tween *t = Tween::create(die);
    auto *drive = new ActorDrive(t, [this, die, from, to](double f) {
        if (!die)
            return;
        // A straight line with a sine arc on top: halfway the die is 120 above the line, at both
        // ends exactly on it.
        die->setPosition(from + (to - from) * f + QPointF(0, -std::sin(M_PI * f) * 120));
        die->setRotation(720 * f);
        // The flight falls into fourteen slices and the face changes only in the even ones: at f
        // 0.15 the slice is 2 and a new face is drawn, at f 0.1 it is 1 and the face holds.
        if (int(std::floor(14 * f)) % 2 == 0)
            die->set_source(DIE_FACE.arg(1 + int(_rng.bounded(6u))));
    });
    t->track_from(drive, "f", 0.0, 1.0, 0.7);
    co_await *t;
    if (!self || !die || gen != self->_gen)
        co_return;
    die->setPosition(to);
    die->setRotation(0);
    // The faces in flight are random; the value the duel has already decided is shown only on
    // landing.
    die->set_source(DIE_FACE.arg(value));
    if (_camp)
        _camp->burst();
    Tween::create(die)->track(die, "scale", 1.25, 0.12, QEasingCurve::OutBack)->then()->track(die, "scale", 1.0, 0.12);
}

QCoro::Task<> BHangout::skit_duel()
{
    const Member *h = host();
    QList<Actor *> cands = free_members();
    if (h)
        cands.removeOne(h->a.data());
    if (cands.size() < 2)
        co_return;
    Actor *x = any(cands);
    cands.removeOne(x);
    Actor *y = any(cands);
    // The left one becomes a, so the two walk to their own sides without crossing, a to DUEL[0]
    // and b to DUEL[1].
    const QPointer<Actor> a = x->x() <= y->x() ? x : y, b = a == x ? y : x;
    _busy = true;
    const quint64 gen = _gen;
    // Taken after _gen is read, so that every co_return below frees the hangout for the next skit
    // unless a newer state has taken over.
    BusyGuard guard{this, gen, [this] { _busy = false; }};
    for (Actor *m : {a.data(), b.data()}) {
        wake(m);
        m->settle_as(QStringLiteral("idle"));
    }
    say(a, HangoutTexts::DUEL);
    a->act(QStringLiteral("wave"), b->x(), 1.0);
    if (const bool ok = co_await pause(1.0, gen); !ok || !a || !b)
        co_return;
    if (const bool ok = co_await walk(a, DUEL[0], gen); !ok)
        co_return;
    if (const bool ok = co_await walk(b, DUEL[1], gen); !ok)
        co_return;
    a->set_face(1.0);
    b->set_face(-1.0);
    const int va = 1 + int(_rng.bounded(6u));
    int vb = va;
    // Rolled again until it differs, so there is always a winner.
    while (vb == va)
        vb = 1 + int(_rng.bounded(6u));
    // The throw is not awaited: the second die leaves after 0.45 seconds, while the first is still
    // in its 0.7 second flight. The 1.3 seconds after that let both land before anyone cheers.
    throw_die(a->position() + QPointF(20, -0.55 * H), DICE_AT[0], va, gen);
    if (const bool ok = co_await pause(0.45, gen); !ok || !a || !b)
        co_return;
    throw_die(b->position() + QPointF(-20, -0.55 * H), DICE_AT[1], vb, gen);
    if (const bool ok = co_await pause(1.3, gen); !ok || !a || !b)
        co_return;
    const QPointer<Actor> winner = va > vb ? a : b, loser = va > vb ? b : a;
    winner->cheer(2);
    say(winner, std::max(va, vb) == 6 ? HangoutTexts::BOAST_SIX : HangoutTexts::BOAST);
    if (const bool ok = co_await pause(0.6, gen); !ok || !a || !b)
        co_return;
    const QString clip = _rude && _rng.generateDouble() < 0.5 ? QStringLiteral("finger") : QStringLiteral("scared");
    loser->act(clip, winner->x(), 1.3);
    say(loser, HangoutTexts::SIGH);
    for (Actor *c : free_members())
        if (c != a && c != b && _rng.generateDouble() < 0.6)
            c->act(QStringLiteral("laugh"), loser->x(), 1.2);
    if (const bool ok = co_await pause(2.0, gen); !ok || !a || !b)
        co_return;
    // The list is emptied at once, while each die fades and then removes itself through its own
    // guarded pointer.
    for (const QPointer<CaveSprite> &d : std::as_const(_dice))
        if (d) {
            QPointer<CaveSprite> die = d;
            Tween::create(die)->track(die, "opacity", 0.0, 0.4)->on_finished([die] {
                if (die)
                    UiTree::remove_item(die);
            });
        }
    _dice.clear();
    // Looked up only now, because pointers into _people would not hold across the waits. The spots
    // are copied out before the walks for the same reason.
    Member *ma = member_of(a), *mb = member_of(b);
    if (!ma || !mb)
        co_return;
    const int sa = ma->spot, sb = mb->spot;
    if (const bool ok = co_await walk(a, spot_at(sa), gen); !ok)
        co_return;
    if (const bool ok = co_await walk(b, spot_at(sb), gen); !ok)
        co_return;
    for (const auto &[m, spot] : {std::pair{a, sa}, std::pair{b, sb}}) {
        face_fire(m);
        m->settle_as(pose_of(spot));
    }
    // The countdown stood still during the duel, so it is given a short fresh value here.
    _busy = false;
    _countdown = 1.5;
}

QCoro::Task<> BHangout::skit_swap()
{
    const Member *h = host();
    QList<Actor *> cands = free_members();
    if (h)
        cands.removeOne(h->a.data());
    if (cands.isEmpty())
        co_return;
    QPointer<BHangout> self(this);
    const QPointer<Actor> leaver = any(cands);
    // Used only before the first wait; what is needed later is copied, since the entry is removed
    // further down.
    Member *m = member_of(leaver);
    const int spot = m->spot, id = m->id;
    const QString seat = m->seat;
    // Chosen while the leaver still counts as wearing its look, so the newcomer looks different.
    // Requesting it now lets it load during the goodbye.
    const QString look = free_look();
    _loader.request(look);
    _busy = true;
    const quint64 gen = _gen;
    BusyGuard guard{this, gen, [this] { _busy = false; }};
    wake(leaver);
    leaver->settle_as(QStringLiteral("idle"));
    leaver->act(QStringLiteral("wave"), std::nullopt, 1.2);
    say(leaver, HangoutTexts::GOODBYE);
    if (const bool ok = co_await pause(1.3, gen); !ok || !leaver)
        co_return;
    const QPointF exit = leaver->x() < FIRE.x() ? EXITS[0] : EXITS[1];
    if (const bool ok = co_await walk(leaver, exit, gen); !ok)
        co_return;
    Tween *fade = Tween::create(leaver)->track(leaver, "opacity", 0.0, 0.35);
    co_await *fade;
    if (!self || gen != self->_gen)
        co_return;
    for (const QPointer<BHangoutBubble> &b : std::as_const(_bubbles))
        if (b && b->speaker == leaver)
            b->drop();
    // Found by id, because the actor itself may already be gone after the fade. The entry leaves
    // _people and _actors together.
    _people.removeIf([id](const Member &x) { return x.id == id; });
    _actors.removeOne(leaver.data());
    if (leaver)
        UiTree::remove_item(leaver);
    emit cast_changed();
    // Waits at most 40 times 0.1, about 4 seconds, for the look; after that bring_in() goes ahead
    // either way.
    for (int i = 0; i < 40 && !_loader.loaded(look); ++i)
        if (const bool ok = co_await pause(0.1, gen); !ok)
            co_return;
    // Built by hand and not queued, because the skit needs the new actor at once to walk it in
    // from the exit. It takes over the leaver's seat and spot.
    Request r;
    r.look = look;
    r.seat = seat;
    r.spot = spot;
    r.from = exit;
    bring_in(r);
    // bring_in() adds at the end of the list, so the last entry is the newcomer.
    const QPointer<Actor> a = _people.last().a;
    if (const bool ok = co_await walk(a, spot_at(spot), gen); !ok)
        co_return;
    face_fire(a);
    a->settle_as(pose_of(spot));
    a->act(QStringLiteral("wave"), FIRE.x(), 1.4);
    say(a, HangoutTexts::HELLO_ALL);
    if (const bool ok = co_await pause(0.7, gen); !ok || !a)
        co_return;
    for (Actor *c : free_members())
        if (c != a && _rng.generateDouble() < 0.7)
            c->act(QStringLiteral("wave"), a->x(), 1.2);
    _busy = false;
    _countdown = 2.0;
}
