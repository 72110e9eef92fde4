// One or two rounded dice thrown onto a felt table with walls, in one Bullet world, stepped
// at 240 Hz and sampled at 60 Hz until every die sleeps. A recording is kept only when each
// die ends flat on a face; its top is the face the physics left up.
#include "record.h"

#include "pose.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace throws {
namespace {

constexpr double SIM_FPS = 60.0;
constexpr int SUB = 4;
constexpr double DT = 1.0 / (SIM_FPS * SUB);
constexpr double GRAVITY = 38.0;
constexpr double MAX_SEC = 5.0;
// Corner and edge radius of the die, as drawn.
constexpr double ROUND = 0.08;
// A kept die lies within this tilt of flat (cosine), and two dice end within this distance.
constexpr double FLAT = 0.99985;
constexpr double APART = 3.3;
// Speed change in one step, beyond gravity's, that counts as a hit.
constexpr double HIT_DV = 0.8;

struct Material
{
    double friction, rolling, spinning, restitution;
};
// Combined by Bullet as products (friction, restitution) and cross sums (rolling): die on
// felt grips and deadens, die on die and on the wooden walls bounces more.
constexpr Material DIE{0.90, 0.012, 0.006, 0.70};
constexpr Material FELT{0.90, 0.010, 0.010, 0.50};
constexpr Material WALL{0.40, 0.0, 0.0, 0.85};

struct Sample
{
    V3 p;
    Q q;
};

struct Impact
{
    double t, s, x, y;
};

struct DieTrack
{
    std::vector<Sample> frames;
    std::vector<Impact> impacts;
    int last_hit_step = -100;
};

std::string num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.5f", std::abs(v) < 5e-6 ? 0.0 : v);
    std::string s = b;
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

void apply(btCollisionObject &o, const Material &m)
{
    o.setFriction(m.friction);
    o.setRollingFriction(m.rolling);
    o.setSpinningFriction(m.spinning);
    o.setRestitution(m.restitution);
}

// A uniformly random orientation (Shoemake).
Q random_turn(std::mt19937_64 &rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double a = u(rng), b = u(rng) * 2 * M_PI, c = u(rng) * 2 * M_PI;
    const double s = std::sqrt(1 - a), t = std::sqrt(a);
    return Q{t * std::cos(c), s * std::sin(b), s * std::cos(b), t * std::sin(c)};
}

// The world of one throw: the table, four walls and the dice. Everything is made anew for
// each throw, so no solver state carries from one recording into the next.
class World
{
public:
    World()
        : _dispatcher(&_config), _world(&_dispatcher, &_broadphase, &_solver, &_config)
    {
        _world.setGravity({0, 0, -GRAVITY});
        _world.getSolverInfo().m_numIterations = 20;
        add_plane({0, 0, 1}, 0, FELT);
        add_plane({1, 0, 0}, Table::LEFT, WALL);
        add_plane({-1, 0, 0}, -Table::RIGHT, WALL);
        add_plane({0, 1, 0}, Table::NEAR, WALL);
        add_plane({0, -1, 0}, -Table::FAR, WALL);
        // The die: a box shrunk by the radius and grown back by the collision margin.
        const double h = 0.5 - ROUND;
        for (int i = 0; i < 8; ++i)
            _die.addPoint({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h}, false);
        _die.recalcLocalAabb();
        _die.setMargin(ROUND);
    }
    ~World()
    {
        for (auto &b : _bodies)
            _world.removeRigidBody(b.get());
    }

    btRigidBody *add_die(const V3 &p, const Q &q, const V3 &v, const V3 &w)
    {
        // A unit cube of unit mass.
        const btScalar mass = 1;
        const btVector3 inertia(1.0 / 6, 1.0 / 6, 1.0 / 6);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &_die, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
        info.m_linearDamping = 0.05;
        info.m_angularDamping = 0.12;
        info.m_linearSleepingThreshold = 0.06;
        info.m_angularSleepingThreshold = 0.12;
        auto body = std::make_unique<btRigidBody>(info);
        apply(*body, DIE);
        body->setLinearVelocity({v.x, v.y, v.z});
        body->setAngularVelocity({w.x, w.y, w.z});
        _world.addRigidBody(body.get());
        _bodies.push_back(std::move(body));
        return _bodies.back().get();
    }

    void step() { _world.stepSimulation(DT, 0); }

    // Whether the last step pushed the two dice apart, or a die off a wall.
    void contacts(bool &dice, bool &wall)
    {
        for (int m = 0; m < _dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold *mf = _dispatcher.getManifoldByIndexInternal(m);
            bool pushed = false;
            for (int k = 0; k < mf->getNumContacts(); ++k)
                pushed = pushed || mf->getContactPoint(k).getAppliedImpulse() > 0;
            if (!pushed)
                continue;
            const bool a = is_wall(mf->getBody0()), b = is_wall(mf->getBody1());
            wall = wall || a || b;
            dice = dice || (!a && !b && mf->getBody0() != _bodies[0].get() && mf->getBody1() != _bodies[0].get());
        }
    }

    // Where die b was hit hardest in the last step, or its centre when no contact pushed.
    V3 contact_of(const btRigidBody *b)
    {
        double best = 0;
        V3 at{b->getCenterOfMassPosition().x(), b->getCenterOfMassPosition().y(), 0};
        for (int m = 0; m < _dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold *mf = _dispatcher.getManifoldByIndexInternal(m);
            if (mf->getBody0() != b && mf->getBody1() != b)
                continue;
            for (int k = 0; k < mf->getNumContacts(); ++k) {
                const btManifoldPoint &pt = mf->getContactPoint(k);
                if (pt.getAppliedImpulse() > best) {
                    best = pt.getAppliedImpulse();
                    const btVector3 c = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5;
                    at = {c.x(), c.y(), 0};
                }
            }
        }
        return at;
    }

private:
    // The table is the first body, the four walls the next.
    bool is_wall(const btCollisionObject *o) const
    {
        for (int i = 1; i <= 4; ++i)
            if (o == _bodies[std::size_t(i)].get())
                return true;
        return false;
    }

    void add_plane(const btVector3 &normal, double constant, const Material &m)
    {
        _planes.push_back(std::make_unique<btStaticPlaneShape>(normal, constant));
        auto body = std::make_unique<btRigidBody>(0, nullptr, _planes.back().get());
        apply(*body, m);
        _world.addRigidBody(body.get());
        _bodies.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    btConvexHullShape _die;
    std::vector<std::unique_ptr<btStaticPlaneShape>> _planes;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
};

Sample pose_of(const btRigidBody *b)
{
    const btTransform &t = b->getCenterOfMassTransform();
    const btQuaternion r = t.getRotation();
    return {{t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()}, Q{r.w(), r.x(), r.y(), r.z()}.normed()};
}

// One recording of n dice appended to out when it is kept; met and wall say whether the
// dice hit each other and whether one came off a wall.
Outcome record(std::mt19937_64 &rng, int n, std::string &out, bool &met, bool &wall)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    auto spread = [&](double a, double b) { return a + (b - a) * u(rng); };
    World world;
    std::vector<btRigidBody *> bodies;
    std::vector<DieTrack> tracks(static_cast<std::size_t>(n));
    // The hand: both dice leave it together along one heading, a little apart and each
    // with its own spin.
    const double heading = spread(-0.16, 0.16), speed = spread(7.0, 11.0), lift = spread(0.5, 3.0);
    const double z0 = spread(1.1, 1.9);
    for (int i = 0; i < n; ++i) {
        const double lane = n == 1 ? 0.0 : (i == 0 ? -1.0 : 1.0);
        const V3 p{lane + spread(-0.15, 0.15), spread(-0.2, 0.2), z0 + spread(0, 0.3)};
        const double h = heading + spread(-0.06, 0.06) - lane * spread(0, 0.08);
        const double s = speed * spread(0.92, 1.08);
        const V3 v{s * std::sin(h), s * std::cos(h), lift * spread(0.85, 1.15)};
        const V3 axis = V3{spread(-1, 1), spread(-1, 1), spread(-1, 1)};
        const V3 w = axis * (spread(6, 18) / std::max(axis.len(), 1e-6));
        bodies.push_back(world.add_die(p, random_turn(rng), v, w));
    }

    const btVector3 gravity_step(0, 0, -GRAVITY * DT);
    const int last_step = int(MAX_SEC / DT);
    bool asleep = false;
    for (int step = 0; step <= last_step; ++step) {
        if (step % SUB == 0) {
            for (int i = 0; i < n; ++i) {
                Sample s = pose_of(bodies[std::size_t(i)]);
                // One sign along the path, so neighbouring samples blend the short way.
                auto &fr = tracks[std::size_t(i)].frames;
                if (!fr.empty()) {
                    const Q &a = fr.back().q;
                    if (a.w * s.q.w + a.x * s.q.x + a.y * s.q.y + a.z * s.q.z < 0)
                        s.q = {-s.q.w, -s.q.x, -s.q.y, -s.q.z};
                }
                fr.push_back(s);
            }
            if (asleep)
                break;
        }
        if (step == last_step)
            break;
        std::vector<btVector3> before;
        for (btRigidBody *b : bodies)
            before.push_back(b->getLinearVelocity());
        world.step();
        world.contacts(met, wall);
        const double t = (step + 1) * DT;
        for (int i = 0; i < n; ++i) {
            btRigidBody *b = bodies[std::size_t(i)];
            const double dv = (b->getLinearVelocity() - before[std::size_t(i)] - gravity_step).length();
            DieTrack &tr = tracks[std::size_t(i)];
            if (dv > HIT_DV) {
                const V3 at = world.contact_of(b);
                // The raw strength: about 3.2 per unit of speed into the contact.
                const double s = std::min(dv * 2.4, 30.0);
                if (step - tr.last_hit_step <= 3 && !tr.impacts.empty())
                    tr.impacts.back().s = std::max(tr.impacts.back().s, s);
                else
                    tr.impacts.push_back({t, s, at.x, at.y});
                tr.last_hit_step = step;
            }
        }
        asleep = std::all_of(bodies.begin(), bodies.end(),
                             [](const btRigidBody *b) { return b->getActivationState() == ISLAND_SLEEPING; });
    }
    if (!asleep)
        return Outcome::Restless;
    // The dice came to rest where the last of them stopped moving, before the sleep
    // thresholds' wait; from there on every die holds its sleeping pose.
    std::size_t still = 0;
    for (const DieTrack &tr : tracks) {
        const Sample &last = tr.frames.back();
        for (std::size_t k = tr.frames.size(); k-- > 0;) {
            const Sample &s = tr.frames[k];
            if ((s.p - last.p).len() > 1e-4 || std::abs(s.q.w - last.q.w) + std::abs(s.q.x - last.q.x) +
                                                       std::abs(s.q.y - last.q.y) + std::abs(s.q.z - last.q.z) >
                                                   1e-4) {
                still = std::max(still, k + 1);
                break;
            }
        }
    }
    V3 start, end;
    for (DieTrack &tr : tracks) {
        const Sample last = tr.frames.back();
        if (last.q.apply(AXES[std::size_t(top_of(last.q))]).z < FLAT || std::abs(last.p.z - 0.5) > 1e-3)
            return Outcome::Cocked;
        tr.frames.resize(still + 1, last);
        tr.frames[still] = last;
        // At rest: the last two samples are one pose.
        tr.frames.push_back(last);
        start = start + tr.frames.front().p * (1.0 / n);
        end = end + last.p * (1.0 / n);
    }
    if (n == 2 && (tracks[0].frames.back().p - tracks[1].frames.back().p).len() > APART)
        return Outcome::Apart;
    // The player lines the travel up with the throwing direction: it must say where the
    // dice went, not be the remainder of a bounce back past the hand.
    const V3 travel = end - start;
    if (travel.y < 1.5 || std::abs(travel.x) > travel.y * 0.6)
        return Outcome::Backward;

    const std::size_t len = tracks[0].frames.size();
    const double dur = double(len - 1) / SIM_FPS;
    out += "{\"dice\":" + std::to_string(n) + ",\"travel\":[" + num(travel.x) + "," + num(travel.y) +
           "],\"dur\":" + num(dur) + ",\"die\":[";
    for (int i = 0; i < n; ++i) {
        const DieTrack &d = tracks[std::size_t(i)];
        out += i ? ",{\"frames\":[" : "{\"frames\":[";
        for (std::size_t f = 0; f < d.frames.size(); ++f) {
            const Sample &s = d.frames[f];
            out += (f ? ",[" : "[") + num(s.p.x) + "," + num(s.p.y) + "," + num(s.p.z) + "," + num(s.q.w) + "," +
                   num(s.q.x) + "," + num(s.q.y) + "," + num(s.q.z) + "]";
        }
        out += "],\"top\":" + std::to_string(top_of(d.frames.back().q)) + ",\"impacts\":[";
        for (std::size_t k = 0; k < d.impacts.size(); ++k) {
            const Impact &m = d.impacts[k];
            out += (k ? ",[" : "[") + num(m.t) + "," + num(m.s) + "," + num(m.x) + "," + num(m.y) + "]";
        }
        out += "]}";
    }
    out += "]}";
    return Outcome::Kept;
}

} // namespace

std::string record_library(unsigned seed, Tally &tally)
{
    // A die sleeps after a fifth of a second below its thresholds.
    gDeactivationTime = 0.2;
    std::mt19937_64 rng(seed);
    std::string out = "{\"sim_fps\":" + num(SIM_FPS) + ",\"span\":2,\"throws\":[";
    for (int n : {1, 2}) {
        const int want = n == 1 ? 40 : 60;
        for (int i = 0; i < want;) {
            std::string one;
            bool met = false, wall = false;
            const Outcome o = record(rng, n, one, met, wall);
            ++tally.by_outcome[std::size_t(o)];
            if (o != Outcome::Kept)
                continue;
            out += (tally.kept++ ? "," : "") + one;
            tally.dice_met += met;
            tally.off_wall += wall;
            ++i;
        }
    }
    out += "]}\n";
    return out;
}

} // namespace throws
