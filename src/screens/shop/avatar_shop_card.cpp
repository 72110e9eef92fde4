/*
 * Builds an avatar card from a shop item and keeps its expression changing through a coroutine.
 * configure() fills the fields and starts the cycle, and each change goes out through
 * look_changed, which serves both the look and its opacity. A generation counter ties a running
 * coroutine to the configure() call that started it: raising the counter makes the older coroutine
 * end when it next wakes.
 */
#include "screens/shop/avatar_shop_card.h"

#include "core/json_read.h"
#include "core/services/player_state.h"
#include "screens/shop/shop_card_texts.h"
#include "screens/shop/shop_item.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/tween.h"
#include "singletons/game_manager.h"

#include <QPointer>
#include <QRandomGenerator>

void AvatarShopCard::configure(const QJsonObject &item, const QJsonObject &price)
{
    const QString id = JsonRead::loose_text(item.value(QLatin1String("Id")));
    // An id without the prefix is taken whole as the character key.
    _character = id.startsWith(ShopItem::AVATAR_PREFIX) ? id.mid(ShopItem::AVATAR_PREFIX.size()) : id;
    _look = QStringLiteral("%1|neutral|%2").arg(_character, DISPLAY_TIER);
    const QString fa = JsonRead::text(item.value(QLatin1String("Title")).toObject(), QStringLiteral("fa-IR"));
    _name = !fa.isEmpty() ? fa : AvatarCatalog::display_name(_character);
    emit look_changed();
    take(item, price, ShopCardTexts::BUY);

    const GameManager *gm = GameManager::Instance();
    // Ownership comes after take(), so it has the last word over the BUY state passed there.
    if (gm && gm->PlayerState && gm->PlayerState->owns_avatar(_character))
        set_owned();
    start_mood_cycle();
}

void AvatarShopCard::set_avatar_opacity(double v)
{
    if (qFuzzyCompare(_opacity, v))
        return;
    _opacity = v;
    emit look_changed();
}

void AvatarShopCard::change_mood()
{
    const QStringList moods = AvatarCatalog::expressions();
    if (_character.isEmpty() || moods.isEmpty())
        return;
    // The upper bound is exclusive, so the index stays inside the list. The current mood can be
    // drawn again.
    const QString mood = moods.at(int(QRandomGenerator::global()->bounded(qsizetype(moods.size()))));
    _look = QStringLiteral("%1|%2|%3").arg(_character, mood, DISPLAY_TIER);
    // Written directly, not through the setter, so the new look and its lowered opacity go out in
    // one signal.
    _opacity = FADE_FROM;
    emit look_changed();
    Tween::create(this)->track_from(this, "avatar_opacity", FADE_FROM, 1.0, FADE_SEC, QEasingCurve::InOutSine);
}

void AvatarShopCard::start_mood_cycle()
{
    // Taken before the early return, so a list with a single mood also ends a cycle left from an
    // earlier configure().
    const quint64 generation = ++_mood_generation;
    _mood_running = false;
    if (AvatarCatalog::expressions().size() <= 1)
        return;
    _mood_running = true;
    // The random start, from 0.6 up to 3.2 seconds (a draw of 0.5 gives 1.9), keeps cards
    // configured together from changing in step.
    const double first = FIRST_MOOD_MIN_SEC + (MOOD_CYCLE_SEC - FIRST_MOOD_MIN_SEC) * QRandomGenerator::global()->generateDouble();
    mood_cycle(generation, first);
}

QCoro::Task<> AvatarShopCard::mood_cycle(quint64 generation, double first_wait)
{
    QPointer<AvatarShopCard> self(this);
    for (;;) {
        co_await *Tween::create(this)->pause(first_wait);
        // The card may be gone after the wait, so self is tested before the member is read.
        if (!self || generation != _mood_generation)
            co_return;
        change_mood();
        co_await *Tween::create(this)->pause(MOOD_CYCLE_SEC);
        if (!self || generation != _mood_generation)
            co_return;
    }
}

void AvatarShopCard::tapped()
{
    emit opened();
}

void AvatarShopCard::itemChange(ItemChange change, const ItemChangeData &value)
{
    // Off the tree the cycle ends.
    if (change == ItemSceneChange && !value.window) {
        // Nothing here restarts the cycle when the card returns to a window; that takes another
        // configure().
        ++_mood_generation;
        _mood_running = false;
    }
    ShopCard::itemChange(change, value);
}
