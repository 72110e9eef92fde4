/*
 * Plays the campfire hangout through its public calls and checks members, speech bubbles,
 * positions and pending requests after stepped time. Most tests go through make, which creates the
 * QML item, seeds it, calls the cast and waits until its pictures have loaded. Many then call
 * settle, so that a skit already begun by the clock cannot mix with the one under test. The window
 * is shared by all tests, while the hangout and the picture decoder are reset after each one.
 */
#include "cave_rig.h"
#include "core/asset_resolver.h"
#include "living/living_rig.h"
#include "living/actor.h"
#include "living/cave/b_hangout_bubble.h"
#include "living/cave/camp.h"
#include "living/cave/hangout_texts.h"
#include "living/cave/sheet_loader.h"
#include "living/looks.h"

#include <QSemaphore>
#include <numeric>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

// make creates the hangout from QML text that imports Torva.Living.Cave, so that module's plugin
// has to be registered in this executable.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)

// The campfire hangout on stepped time: its cast and the host's look, the skit draw, the
// generation that stops a skit, taps, rolls, the greeting, the long skits and the sheets
// that load on worker threads.
using CaveRig::FRAME;

namespace {

// Looks are compared by their base, in member order. The tests rely on the host being first and
// take the guests with mid(1).
QStringList bases_of(const BHangout *h)
{
    QStringList out;
    for (const BHangout::Member &m : h->members())
        out << Looks::base(m.look);
    return out;
}

QStringList said(const BHangout *h)
{
    QStringList out;
    for (BHangoutBubble *b : h->bubbles())
        out << b->text();
    return out;
}

} // namespace

class TestCaveHangout : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QPointer<BHangout> h;

    // A hangout in the window; its cast called (and stood) unless asked not to.
    BHangout *make(bool cast = true, quint32 seed = 1)
    {
        h = qobject_cast<BHangout *>(w->create(QStringLiteral("BHangout {}"), true, QStringLiteral("import Torva.Living.Cave")));
        if (!h)
            return nullptr;
        // The seed must be set before the cast is called, since calling it draws the guests. Set
        // later, it would no longer decide who comes.
        h->set_seed(seed);
        if (cast) {
            h->set_cast_on(true);
            if (!CaveRig::cast_ready(h))
                return nullptr;
        }
        return h;
    }
    // The first seed whose cast gives a guest `look`.
    static quint32 seed_with_guest(const QString &look)
    {
        // Repeats the draw the hangout will make, with a generator of the same seed. This works as
        // long as dealing the cast is the first thing the hangout draws. There is no upper limit,
        // so `look` has to be one that a guest can be dealt.
        for (quint32 s = 1;; ++s) {
            QRandomGenerator r(s);
            if (BHangout::plan_cast(BHangout::look_of(QString()), r).looks.mid(1).contains(look))
                return s;
        }
    }
    // Finds a member by its place at the fire, not by its index in the list. Spot 0 is the host's,
    // and a spot where nobody stands gives null.
    Actor *guest(int spot) const
    {
        for (const BHangout::Member &m : h->members())
            if (m.spot == spot)
                return m.a;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(720, 1280);
    }
    void cleanup()
    {
        // The hangout waits for its loads as it goes; the decoder changes only after.
        delete h.data();
        SheetLoader::set_decoder({});
        TestLoop::step(0.2, FRAME);
    }

    // Stays first: QtTest runs the slots in the order they are declared, and this one needs a
    // process in which no look has been drawn.
    void sheets_load_on_workers();
    void fresh_cast();
    void set_host_data();
    void set_host();
    void skit_draw_never_repeats();
    void generation_stops_a_skit();
    void taps_data();
    void taps();
    void rolls();
    void welcome_waits_for_the_cast();
    void settle_during_duel();
    void swap_brings_a_newcomer();
    void lively_off_settles();
    void bubbles_keep_clear();
    void broken_look_stands_in_default();
};

void TestCaveHangout::sheets_load_on_workers()
{
    // Nothing has drawn a look yet in this process: every picture goes through the workers.
    QSemaphore gate;
    // Guards the set of threads, as several workers may decode at the same time.
    QMutex lock;
    QSet<QThread *> threads;
    SheetLoader::set_decoder([&](const QString &file) {
        {
            QMutexLocker l(&lock);
            threads << QThread::currentThread();
        }
        // Starts without permits, so each worker stops here until the test releases it. The wait
        // is outside the locked block; otherwise one held-up worker would keep the others from
        // recording their threads.
        gate.acquire();
        return QImage(file);
    });
    make(false);
    h->set_cast_on(true);
    // Frames run while the pictures are held up, and nobody stands yet.
    TestLoop::step(0.5, FRAME);
    QVERIFY(h->members().isEmpty());
    // One request for each of the five members is open while nobody stands, so the cast does not
    // appear piecemeal as long as its pictures are held up.
    QCOMPARE(h->requests().size(), 5);
    gate.release(100);
    QVERIFY(CaveRig::cast_ready(h));
    QVERIFY(!threads.isEmpty());
    // The test runs on the GUI thread, so this proves that no picture was decoded there, where it
    // would have stalled the frames.
    QVERIFY(!threads.contains(QThread::currentThread()));
}

void TestCaveHangout::fresh_cast()
{
    make(false);
    // Connected before the cast is called so that no signal is missed. The count below must be
    // exactly 1, not one per member.
    QSignalSpy ready(h.data(), &BHangout::cast_ready);
    h->set_cast_on(true);
    QVERIFY(CaveRig::cast_ready(h));
    TestLoop::step(0.5, FRAME);
    QCOMPARE(ready.count(), 1);
    const QStringList bases = bases_of(h);
    QCOMPARE(bases.size(), 5);
    QCOMPARE(QSet<QString>(bases.begin(), bases.end()).size(), 5);
    QCOMPARE(h->host()->look, QStringLiteral("astronaut"));
    QVERIFY(!bases.mid(1).contains(Looks::DEFAULT));
    const QList<BHangout::Member> &m = h->members();
    QString seat0, seat4;
    for (const BHangout::Member &x : m) {
        QVERIFY(x.a->opacity() > 0.99);
        QCOMPARE(x.a->position(), BHangout::SPOTS[x.spot].at);
        // Every member stands H tall, whatever its sheet.
        QVERIFY(qAbs(x.a->char_h() * x.a->scale_k() - BHangout::H) < 1e-6);
        if (x.spot == 0)
            seat0 = x.seat;
        if (x.spot == 4)
            seat4 = x.seat;
    }
    // Spots 0 and 4 share the same kind of seat whatever was drawn; the seats of the other spots
    // are not checked here.
    QCOMPARE(seat0, seat4);
    QCOMPARE(h->host_entry().value("spot").toInt(), 0);
}

void TestCaveHangout::set_host_data()
{
    QTest::addColumn<QString>("when"); // "no cast", "same", "guest wears it"
    QTest::newRow("before the cast") << "no cast";
    QTest::newRow("the same look again") << "same";
    QTest::newRow("a guest wears it") << "guest wears it";
    QTest::newRow("a config that does not parse") << "bad";
}

void TestCaveHangout::set_host()
{
    QFETCH(QString, when);
    const QString viking = QStringLiteral("male_viking|neutral|normal");
    if (when == "no cast") {
        // With no cast yet, the look is only remembered: nobody appears, and the host wears it
        // when the cast is called later.
        make(false);
        h->set_host(viking);
        TestLoop::step(0.2, FRAME);
        QVERIFY(h->members().isEmpty());
        QCOMPARE(h->host_look(), QStringLiteral("viking"));
        h->set_cast_on(true);
        QVERIFY(CaveRig::cast_ready(h));
        QCOMPARE(h->host()->look, QStringLiteral("viking"));
        return;
    }
    if (when == "bad") {
        make();
        // A config that cannot be parsed leaves the host's look as it was and asks for no
        // pictures.
        h->set_host(QStringLiteral("not|a|look|at all"));
        QCOMPARE(h->host_look(), QStringLiteral("astronaut"));
        QVERIFY(h->requests().isEmpty());
        return;
    }
    // The seed is chosen so that a guest already wears the viking, which forces the clash this row
    // is about; the check on `wearer` confirms it.
    make(true, seed_with_guest(QStringLiteral("viking")));
    int wearer = -1;
    for (const BHangout::Member &m : h->members())
        if (m.spot != 0 && Looks::base(m.look) == QLatin1String("viking"))
            wearer = m.spot;
    QVERIFY(wearer > 0);
    if (when == "same") {
        h->set_host(viking);
        // The first call has asked for new looks and those requests are still open. Asking for the
        // same look again must not add to them.
        const int asked = int(h->requests().size());
        h->set_host(viking);
        QCOMPARE(h->requests().size(), asked);
        return;
    }
    h->set_host(viking);
    // The guest first, in a look nobody wears, then the host.
    QCOMPARE(h->requests().size(), 2);
    QCOMPARE(h->requests().at(1).look, QStringLiteral("viking"));
    TestLoop::step(0.1, FRAME);
    QVERIFY(TestLoop::step_until([&] { return h->requests().isEmpty(); }, 5.0, FRAME));
    const QStringList bases = bases_of(h);
    // Five different bases after both changes: the guest had to give up the look, or host and
    // guest would wear the same one.
    QCOMPARE(QSet<QString>(bases.begin(), bases.end()).size(), 5);
    QCOMPARE(h->host()->look, QStringLiteral("viking"));
    for (const BHangout::Member &m : h->members())
        if (m.spot == wearer) {
            QVERIFY(m.look != QLatin1String("viking") && m.look != Looks::DEFAULT);
            QCOMPARE(m.a->position(), BHangout::SPOTS[wearer].at);
        }
}

void TestCaveHangout::skit_draw_never_repeats()
{
    QRandomGenerator rng(9);
    QString last;
    QMap<QString, int> after_chat, after_other;
    for (int i = 0; i < 40000; ++i) {
        const QString next = BHangout::draw_skit(last, rng);
        // The very first draw follows nothing and is counted in neither map. Chat alone may follow
        // itself, so the check for repeats leaves it out.
        if (last == QLatin1String("chat"))
            ++after_chat[next];
        else if (!last.isEmpty())
            ++after_other[next];
        if (next != QLatin1String("chat"))
            QVERIFY(next != last);
        last = next;
    }
    // After a chat another comes at half its weight: one in seven, against two in seven.
    const double chat_after_chat = double(after_chat.value("chat")) / std::accumulate(after_chat.begin(), after_chat.end(), 0);
    int others = 0;
    for (int n : after_other)
        others += n;
    const double chat_after_other = double(after_other.value("chat")) / others;
    // The shares fit a chat of weight 2 beside six skits of weight 1. After a chat it is 1 / (1 +
    // 6) = 1/7; after another skit, which is itself left out, it is 2 / (2 + 5) = 2/7.
    QVERIFY2(qAbs(chat_after_chat - 1.0 / 7) < 0.02, qPrintable(QString::number(chat_after_chat)));
    QVERIFY2(qAbs(chat_after_other - 2.0 / 7) < 0.02, qPrintable(QString::number(chat_after_other)));
    // Chat and the six others: every kind can follow a chat.
    QCOMPARE(after_chat.size() + 0, 7);
}

void TestCaveHangout::generation_stops_a_skit()
{
    make();
    h->settle();
    TestLoop::step(0.1, FRAME);
    // The number rises whenever the running skit is called off. Later parts of a skit belong to
    // the generation they began in and must not play once it has passed.
    const quint64 gen = h->generation();
    h->play_skit(QStringLiteral("chat"));
    QCOMPARE(h->bubbles().size(), 1);
    const QString opening = said(h).first();
    TestLoop::step(0.5, FRAME);
    h->settle();
    QVERIFY(h->generation() > gen);
    QVERIFY(h->bubbles().isEmpty());
    // The answer never comes, however long the wait.
    TestLoop::step(1.5, FRAME);
    // The pair was drawn at random, so the answers of all pairs are looked for, not just the one
    // that fits the opening.
    for (const HangoutTexts::Exchange &ex : HangoutTexts::PAIRS)
        QVERIFY(!said(h).contains(ex.answer));
    // After its wait the clock plays skits again.
    QSignalSpy started(h.data(), &BHangout::skit_started);
    QVERIFY(TestLoop::step_until([&] { return started.count() > 0; }, 2.5, FRAME));
    Q_UNUSED(opening);
}

void TestCaveHangout::taps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the fire") << "fire";
    QTest::newRow("a free member") << "member";
    QTest::newRow("a busy member") << "busy";
    QTest::newRow("nothing there") << "empty";
    QTest::newRow("while going") << "going";
    QTest::newRow("a member, not lively") << "still";
}

void TestCaveHangout::taps()
{
    QFETCH(QString, kind);
    make();
    h->settle();
    TestLoop::step(0.3, FRAME);
    Actor *a = guest(2);
    // A member's position is at its feet and y grows downward, so 60 up lands on the body.
    const QPointF on_a = a->position() + QPointF(0, -60);
    if (kind == "fire") {
        const int before = h->camp()->sparks_flown();
        QVERIFY(h->tap(BHangout::FIRE + QPointF(30, -60)));
        QCOMPARE(h->camp()->sparks_flown(), before + 14);
    } else if (kind == "member") {
        QVERIFY(h->tap(on_a));
        QVERIFY(a->acting());
        // Two separate things: has_bubble is the mark over the actor's own head, while bubbles()
        // holds the cards with words.
        QVERIFY(a->has_bubble());
        QCOMPARE(h->bubbles().size(), 1);
        QVERIFY(HangoutTexts::TAPS.contains(said(h).first()));
    } else if (kind == "busy") {
        a->cheer(3);
        QVERIFY(!a->free_to_act());
        // The tap still counts as taken, though a member in the middle of a gesture neither speaks
        // nor gets a mark. Returning true does not mean that something was shown.
        QVERIFY(h->tap(on_a));
        QVERIFY(h->bubbles().isEmpty());
        QVERIFY(!a->has_bubble());
    } else if (kind == "empty") {
        QVERIFY(!h->tap(QPointF(100, 100)));
    } else if (kind == "going") {
        h->go();
        // Once the hangout is leaving, members and fire refuse taps alike, and false tells the
        // caller that the tap was not used.
        QVERIFY(!h->tap(on_a));
        QVERIFY(!h->tap(BHangout::FIRE + QPointF(0, -60)));
    } else {
        h->set_lively(false);
        QVERIFY(h->tap(on_a));
        // Words and a mark, no gesture.
        QVERIFY(!a->acting());
        QVERIFY(a->has_bubble());
        QCOMPARE(h->bubbles().size(), 1);
    }
}

void TestCaveHangout::rolls()
{
    make();
    h->settle();
    TestLoop::step(0.3, FRAME);
    h->on_rolled(false);
    // A small roll passes unnoticed. Only a big one frightens the cast, and then just those who
    // are free: the cheering member keeps its gesture and gets no mark.
    for (const BHangout::Member &m : h->members())
        QVERIFY(!m.a->acting() && !m.a->has_bubble());
    Actor *busy = guest(3);
    busy->cheer(3);
    h->on_rolled(true);
    for (const BHangout::Member &m : h->members()) {
        if (m.a == busy)
            continue;
        QVERIFY(m.a->has_bubble());
        QCOMPARE(m.a->bubble_frame(), int(Actor::ALARM));
        QCOMPARE(m.a->clip(), QStringLiteral("scared"));
    }
    QVERIFY(!busy->has_bubble());
}

void TestCaveHangout::welcome_waits_for_the_cast()
{
    make(false);
    // The greeting is asked for while nobody is there to speak it. It has to be kept, and spoken
    // within a frame of the cast being ready.
    h->welcome_back();
    TestLoop::step(FRAME, FRAME);
    QVERIFY(h->bubbles().isEmpty());
    h->set_cast_on(true);
    QVERIFY(CaveRig::cast_ready(h));
    TestLoop::step(FRAME, FRAME);
    const QStringList words = said(h);
    QCOMPARE(words.size(), 1);
    QVERIFY(HangoutTexts::WELCOMES.contains(words.first()));
    // The greeting also pushes the next skit back, so that none begins while the words are being
    // read.
    QVERIFY(h->countdown() >= 3.4);
    // Once only.
    TestLoop::step(2.0, FRAME);
    int welcomes = 0;
    for (const QString &s : said(h))
        welcomes += HangoutTexts::WELCOMES.contains(s);
    QVERIFY(welcomes <= 1);
}

void TestCaveHangout::settle_during_duel()
{
    make();
    h->settle();
    TestLoop::step(0.3, FRAME);
    h->play_skit(QStringLiteral("duel"));
    QVERIFY(h->busy());
    // Stopping only once the dice are out catches the duel midway, when there are both props to
    // remove and members to put back.
    QVERIFY(TestLoop::step_until([&] { return !h->dice().isEmpty(); }, 6.0, FRAME));
    h->settle();
    QVERIFY(!h->busy());
    QVERIFY(h->dice().isEmpty());
    for (const BHangout::Member &m : h->members())
        QCOMPARE(m.a->position(), BHangout::SPOTS[m.spot].at);
    TestLoop::step(1.9, FRAME);
    // The boast closes a duel, so hearing it now would mean that a step of the stopped skit was
    // still waiting and ran after all.
    QVERIFY(!said(h).contains(HangoutTexts::BOAST) && !said(h).contains(HangoutTexts::BOAST_SIX));
    for (const BHangout::Member &m : h->members())
        QCOMPARE(m.a->position(), BHangout::SPOTS[m.spot].at);
}

void TestCaveHangout::swap_brings_a_newcomer()
{
    make();
    h->settle();
    TestLoop::step(0.3, FRAME);
    const QStringList before = bases_of(h);
    QSignalSpy changed(h.data(), &BHangout::cast_changed);
    h->play_skit(QStringLiteral("swap"));
    QVERIFY(h->busy());
    QCOMPARE(said(h), QStringList{HangoutTexts::GOODBYE});
    QVERIFY(TestLoop::step_until([&] { return !h->busy(); }, 12.0, FRAME));
    // By the end of the skit the greeting's bubble may already be gone. Two changes of the cast,
    // one leaving and one arriving, are accepted as proof instead.
    QVERIFY(said(h).contains(HangoutTexts::HELLO_ALL) || changed.count() >= 2);
    QCOMPARE(h->members().size(), 5);
    const QStringList after = bases_of(h);
    QCOMPARE(QSet<QString>(after.begin(), after.end()).size(), 5);
    int changed_looks = 0;
    for (const QString &b : after)
        changed_looks += !before.contains(b);
    // Exactly one base is new: the newcomer may not wear a look seen before the swap, and nobody
    // else may change.
    QCOMPARE(changed_looks, 1);
    QVERIFY(!after.contains(Looks::DEFAULT));
    QSet<int> spots;
    for (const BHangout::Member &m : h->members()) {
        spots << m.spot;
        QCOMPARE(m.a->position(), BHangout::SPOTS[m.spot].at);
    }
    QCOMPARE(spots.size(), 5);
    QCOMPARE(h->countdown() <= 2.0, true);
}

void TestCaveHangout::lively_off_settles()
{
    make();
    h->play_skit(QStringLiteral("duel"));
    TestLoop::step(1.2, FRAME);
    const quint64 gen = h->generation();
    h->set_lively(false);
    // Turning liveliness off in the middle of a duel works like settle: a new generation, no busy
    // skit, and every member back on its spot at once.
    QVERIFY(h->generation() > gen);
    QVERIFY(!h->busy());
    for (const BHangout::Member &m : h->members())
        QCOMPARE(m.a->position(), BHangout::SPOTS[m.spot].at);
    // A still cast plays no skits.
    QSignalSpy started(h.data(), &BHangout::skit_started);
    TestLoop::step(6.0, 0.05);
    QCOMPARE(started.count(), 0);
}

void TestCaveHangout::bubbles_keep_clear()
{
    make();
    // A still cast plays no skit of its own, and still speaks.
    h->set_lively(false);
    TestLoop::step(0.3, FRAME);
    Actor *a = guest(1), *b = guest(3);
    // Two speakers side by side: the second card is lifted over the first.
    b->place(a->position() + QPointF(40, 0), b->cell_w());
    // The speakers are only 40 apart, so their cards would overlap. Speaking order matters: the
    // earlier card keeps its place, and the later one ends 6 above its top edge.
    h->say(a, HangoutTexts::PAIRS[0].opening);
    h->say(b, HangoutTexts::PAIRS[0].answer);
    const QList<BHangoutBubble *> bubbles = h->bubbles();
    QCOMPARE(bubbles.size(), 2);
    const QRectF first = bubbles[0]->card_rect(), second = bubbles[1]->card_rect();
    QVERIFY(!first.intersects(second));
    QVERIFY(qAbs(second.bottom() - (first.top() - 6)) < 1e-6);
    // A new line of the same speaker replaces its bubble.
    h->say(a, HangoutTexts::GO);
    // Still two: the member's old line made way for the new one and was not stacked on it.
    QCOMPARE(h->bubbles().size(), 2);
    QVERIFY(said(h).contains(HangoutTexts::GO));
    // The bubble goes by itself after its time.
    TestLoop::step(3.0, FRAME);
    QVERIFY(h->bubbles().isEmpty());
}

void TestCaveHangout::broken_look_stands_in_default()
{
    // A look whose description is broken: the member stands in the default look.
    LivingRig::Pack pack;
    // The broken description has to be in place before the cast is called, because the sheet is
    // read during that loading.
    pack.put(Looks::DIR + QStringLiteral("viking/sheet.json"), "{ not json");
    make(false);
    h->set_host(QStringLiteral("male_viking|neutral|normal"));
    h->set_cast_on(true);
    QVERIFY(CaveRig::cast_ready(h));
    const BHangout::Member *host = h->host();
    QVERIFY(host->a->is_sheet());
    // The load must not fail or leave the spot empty. The host stands on a real sheet, and its
    // description equals the one loaded for the default look.
    QCOMPARE(host->meta, Looks::load_sheet(Looks::dir(Looks::DEFAULT)).meta);
}

QTEST_MAIN(TestCaveHangout)
#include "test_cave_hangout.moc"
