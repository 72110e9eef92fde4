/*
 * Keeps the flags and values behind the dice display and tells the bound scene which group of
 * properties to read again. The controller picks a mode through set_hidden, show_roll or
 * show_dice, and each sets several flags before it emits display_changed once. Button clicks
 * travel the other way, as signals without any change of state here. Faces and use marks have
 * their own signals, so a method that affects them must emit those as well.
 */
#include "game/backgammon/backgammon_dice.h"

#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"

BackgammonDice::BackgammonDice(QQuickItem *parent) : UiControl(parent) { mark_scene_root(); }

// Until this has run, the button pointers are null and the slot list is empty, so set_faces stores
// values but has no die to animate.
void BackgammonDice::_ready()
{
    _roll = required_item(QStringLiteral("RollButton"));
    _undo = required_item(QStringLiteral("UndoButton"));
    _gem = part_item(QStringLiteral("GemRethrowButton"));
    QQuickItem *slots_box = required_item(QStringLiteral("DiceSlots"));
    _slots.clear();
    // A missing child is appended as null rather than skipped, which keeps entry i of the list
    // matched with face i.
    for (int i = 0; i < MAX_SLOTS; ++i)
        _slots.append(slots_box ? UiParts::find_path(slots_box, QStringLiteral("Die%1").arg(i)) : nullptr);
    _marks.clear();
    for (int i = 0; i < 2; ++i)
        if (QQuickItem *g = part_item(QStringLiteral("Marks%1").arg(i)))
            _marks.append(g);
    if (_roll)
        UiParts::on_click(_roll, this, [this] { emit roll_pressed(); });
    if (_undo)
        UiParts::on_click(_undo, this, [this] { emit undo_pressed(); });
    if (_gem)
        UiParts::on_click(_gem, this, [this] { emit gem_rethrow_pressed(); });
    if (development_view)
        show_dice({3, 5}, true);
}

void BackgammonDice::set_physical(bool on)
{
    // The stored _faces_visible flag is left alone. The getter combines it with _physical, so
    // turning physical dice off brings the flat faces back if they were on.
    if (_physical == on)
        return;
    _physical = on;
    emit display_changed();
}

// The result has four entries whatever the roll: faces {3, 5} give 3, 5, 0, 0. Real faces are
// clamped to 1..6, so 0 can only mean an empty slot.
QVariantList BackgammonDice::slot_values() const
{
    QVariantList out;
    for (int i = 0; i < MAX_SLOTS; ++i)
        out.append(i < _last_faces.size() ? qBound(1, _last_faces.at(i), 6) : 0);
    return out;
}

QVariantList BackgammonDice::mark_groups() const
{
    QVariantList out;
    for (const MarkGroup &g : _groups)
        out.append(QVariantMap{{QStringLiteral("visible"), g.visible && _shown},
                               {QStringLiteral("x"), g.pos.x()},
                               {QStringLiteral("y"), g.pos.y()},
                               {QStringLiteral("lit"), g.lit}});
    return out;
}

void BackgammonDice::set_hidden()
{
    _shown = false;
    emit display_changed();
    // mark_groups depends on _shown but is announced by marks_changed, which this call emits. It
    // also clears the groups' own flags, so old marks do not return with the next show_dice.
    hide_marks();
}

void BackgammonDice::set_theirs(bool on)
{
    if (_theirs == on)
        return;
    _theirs = on;
    emit display_changed();
}

void BackgammonDice::show_roll()
{
    _shown = true;
    _theirs = false;
    _roll_visible = true;
    _roll_enabled = true;
    _faces_visible = false;
    _undo_visible = false;
    _gem_visible = false;
    emit display_changed();
}

// Leaves _theirs as it is, so the caller sets the side first. The gem button is switched off here
// and has to be offered again afterwards.
void BackgammonDice::show_dice(const QList<int> &faces, bool show_undo)
{
    _shown = true;
    _roll_visible = false;
    _faces_visible = true;
    _undo_visible = show_undo;
    _gem_visible = false;
    emit display_changed();
    set_faces(faces, true);
}

void BackgammonDice::set_faces(const QList<int> &faces, bool animate)
{
    // Must be worked out before _last_faces is overwritten. Going from no faces to {3, 5} is
    // fresh, while going from {3, 5} to {5} is not and only pops.
    const bool fresh = !faces.isEmpty() && _last_faces.isEmpty();
    _last_faces = faces.mid(0, MAX_SLOTS);
    emit faces_changed();
    if (faces.isEmpty() || !animate || _physical)
        return;
    for (int i = 0; i < _last_faces.size() && i < _slots.size(); ++i)
        pop(_slots.at(i));
    if (fresh) {
        ++_roll_sounds;
        if (AudioManager *audio = AudioManager::Instance())
            audio->play_event(ROLL_SOUND);
    }
}

void BackgammonDice::pop(QQuickItem *die)
{
    if (!die)
        return;
    die->setTransformOrigin(QQuickItem::Center);
    // The start scale is set at once, so the die is not drawn at full size before the tween's
    // first step. OutBack then overshoots 1.0 slightly before it settles.
    die->setScale(POP_FROM);
    Tween::create(die)->track_from(die, "scale", POP_FROM, 1.0, POP_SECONDS, QEasingCurve::OutBack);
}

void BackgammonDice::set_gem_rethrow_info(const QString &price_text, const QString &uses_text)
{
    _gem_price = price_text;
    _gem_uses = uses_text;
    emit display_changed();
}

// The rectangles come in scene coordinates and are mapped into the display. If a die's bottom
// centre maps to (100, 50) and the group is 30 wide, its top-left becomes (85, 58). A group
// without both a rectangle and a count is hidden.
void BackgammonDice::show_marks(const QList<QRectF> &rest_rects, const QList<int> &uses_left)
{
    for (int i = 0; i < 2; ++i) {
        MarkGroup &g = _groups[i];
        QQuickItem *node = i < _marks.size() ? _marks.at(i).data() : nullptr;
        if (i >= rest_rects.size() || i >= uses_left.size()) {
            g.visible = false;
            continue;
        }
        const QRectF r = rest_rects.at(i);
        const QPointF bottom_centre = mapFromScene(QPointF(r.center().x(), r.bottom()));
        const double w = node ? node->childrenRect().width() : 0.0;
        g.pos = QPointF(bottom_centre.x() - w / 2.0, bottom_centre.y() + 8.0);
        g.lit = uses_left.at(i);
        g.visible = true;
    }
    emit marks_changed();
}

QRectF BackgammonDice::mark_rect(int i) const
{
    if (i < 0 || i > 1 || !_groups[i].visible)
        return {};
    QQuickItem *node = i < _marks.size() ? _marks.at(i).data() : nullptr;
    const QSizeF size = node ? node->childrenRect().size() : QSizeF();
    return QRectF(mapToScene(_groups[i].pos), size);
}

// The counterpart of mark_rect: passing that rectangle's top-left back in leaves the mark where it
// is.
void BackgammonDice::move_mark(int i, QPointF scene_top_left)
{
    if (i < 0 || i > 1 || !_groups[i].visible)
        return;
    _groups[i].pos = mapFromScene(scene_top_left);
    emit marks_changed();
}

void BackgammonDice::hide_marks()
{
    for (MarkGroup &g : _groups)
        g.visible = false;
    emit marks_changed();
}

void BackgammonDice::set_roll_button_visible(bool on)
{
    _roll_visible = on;
    emit display_changed();
}

void BackgammonDice::set_gem_rethrow_shown(bool on)
{
    // A scene without the gem button keeps gem_visible false whatever the caller asks for.
    _gem_visible = on && _gem;
    emit display_changed();
}

void BackgammonDice::set_gem_rethrow_enabled(bool on)
{
    _gem_enabled = on;
    emit display_changed();
}
