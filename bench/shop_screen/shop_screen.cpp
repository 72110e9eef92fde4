// The shop's frames in the app's window against the local service on loopback: the
// worst frame with 30 cards of a kind moving (avatar cards changing mood, item cards
// with pulsing ribbons, bundle cards with their shine), beside the same shop showing one
// message and no card, in the same run; and the frames from a tab press to its first
// drawn card when the store is cached. Run from a Release build, under Xvfb for the GPU
// path: tools/with_xvfb.sh build-release/bench/torva_bench_shop
#include "shared/catalog/avatar_catalog.h"
#include "support/screen_fixture.h"

#include "screens/shop/shop_card.h"
#include "screens/shop/shop_controller.h"
#include "shared/ui/tab_item.h"
#include "shared/ui/tabbed_list_panel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int CARDS = 30;
constexpr int FRAMES = 600; // ten seconds of 60 Hz: every mood, pulse and sweep comes round
constexpr double FRAME_MS = 8.3;

QJsonObject row(const QString &id, const QString &store, const QString &type, const QString &currency, int amount,
                const QJsonObject &config = {})
{
    return {{"itemId", id}, {"itemType", type}, {"store", store}, {"name", QStringLiteral("کالای ") + id},
            {"description", ""}, {"icon", ""}, {"tags", QJsonArray{store}}, {"config", config},
            {"priceCurrency", currency}, {"priceAmount", amount}};
}

// Thirty cards in each of the avatars, gold and bundles stores, and one store with no
// priced item (the baseline: the shop with its message and no card).
QJsonArray catalog()
{
    QJsonArray rows;
    const QStringList characters = AvatarCatalog::characters();
    for (int i = 0; i < CARDS; ++i) {
        // Avatar ids name their character; past the roster the looks repeat under new ids.
        const QString who = characters.value(i % std::max<qsizetype>(1, characters.size()));
        rows.append(row(i < characters.size() ? QStringLiteral("avatar_") + who : QStringLiteral("avatar_%1_%2").arg(who).arg(i),
                        "shop_avatars", "avatar", "gem", 100 + i));
        rows.append(row(QStringLiteral("gold_%1").arg(i), "shop_gold", "currency", "toman", 10000 * (i + 1),
                        {{"grant", QJsonObject{{"coin", 1000 * (i + 1) + 50 * i * i}}}}));
        rows.append(row(QStringLiteral("bundle_%1").arg(i), "shop_bundles", "bundle", "toman", 50000 + i,
                        {{"grant", QJsonObject{{"coin", 5000 + i}, {"gem", 50}}}, {"grantItems", QJsonArray{"gold_1", "gold_2"}}}));
    }
    rows.append(row("nothing_priced", "shop_daily", "currency", "toman", -1));
    return rows;
}

struct Shop
{
    ScreenFixture &fx;
    ShopController *shop() const { return fx.screen_as<ShopController>(); }
    TabbedListPanel *tabs() const { return qobject_cast<TabbedListPanel *>(fx.item_in(shop(), "TabbedPanel")); }
    bool cards_drawn() const
    {
        ShopController *s = shop();
        if (!s || s->view() != ScreenBase::Ready || s->shown_cards().isEmpty())
            return false;
        ShopCard *first = s->shown_cards().first();
        return first && first->is_ready() && first->isVisible();
    }
    bool press(const QString &key)
    {
        for (TabItem *t : tabs()->tabs())
            if (t->tab_key() == key) {
                fx.click(t);
                return true;
            }
        return false;
    }
};

// Each frame as the app runs it: the ticker's step, the events between, the window drawn.
struct Frames
{
    double worst_ms = 0;
    double mean_ms = 0;
    int swapped = 0;
};

Frames measure(ScreenFixture &fx, int frames)
{
    Frames out;
    int swapped = 0;
    const auto link = QObject::connect(fx.window, &QQuickWindow::frameSwapped, [&] { ++swapped; });
    double total = 0;
    QElapsedTimer t;
    for (int i = 0; i < frames; ++i) {
        fx.window->update();
        t.start();
        fx.frames(1);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        out.worst_ms = std::max(out.worst_ms, ms);
        total += ms;
    }
    QObject::disconnect(link);
    out.mean_ms = total / frames;
    out.swapped = swapped;
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    ScreenFixture fx;
    Shop s{fx};
    fx.service->backend()->config.catalog = catalog();
    const QString email = QStringLiteral("bench@example.com");
    fx.add_account(email, QStringLiteral("correct horse"));
    fx.sign_in(email, QStringLiteral("correct horse"));
    fx.open(routes::SHOP);
    if (!fx.until([&] { return s.cards_drawn(); }, 60.0)) {
        std::printf("shop: no cards\n");
        return 1;
    }
    fx.step(5.0); // the connection notice and its toast gone

    std::printf("%s, %d frames each, %d cards\n", qPrintable(QGuiApplication::platformName()), FRAMES, CARDS);
    for (const QString &tab : {QStringLiteral("avatars"), QStringLiteral("gold"), QStringLiteral("bundles")}) {
        // Baseline beside each figure: the same shop on its message tab, no card.
        s.press(QStringLiteral("daily"));
        fx.until([&] { return s.shop()->active_tab() == u"daily" && s.shop()->view() == ScreenBase::Empty; });
        const Frames base = measure(fx, FRAMES);
        s.press(tab);
        fx.until([&] { return s.shop()->active_tab() == tab && s.cards_drawn(); });
        const Frames shown = measure(fx, FRAMES);
        std::printf("%-34s worst %7.2f ms (%.3f of %.1f ms; goal <= 0.25)  mean %6.2f ms  swapped %d"
                    "  | baseline worst %6.2f ms mean %6.2f ms swapped %d\n",
                    qPrintable(QStringLiteral("shop, 30 %1 cards").arg(tab)), shown.worst_ms, shown.worst_ms / FRAME_MS,
                    FRAME_MS, shown.mean_ms, shown.swapped, base.worst_ms, base.mean_ms, base.swapped);
    }

    // A tab switch from the cache: frames from the press to its first card on screen.
    int worst = 0;
    for (int round = 0; round < 5; ++round)
        for (const QString &tab : {QStringLiteral("gold"), QStringLiteral("avatars"), QStringLiteral("bundles")}) {
            if (s.shop()->active_tab() == tab)
                continue;
            s.press(tab); // the click itself runs one frame
            int frames = 1;
            while (!(s.shop()->active_tab() == tab && s.cards_drawn()) && frames < 120) {
                fx.frames(1);
                ++frames;
            }
            worst = std::max(worst, frames);
        }
    std::printf("%-34s worst %d frames (goal <= 2)\n", "tab switch from the cache", worst);
    return 0;
}
