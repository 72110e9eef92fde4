/*
 * Holds the state behind a seat card and moves its ring pulse and turn clock forward on each tick.
 * Setters store a value and emit a notify signal, after which the scene rereads getters that work
 * out what to show. _ready finds the scene parts and registers frame() with FrameTicker; before
 * that, many setters return early or only store their value. start_turn arms the clock, frame()
 * counts down the turn and then the reserve, _render_turn turns the numbers into text, bar and
 * low-time look, and stop_turn resets them. The harness drives the same setters with sample data.
 */
#include "match/overlays/player_panel.h"

#include "core/frame_ticker.h"
#include "core/log.h"
#include "core/services/match_league.h"
#include "core/services/match_toast.h"
#include "match/ludo_power_catalog.h"
#include "match/overlays/league_frame.h"
#include "match/powers/local_power_dock.h"
#include "match/powers/power_inventory.h"
#include "shared/catalog/avatar_display.h"
#include "shared/ui/ui_tree.h"

#include <QKeyEvent>
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QMetaEnum>
#include <cmath>

// The numbering differs from PlayerPanel::PlayerColor: 1 is yellow here but Green there, and 3 is
// green here but Yellow there, so the two must not be mixed.
QColor PlayerPanelColors::for_index(int color_index)
{
    switch (color_index) {
    case 1: return QColor::fromRgbF(1.0, 0.82, 0.24);
    case 2: return QColor::fromRgbF(0.96, 0.35, 0.38);
    case 3: return QColor::fromRgbF(0.38, 0.85, 0.45);
    default: return QColor::fromRgbF(0.33, 0.78, 1.0);
    }
}

PlayerPanel::PlayerPanel(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    _digits_color = accent_for(PanelColor);
    _bar_fill = _digits_color;
}

PlayerPanel::~PlayerPanel()
{
    // The id stays 0 until _ready registers the callback, which captures this and must not outlive
    // the card.
    if (_tick_id)
        FrameTicker::Instance()->remove(_tick_id);
}

bool PlayerPanel::is_ai_player_id(const QString &player_id)
{
    return !player_id.isNull() && player_id.startsWith(QLatin1String("AI_"));
}

QColor PlayerPanel::_color_for(int c)
{
    switch (c) {
    case Green: return QColor::fromRgbF(0.38, 0.85, 0.45);
    case Red: return QColor::fromRgbF(0.96, 0.35, 0.38);
    case Yellow: return QColor::fromRgbF(1.0, 0.82, 0.24);
    case White: return QColor::fromRgbF(192 / 255.0, 191 / 255.0, 191 / 255.0);
    case Black: return QColor::fromRgbF(96 / 255.0, 105 / 255.0, 137 / 255.0);
    default: return QColor::fromRgbF(0.33, 0.78, 1.0);
    }
}

// White and Black get lighter variants for the digits, bar and ring, while the power dock takes
// the plain _color_for values. The other colours are the same in both.
QColor PlayerPanel::accent_for(int c)
{
    if (c == White)
        return QColor::fromRgbF(0.96, 0.92, 0.82);
    if (c == Black)
        return QColor::fromRgbF(0.66, 0.72, 0.86);
    return _color_for(c);
}

int PlayerPanel::glow_variant_for(int c)
{
    // GlowFx: Gold 0, Purple 1, Blue 2, Green 3.
    switch (c) {
    case Green: return 3;
    case Red: return 1;
    case Yellow:
    case White: return 0;
    default: return 2;
    }
}

// Rounds up, so a clock reaches 00:00 only when the time is really gone: 4.2 gives 00:05 and 75
// gives 01:15.
QString PlayerPanel::_format_clamped_mm_ss(double seconds)
{
    // NaN and negative infinity become 0 and positive infinity becomes the cap, because casting a
    // non-finite double to int is undefined.
    const double clamped = std::isfinite(seconds) ? std::max(0.0, seconds) : (seconds > 0 ? CLOCK_CAP_SEC : 0.0);
    const int s = static_cast<int>(std::min<double>(std::ceil(clamped), CLOCK_CAP_SEC));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QColor PlayerPanel::_current_accent_color() const
{
    return accent_for(PanelColor);
}

// Binds the scene's named parts, then applies the settings given earlier, since set_color and
// set_chat_side do little more than store them until the card is in the tree.
void PlayerPanel::_ready()
{
    _name = required_item(QStringLiteral("NameLabel"));
    _avatar = qobject_cast<AvatarDisplay *>(part(QStringLiteral("AvatarDisplay")));
    _league = qobject_cast<LeagueFrame *>(part(QStringLiteral("LeagueFrame")));
    _inventory = qobject_cast<PowerInventory *>(part(QStringLiteral("PowerInventory")));
    _local_power_dock = qobject_cast<LocalPowerDock *>(part(QStringLiteral("LocalPowerDock")));
    for (const char *n : {"Chrome", "ChromeActive", "TurnRing", "TimeRow", "TurnSeconds", "TimeBank", "ReserveTag",
                          "ChatAnchor", "ChatBubble", "ChatLabel", "OfflineOverlay", "TargetOverlay", "EmoteTapCatcher"})
        required_item(QString::fromLatin1(n));
    if (_inventory)
        connect(_inventory, &PowerSlotRow::slot_clicked, this, &PlayerPanel::power_slot_clicked);
    if (_local_power_dock) {
        _local_power_dock->set_accent_color(_color_for(PanelColor));
        _apply_dock_side();
    }
    if (_name)
        connect(_name, &QQuickItem::widthChanged, this, [this] { _auto_fit_name_font(); });
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
    _apply_color();
    _apply_chat_side();
    set_clock_row(ShowTimeBank);
    // A clock started before the card was shown is stopped: the card starts inactive.
    _active = true;
    set_active(false);
    emit looks_changed();
    emit player_changed();
    if (window() && UiTree::current_screen(window()) == this)
        start_harness();
}

namespace {

// The null third image leaves the last slot empty, which is why the slot handler in start_harness
// accepts only 0 and 1.
QList<QImage> harness_icons()
{
    return {LudoPowerCatalog::icon_for(int(LudoPowerType::Shield)), LudoPowerCatalog::icon_for(int(LudoPowerType::Tornado)), QImage()};
}

QList<QColor> harness_tints()
{
    return {Qt::white, Qt::white, Qt::white};
}

} // namespace

// A developer opened the card alone: a sample player on a running turn, with every
// state a button (or a key) away.
void PlayerPanel::start_harness()
{
    _harness = true;
    set_player(QStringLiteral("dev_player"), QStringLiteral("بازیکن نمونه"), QString(), 12);
    start_turn(30);
    show_chat_bubble(QStringLiteral("سلام! این یک پیام نمونه است."), 60);
    if (auto *dock = _local_power_dock.data()) {
        dock->render(harness_icons(), harness_tints());
        dock->set_active(true);
    }
    harness_fill_row();
    connect(this, &PlayerPanel::power_slot_clicked, this, [this](int slot) {
        if (!_harness || slot < 0 || slot > 1)
            return;
        clear_slot_selection();
        set_slot_selected(slot, true);
        const int type = int(slot == 0 ? LudoPowerType::Shield : LudoPowerType::Tornado);
        MatchToast::match_toast(QStringLiteral("dev: %1").arg(LudoPowerCatalog::name_of(type)));
    });
    setFocus(true);
    emit harness_changed();
}

void PlayerPanel::harness_fill_row()
{
    ShowInventory = true;
    if (auto *row = _inventory.data())
        row->render(harness_icons(), harness_tints());
    set_inventory_interactive(true);
    emit looks_changed();
}

// An entry's position is its case number in harness_action, so a new action needs the same place
// in both.
QStringList PlayerPanel::harness_actions() const
{
    return {QStringLiteral("Active"), QStringLiteral("Online"), QStringLiteral("Blue"), QStringLiteral("Green"),
            QStringLiteral("Red"), QStringLiteral("Yellow"), QStringLiteral("Chat"), QStringLiteral("Time bank"),
            QStringLiteral("Long chat"), QStringLiteral("Chat side"), QStringLiteral("Turn 30 s"),
            QStringLiteral("Turn 5 s + 300 s"), QStringLiteral("Stop turn"), QStringLiteral("Dock active"),
            QStringLiteral("Clear dock"), QStringLiteral("Row"), QStringLiteral("Fill row"), QStringLiteral("Clear row")};
}

void PlayerPanel::harness_action(int index)
{
    auto *dock = _local_power_dock.data();
    switch (index) {
    case 0: set_active(!_active); break;
    case 1: set_online(!_online); break;
    case 2: set_color(Blue); break;
    case 3: set_color(Green); break;
    case 4: set_color(Red); break;
    case 5: set_color(Yellow); break;
    case 6: show_chat_bubble(QStringLiteral("سلام!")); break;
    case 7:
        _harness_bank = !_harness_bank;
        set_time_bank(0.6, 1.0);
        set_time_bank_visible(_harness_bank);
        break;
    case 8:
        show_chat_bubble(QStringLiteral("این یک پیام بلند است که باید در چند خط شکسته شود تا دیده شود حباب گفتگو چطور بزرگ می‌شود."));
        break;
    case 9:
        _harness_side = (_harness_side + 1) % 4;
        set_chat_side(_harness_side);
        show_chat_bubble(QString::number(_harness_side), 5);
        break;
    case 10: start_turn(30); break;
    case 11: start_turn(5, 300); break;
    case 12: stop_turn(); break;
    case 13:
        if (dock)
            dock->set_active(!dock->IsActive());
        break;
    case 14:
        if (dock)
            dock->render(QList<QImage>{}, QList<QColor>{});
        break;
    case 15:
        // harness_fill_row has already shown the row, so the flag starts true and the first press
        // hides it.
        _harness_row = !_harness_row;
        ShowInventory = _harness_row;
        set_inventory_interactive(_harness_row);
        emit looks_changed();
        break;
    case 16: harness_fill_row(); break;
    case 17:
        if (auto *row = _inventory.data())
            row->render(QList<QImage>{}, QList<QColor>{});
        break;
    default: break;
    }
}

void PlayerPanel::keyPressEvent(QKeyEvent *event)
{
    // Position i triggers harness_action(i), so the thirteen keys cover actions 0 to 12: the 0 key
    // is index 9, Chat side, and T, R and Y are the three turn actions.
    static const int keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7,
                               Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_T, Qt::Key_R, Qt::Key_Y};
    if (_harness) {
        for (int i = 0; i < 13; ++i) {
            if (event->key() == keys[i]) {
                harness_action(i);
                event->accept();
                return;
            }
        }
    }
    UiControl::keyPressEvent(event);
}

// frame() asks again after each step for as long as the ring or the clock moves, so with both idle
// this card requests no more frames.
void PlayerPanel::wake_frames()
{
    FrameTicker::Instance()->wake();
}

void PlayerPanel::geometryChange(const QRectF &next, const QRectF &old)
{
    UiControl::geometryChange(next, old);
    // chat_rect is computed from the width and height, so a new size has to announce it; a move
    // alone leaves it unchanged.
    if (next.size() != old.size())
        emit chat_side_changed();
}

// Player.

void PlayerPanel::set_player(const QString &player_id, const QString &player_name, const QString &avatar_config,
                             int level)
{
    PlayerId = player_id.isNull() ? QString() : player_id;
    PlayerName = player_name.trimmed().isEmpty() ? EMPTY_NAME : player_name;
    PlayerLevel = level;
    // Before the card is in the tree only the id, name and level are kept. The avatar config is
    // not stored, so the full call belongs after _ready.
    if (!in_tree())
        return;
    _name_text = PlayerName;
    emit player_changed();
    _refresh_level_badge();
    if (_avatar)
        _avatar->set_avatar(avatar_config.isNull() ? QString() : avatar_config, false);
    _refresh_bot_badge();
    refresh_league();
    _auto_fit_name_font();
}

QString PlayerPanel::avatar_config() const
{
    return _avatar ? _avatar->config() : QString();
}

void PlayerPanel::refresh_league()
{
    const QJsonObject f = MatchLeague::frame_for(PlayerId, LeagueGame);
    set_league(f.value(QLatin1String("tier")).toInt(), f.value(QLatin1String("sub")).toInt());
}

void PlayerPanel::set_league(int tier, int sub)
{
    if (!_league)
        return;
    // An empty seat overrides whatever the caller asks for, so set_empty_seat(false) has to come
    // before set_player or set_league when someone takes the seat.
    if (_empty_seat)
        tier = sub = 0;
    _league->set_league(tier, sub);
}

LeagueFrame *PlayerPanel::get_league_frame() const
{
    return _league;
}

void PlayerPanel::_refresh_bot_badge() { emit looks_changed(); }
void PlayerPanel::_refresh_level_badge() { emit looks_changed(); }

// Picks the largest size in NAME_SIZES at which the whole name fits the label. If the name is 130
// px wide at 26 and 120 px at 24, a 125 px label gets 24.
void PlayerPanel::_auto_fit_name_font()
{
    if (!in_tree() || !_name || PlayerName.isEmpty())
        return;
    // Before layout the label has no width, so the fit is retried from a zero-length tween;
    // _fit_pending keeps repeated calls from queueing more than one retry.
    if (_name->width() <= 0) {
        if (!_fit_pending) {
            _fit_pending = true;
            Tween::create(this)->pause(0)->on_finished([this] {
                _fit_pending = false;
                _auto_fit_name_font();
            });
        }
        return;
    }
    QFont font = _name->property("font").value<QFont>();
    // The smallest size stays as the fallback when even that is too wide.
    int chosen = NAME_SIZES[2];
    for (int size : NAME_SIZES) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(PlayerName) <= _name->width()) {
            chosen = size;
            break;
        }
    }
    if (chosen != _name_font_size) {
        _name_font_size = chosen;
        emit player_changed();
    }
}

// Looks.

void PlayerPanel::set_lit(bool lit)
{
    // The ring follows _active, not lit, so a winner whose turn is off has the lit frame without
    // the ring.
    const bool ring = _active && ShowTurnRing;
    if (lit == _lit && ring == _ring_shown)
        return;
    _lit = lit;
    _ring_shown = ring;
    emit looks_changed();
    if (ring)
        wake_frames();
}

// Ignored, without storing the flag, until the card is in the tree. Turning the seat on lights it
// but starts no clock; turning it off also ends the turn.
void PlayerPanel::set_active(bool active)
{
    if (!in_tree())
        return;
    _active = active;
    // Turning the seat off hides the lit frame even on a winner.
    set_lit(active);
    if (!active) {
        _ring_color = _turn_ring_base_tint;
        _ring_scale = 1.0;
        _ring_pulse_time = 0.0;
        emit ring_changed();
        stop_turn();
    }
}

void PlayerPanel::set_winner(bool on)
{
    _winner = on;
    if (in_tree())
        set_lit(on || _active);
}

void PlayerPanel::set_online(bool online)
{
    _online = online;
    if (in_tree())
        emit looks_changed();
}

void PlayerPanel::set_color(int color)
{
    PanelColor = color;
    emit color_changed();
    if (in_tree())
        _apply_color();
}

void PlayerPanel::set_chat_side(int side)
{
    ChatSide = side;
    if (in_tree()) {
        _apply_chat_side();
        _apply_dock_side();
    }
}

void PlayerPanel::_apply_color()
{
    const QColor accent = _current_accent_color();
    _turn_ring_base_tint = accent;
    _turn_ring_base_tint.setAlphaF(0.85);
    _ring_color = _turn_ring_base_tint;
    emit ring_changed();
    // During the low-time look the digits and bar keep the warning colour; the accent is read
    // afresh when the warning ends.
    if (!_in_warning) {
        _apply_time_bank_fill_color(accent);
        set_digits_color(accent);
    }
    if (_local_power_dock)
        _local_power_dock->set_accent_color(_color_for(PanelColor));
    emit color_changed();
}

void PlayerPanel::_apply_time_bank_fill_color(const QColor &c)
{
    _bar_fill = c;
    emit clock_changed();
}

void PlayerPanel::set_digits_color(const QColor &c)
{
    _digits_color = c;
    emit clock_changed();
}

// An empty seat outranks a dimmed one, and the outside tint multiplies the result channel by
// channel: a dimmed red of 0.42 under a modulate red of 0.5 gives 0.21.
QColor PlayerPanel::modulate_color() const
{
    const QColor base = _empty_seat ? PANEL_EMPTY_COLOR : _dimmed ? PANEL_DIM_COLOR : QColor(Qt::white);
    return QColor::fromRgbF(base.redF() * _modulate.redF(), base.greenF() * _modulate.greenF(),
                            base.blueF() * _modulate.blueF(), base.alphaF() * _modulate.alphaF());
}

void PlayerPanel::set_modulate(const QColor &c)
{
    if (!c.isValid() || c == _modulate)
        return;
    _modulate = c;
    _apply_modulate();
}

void PlayerPanel::_apply_modulate()
{
    emit looks_changed();
}

void PlayerPanel::set_dimmed(bool dimmed)
{
    _dimmed = dimmed;
    _apply_modulate();
}

// Clearing the flag does not bring the league frame back; refresh_league, which set_player calls,
// does that.
void PlayerPanel::set_empty_seat(bool empty)
{
    _empty_seat = empty;
    if (in_tree()) {
        set_clock_row(ShowTimeBank && !empty);
        if (empty && _local_power_dock)
            _local_power_dock->setVisible(false);
        _refresh_bot_badge();
        _refresh_level_badge();
        if (empty)
            set_league(0, 0);
    }
    _apply_modulate();
}

void PlayerPanel::set_shield_active(bool active)
{
    if (!in_tree())
        return;
    _shield = active;
    emit looks_changed();
}

void PlayerPanel::set_targetable(bool on)
{
    if (!in_tree())
        return;
    _targetable = on;
    emit looks_changed();
}

void PlayerPanel::set_emote_tap_enabled(bool on)
{
    if (!in_tree())
        return;
    _emote_tap_enabled = on;
    emit looks_changed();
}

void PlayerPanel::target_pressed()
{
    // The pair (-1, -1) stands for no known position. It is written before the signal so that a
    // handler reading last_press does not get an earlier press.
    _last_press = QPointF(-1, -1);
    emit panel_clicked();
}

void PlayerPanel::target_pressed_at(QPointF at)
{
    _last_press = at;
    emit panel_clicked();
}

void PlayerPanel::emote_catcher_pressed()
{
    // While the seat is a target, a tap here counts as choosing it rather than asking for an
    // emote.
    if (_targetable) {
        _last_press = QPointF(-1, -1);
        emit panel_clicked();
    } else {
        emit emote_requested();
    }
}

// Powers.

QCoro::Task<> PlayerPanel::play_power_gain_async(int slot_index, QList<QImage> roulette_icons, QImage final_icon,
                                                QColor final_tint)
{
    QPointer<PowerInventory> inventory = _inventory;
    if (!inventory)
        co_return;
    co_await inventory->play_gain_async(slot_index, std::move(roulette_icons), std::move(final_icon), std::move(final_tint));
}

void PlayerPanel::render_inventory(const QList<QImage> &icons, const QList<QColor> &tints)
{
    if (_inventory)
        _inventory->render(icons, tints);
}

void PlayerPanel::set_inventory_interactive(bool interactive)
{
    _inventory_interactive = interactive;
    if (_inventory)
        _inventory->set_interactive(interactive);
    // emote_catcher_shown depends on this flag, so the emote catcher gives way while the slots
    // take taps.
    emit looks_changed();
}

void PlayerPanel::set_slot_selected(int slot_index, bool selected)
{
    if (_inventory)
        _inventory->set_slot_selected(slot_index, selected);
}

void PlayerPanel::clear_slot_selection()
{
    for (int i = 0; i < SLOT_COUNT; ++i)
        set_slot_selected(i, false);
}

void PlayerPanel::set_slot_targetable(int slot_index, bool on)
{
    if (_inventory)
        _inventory->set_slot_targetable(slot_index, on);
}

void PlayerPanel::clear_slot_targetable()
{
    // Goes through the virtual set_slot_targetable, so a subclass's override sees each of the
    // three slots.
    for (int i = 0; i < SLOT_COUNT; ++i)
        set_slot_targetable(i, false);
}

PowerSlot *PlayerPanel::get_power_slot(int slot_index) const
{
    return _inventory ? _inventory->get_slot(slot_index) : nullptr;
}

LocalPowerDock *PlayerPanel::get_power_dock() const
{
    return _local_power_dock;
}

// Chat.

QRectF PlayerPanel::chat_rect() const
{
    const double w = width(), h = height();
    // Each band keeps a 2 px gap to the card. Top and Bottom are 158 high and reach 30 past both
    // sides; Left and Right are 280 wide and inset 40 at both ends. On a 200 by 300 card, Bottom
    // spans (-30, 302) to (230, 460).
    switch (ChatSide) {
    case Bottom: return QRectF(QPointF(-30, h + 2), QPointF(w + 30, h + 160));
    case Left: return QRectF(QPointF(-282, 40), QPointF(-2, h - 40));
    case Right: return QRectF(QPointF(w + 2, 40), QPointF(w + 282, h - 40));
    default: return QRectF(QPointF(-30, -160), QPointF(w + 30, -2));
    }
}

// The tail points back at the card, so a bubble on the left has its tail pointing right.
int PlayerPanel::chat_tail_direction() const
{
    // ChatBubbleTail: Down 0, Up 1, Left 2, Right 3.
    switch (ChatSide) {
    case Bottom: return 1;
    case Left: return 3;
    case Right: return 2;
    default: return 0;
    }
}

void PlayerPanel::_apply_chat_side()
{
    emit chat_side_changed();
}

void PlayerPanel::_apply_dock_side()
{
    emit chat_side_changed();
}

void PlayerPanel::show_chat_bubble(const QString &message, double seconds)
{
    if (!in_tree() || !ShowChat)
        return;
    _bubble_text = message.isNull() ? QString() : message;
    _bubble_shown = true;
    emit bubble_changed();
    // Without this, the older bubble's timer would hide the new message early.
    if (_bubble_timer)
        _bubble_timer->kill();
    _bubble_timer = Tween::create(this)->pause(seconds)->on_finished([this] {
        _bubble_shown = false;
        emit bubble_changed();
    });
}

// Clock.

void PlayerPanel::set_clock_row(bool on)
{
    if (_clock_row_shown == on)
        return;
    _clock_row_shown = on;
    emit looks_changed();
}

void PlayerPanel::set_time_bank(double remaining, double total)
{
    if (!in_tree())
        return;
    // 45 of 60 gives 0.75. More than the total fills the bar, and a zero or negative total empties
    // it instead of dividing by zero.
    _bar_value = total <= 0 ? 0.0 : std::clamp(remaining / total, 0.0, 1.0);
    emit clock_changed();
}

void PlayerPanel::set_time_bank_visible(bool show)
{
    ShowTimeBank = show;
    // The row stays up during a running turn even when the bank is switched off; stop_turn then
    // hides it.
    if (in_tree())
        set_clock_row(show || _turn_running);
    emit looks_changed();
}

void PlayerPanel::start_turn(double seconds, double reserve_seconds)
{
    // Logged once in the card's life, since nothing resets _reserve_warned; a finite reserve still
    // counts down in full.
    if (reserve_seconds > CLOCK_CAP_SEC && !_reserve_warned) {
        _reserve_warned = true;
        const QString colour = QString::fromLatin1(QMetaEnum::fromType<PlayerColor>().valueToKey(PanelColor));
        Log::warn(QStringLiteral("PlayerPanel[%1]: reserve %2s exceeds 99:59; display will clamp. Check for a "
                                 "milliseconds-as-seconds unit bug upstream.")
                      .arg(colour.isEmpty() ? QString::number(PanelColor) : colour)
                      .arg(static_cast<qint64>(reserve_seconds)));
    }
    // Zero, negative and NaN values all fail the comparison and get 30 seconds.
    _turn_total = seconds > 0 ? seconds : DEFAULT_TURN_SEC;
    _turn_remaining = _turn_total;
    // An infinite reserve would never run out and would make the bar a division of infinities, so
    // non-finite input counts as none.
    _reserve_total = _reserve_remaining = std::max(0.0, std::isfinite(reserve_seconds) ? reserve_seconds : 0.0);
    _in_reserve = false;
    _turn_running = true;
    // The warning is cleared before drawing, so a turn that is short from the start enters it
    // again with its own pulse and sound.
    if (_in_warning) {
        _in_warning = false;
        const QColor accent = _current_accent_color();
        set_digits_color(accent);
        _apply_time_bank_fill_color(accent);
    }
    // Must precede _render_turn, which may start a new pulse for this turn.
    _stop_pulse();
    if (in_tree()) {
        set_clock_row(true);
        _render_turn();
    }
    wake_frames();
}

void PlayerPanel::set_reserve_time(double remaining)
{
    _reserve_remaining = std::max(0.0, remaining);
    // A value beyond the known total raises the total, so the bar reads full: with a total of 60,
    // setting 90 makes both 90.
    if (_reserve_total <= 0 || _reserve_remaining > _reserve_total)
        _reserve_total = _reserve_remaining;
    if (in_tree() && _turn_running)
        _render_turn();
}

void PlayerPanel::stop_turn()
{
    _turn_running = false;
    _turn_remaining = 0;
    _in_reserve = false;
    _in_warning = false;
    _stop_pulse();
    if (!in_tree())
        return;
    set_clock_row(ShowTimeBank);
    const QColor accent = _current_accent_color();
    // The text, reserve flag and bar are set before the colour calls, because those emit
    // clock_changed, which publishes all of them.
    _clock_text = QStringLiteral("00:00");
    _reserve_shown = false;
    _bar_value = 0;
    set_digits_color(accent);
    _apply_time_bank_fill_color(accent);
}

void PlayerPanel::frame(double delta)
{
    if (!in_tree())
        return;
    if (_active && _ring_shown) {
        _ring_pulse_time += delta;
        // p swings between 0 and 1 about every 3.14 s, moving the alpha between 0.45 and 1.0 and
        // the scale between 0.97 and 1.03. At time 0 p is 0.5 and the scale 1.0, so the size
        // starts without a jump.
        const double p = 0.5 + 0.5 * std::sin(2.0 * _ring_pulse_time);
        _ring_color = _turn_ring_base_tint;
        _ring_color.setAlphaF(0.45 + 0.55 * p);
        _ring_scale = 0.97 + 0.06 * p;
        emit ring_changed();
        wake_frames();
    }
    if (!_turn_running)
        return;
    if (!_in_reserve) {
        _turn_remaining = std::max(0.0, _turn_remaining - delta);
        if (_turn_remaining <= 0) {
            // The reserve starts counting on the next frame, so any excess of delta over the
            // remaining turn is not charged to it.
            if (_reserve_remaining > 0) {
                _in_reserve = true;
            } else {
                _turn_running = false;
                _stop_pulse();
            }
        }
    } else {
        _reserve_remaining = std::max(0.0, _reserve_remaining - delta);
        if (_reserve_remaining <= 0) {
            _turn_running = false;
            _stop_pulse();
        }
    }
    // Drawn after the flags change, so the last step shows 00:00 and drops the warning look.
    _render_turn();
    if (_turn_running)
        wake_frames();
}

void PlayerPanel::_render_turn()
{
    const double shown = _in_reserve ? _reserve_remaining : _turn_remaining;
    const double total = _in_reserve ? _reserve_total : _turn_total;
    _clock_text = _format_clamped_mm_ss(shown);
    _bar_value = total <= 0 ? 0.0 : std::clamp(shown / total, 0.0, 1.0);
    _reserve_shown = _in_reserve;
    // The turn warns at 33 % of its length but at 5 s or more, the reserve at 20 % but at 60 s or
    // more. A 30 s turn warns from 9.9 s, a 300 s reserve from 60 s and a 600 s reserve from 120
    // s.
    const double threshold = _in_reserve ? std::max(60.0, 0.2 * _reserve_total) : std::max(5.0, 0.33 * _turn_total);
    const bool warn = _turn_running && shown <= threshold;
    // Only the change into the warning starts the pulse and sound. After a 5 s turn, a 300 s
    // reserve ends the warning until 60 s are left; a 40 s reserve carries the warning on, with no
    // second sound.
    if (warn && !_in_warning) {
        _in_warning = true;
        set_digits_color(TURN_WARNING_COLOR);
        _apply_time_bank_fill_color(TURN_WARNING_COLOR);
        _start_pulse();
        _maybe_play_low_time_warning();
    } else if (!warn && _in_warning) {
        _in_warning = false;
        const QColor accent = _current_accent_color();
        set_digits_color(accent);
        _apply_time_bank_fill_color(accent);
        _stop_pulse();
    }
    emit clock_changed();
}

void PlayerPanel::set_digits_scale(double s)
{
    if (qFuzzyCompare(_digits_scale, s))
        return;
    _digits_scale = s;
    emit clock_changed();
}

void PlayerPanel::_start_pulse()
{
    if (_pulse_tween)
        _pulse_tween->kill();
    // The tween finds the property by its Q_PROPERTY name, so the string must match it. One beat
    // is 0.35 s up to 1.08 and 0.35 s back.
    _pulse_tween = Tween::create(this)
                       ->track(this, "digits_scale", PULSE_SCALE, 0.35, QEasingCurve::InOutSine)
                       ->then()
                       ->track(this, "digits_scale", 1.0, 0.35, QEasingCurve::InOutSine)
                       ->set_loops(0);
}

void PlayerPanel::_stop_pulse()
{
    if (_pulse_tween)
        _pulse_tween->kill();
    // A killed tween can leave the digits between two sizes.
    if (in_tree())
        set_digits_scale(1.0);
}

void PlayerPanel::_maybe_play_low_time_warning()
{
    AudioManager *audio = AudioManager::Instance();
    GameManager *gm = GameManager::Instance();
    // Only the local account's own card sounds, so a player does not hear the warning for the
    // other seats.
    if (!audio || PlayerId.isEmpty() || !gm || PlayerId != gm->MyAccountId)
        return;
    audio->play_event(QStringLiteral("time_warning"));
}
