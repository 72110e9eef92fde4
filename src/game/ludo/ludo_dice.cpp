/*
 * Turns dice values into face pictures of the current theme and plays a pop, a sound and a puff
 * when a new roll arrives. Calls to show a roll end in the QList form of show_values(), which sets
 * the faces first and then decides on the effect by comparing with the previous values. A theme
 * change replays the last values through the same path with effects off. The theme listener is
 * registered in _ready(), dropped when the item leaves its window and restored when it enters one
 * again. Face URLs are cached per theme and shared by all dice.
 */
#include "game/ludo/ludo_dice.h"

#include "core/json_read.h"
#include "shared/ui/fx/fx_emitters.h"
#include <QTimer>

#include "core/asset_resolver.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "game/ludo/ludo_board_colors.h"
#include "shared/catalog/dice_theme_settings.h"
#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"

#include <QHash>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {
// Built on first use and shared across instances. Nothing locks it, so callers must stay on one
// thread.
QHash<int, QList<QUrl>> &face_cache()
{
    static QHash<int, QList<QUrl>> cache;
    return cache;
}
} // namespace

LudoDice::LudoDice(QQuickItem *parent) : UiControl(parent), _frame_border(LudoBoardColors::Neutral)
{
    mark_scene_root();
}

LudoDice::~LudoDice() { listen(false); }

QList<QUrl> LudoDice::faces_for(int theme)
{
    auto it = face_cache().find(theme);
    if (it != face_cache().end())
        return *it;
    QList<QUrl> faces;
    for (int face = 1; face <= 6; ++face) {
        const QString path = DiceThemeSettings::get_face_path(theme, face);
        // A missing picture still takes its slot, so face n stays at index n - 1: face 4 is at
        // index 3 even if face 2 has no file.
        faces.append(AssetResolver::exists(path) ? AssetResolver::resolve_url(path) : QUrl());
    }
    face_cache().insert(theme, faces);
    return faces;
}

void LudoDice::clear_face_cache() { face_cache().clear(); }

void LudoDice::listen(bool on)
{
    // _ready(), itemChange() and the destructor can ask for the same state twice; this keeps each
    // registration paired with one removal.
    if (on == _listening)
        return;
    _listening = on;
    if (on)
        DiceThemeSettings::add_theme_changed_listener(this, "on_theme_changed");
    else
        DiceThemeSettings::remove_theme_changed_listener(this, "on_theme_changed");
}

void LudoDice::_ready()
{
    listen(true);
    // Shows face 1 silently and clears _first_show, so a later, different value may play the
    // effect.
    show_face(1, true);
    if (DevFlags::debug_build() && window())
        window()->installEventFilter(this);
}

void LudoDice::itemChange(ItemChange change, const ItemChangeData &value)
{
    // Before _ready() the item may already enter a window; is_ready() leaves the first
    // registration to _ready().
    if (change == ItemSceneChange && !value.window)
        listen(false);
    else if (change == ItemSceneChange && value.window && is_ready())
        listen(true);
    UiControl::itemChange(change, value);
}

bool LudoDice::eventFilter(QObject *watched, QEvent *event)
{
    // Auto-repeat is ignored so that holding F2 steps one theme, not many. The event still goes on
    // to the base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat() && isVisible())
        DiceThemeSettings::cycle_theme();
    return UiControl::eventFilter(watched, event);
}

void LudoDice::set_first_pop(double s)
{
    _first_pop = s;
    emit pop_changed();
}

void LudoDice::set_second_pop(double s)
{
    _second_pop = s;
    emit pop_changed();
}

void LudoDice::show_face(int face, bool suppress_fx) { show_values(QList<int>{face}, suppress_fx); }

void LudoDice::show_values(const QVariantList &values, bool suppress_fx)
{
    QList<int> list;
    // Values from QML are forced into 1 to 6, so 9 becomes 6 and 0 becomes 1.
    for (const QVariant &v : values)
        list.append(std::clamp(JsonRead::whole(QJsonValue::fromVariant(v), 1), 1, 6));
    show_values(list, suppress_fx);
}

void LudoDice::show_values(const QList<int> &values, bool suppress_fx)
{
    const QList<QUrl> faces = faces_for(DiceThemeSettings::get_current());
    // At most two dice are drawn, though _last_values keeps the full list. An empty list clears
    // both faces.
    _shown = values.mid(0, 2);
    _first_face = _shown.size() >= 1 ? faces.value(std::clamp(_shown[0], 1, 6) - 1) : QUrl();
    _second_face = _shown.size() >= 2 ? faces.value(std::clamp(_shown[1], 1, 6) - 1) : QUrl();
    emit faces_changed();
    // Must be compared before _last_values is overwritten below, or each roll would look like a
    // repeat.
    const bool same = values == _last_values;
    if (!suppress_fx && !_first_show && !values.isEmpty() && !same) {
        // Two or more values are lucky whatever they show, and so is a single 6: {3} is normal,
        // {6} and {2, 3} are lucky.
        bool lucky = values.size() >= 2;
        for (int v : values)
            lucky = lucky || v == 6;
        play_roll_fx(lucky);
    }
    _last_values = values;
    _first_show = false;
}

void LudoDice::play_roll_fx(bool lucky)
{
    ++_effects;
    _last_variant = lucky ? DICE_VARIANT_LUCKY : DICE_VARIANT_NORMAL;
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(QStringLiteral("dice_roll"));
    // The tween drives the property by name, from 1.25 down to 1. OutBack overshoots its end, so
    // the die dips a little below full size before it settles.
    Tween::create(this)->track_from(this, "first_pop", 1.25, 1.0, 0.25, QEasingCurve::OutBack);
    if (second_visible())
        Tween::create(this)->track_from(this, "second_pop", 1.25, 1.0, 0.25, QEasingCurve::OutBack);
    QQmlEngine *engine = qmlEngine(this);
    // Without a QML engine only the puff is skipped; the sound and the pops have already started.
    if (!engine)
        return;
    QQuickItem *host = UiParts::find_path(this, _frame_path);
    if (!host)
        host = this;
    QQmlComponent component(engine, ROLL_FX_SCENE);
    QObject *obj = component.createWithInitialProperties({{QStringLiteral("variant"), _last_variant}}, engine->rootContext());
    auto *fx = qobject_cast<FxDicePuff *>(obj);
    // Covers both a failed creation, where obj is null and delete does nothing, and a root of
    // another type.
    if (!fx) {
        delete obj;
        return;
    }
    // Keeps the QML garbage collector from taking the puff; it ends by the delayed deleteLater()
    // or with its parent.
    QQmlEngine::setObjectOwnership(fx, QQmlEngine::CppOwnership);
    fx->setObjectName(QStringLiteral("RollFx"));
    // The QObject parent governs lifetime and the parent item governs drawing, so both are needed.
    fx->setParent(host);
    fx->setParentItem(host);
    fx->setPosition(QPointF(60, 60));
    // Once the puff has entered the scene.
    QTimer::singleShot(0, fx, [fx] { fx->play(); });
    Clock::call_later(0.8, fx, [fx] { fx->deleteLater(); });
}

void LudoDice::set_frame_color(int color)
{
    const QColor c = LudoBoardColors::for_color(color);
    // The border starts neutral, so setting the neutral colour first emits nothing.
    if (c == _frame_border)
        return;
    _frame_border = c;
    emit frame_changed();
}

// The values are unchanged and only their pictures differ, so no roll effect is played.
void LudoDice::on_theme_changed() { show_values(_last_values, true); }
