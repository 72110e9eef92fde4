#include "game/ludo/ludo_game_controller.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_toast.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_cell.h"
#include "game/ludo/ludo_cell_config.h"
#include "game/ludo/ludo_dice.h"
#include "game/ludo/ludo_focus_controller.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/ludo/ludo_power_vfx.h"
#include "game/ludo/ludo_powers_fx.h"
#include "game/ludo/aura_fx.h"
#include "game/ludo/ludo_token.h"
#include "match/powers/power_fx.h"
#include "shared/ui/tween.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/ui_parts.h"
#include "match/ludo_power_catalog.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QCoro/QCoroTask>

#include <algorithm>

using namespace LudoGameState;
using Kind = LudoPowerCatalog::PowerTargetKind;

namespace {

QString token_key(int color, int index)
{
    return QStringLiteral("%1:%2").arg(color).arg(index);
}

} // namespace

LudoGameController::LudoGameController(QQuickItem *parent)
    : QQuickItem(parent)
{
}

LudoGameController::~LudoGameController()
{
    if (_shield_hint_timer)
        Clock::cancel(_shield_hint_timer);
    if (_win_dialog)
        DialogManager::remove_dialog(_win_dialog);
    if (_focus)
        _focus->exit_focus();
    _disconnect_service();
}

LudoBoard *LudoGameController::board() const
{
    return _board;
}

LudoDice *LudoGameController::dice_visual() const
{
    return _dice_visual;
}

void LudoGameController::set_BoardPath(const QString &p)
{
    if (p == _board_path)
        return;
    _board_path = p;
    emit pathsChanged();
}

void LudoGameController::set_DiceVisualPath(const QString &p)
{
    if (p == _dice_visual_path)
        return;
    _dice_visual_path = p;
    emit pathsChanged();
}

void LudoGameController::componentComplete()
{
    QQuickItem::componentComplete();
    if (!_service) {
        if (GameManager *gm = GameManager::Instance())
            set_service(gm->Ludo);
    }
    _board = qobject_cast<LudoBoard *>(UiParts::find_path(this, _board_path));
    _dice_visual = qobject_cast<LudoDice *>(UiParts::find_path(this, _dice_visual_path));
    if (!_board)
        Log::warn(QStringLiteral("LudoGameController: no board at {path}"), {{QStringLiteral("path"), _board_path}});
    _connect_board();
}

void LudoGameController::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged || change == ItemSceneChange) {
        _match = _find_match_controller();
        if (_board && _match && !_focus)
            _focus = std::make_unique<LudoFocusController>(_board, _match, _dice_visual);
    }
}

void LudoGameController::geometryChange(const QRectF &now, const QRectF &old)
{
    QQuickItem::geometryChange(now, old);
    if (now.size() != old.size() && _board && _has_state)
        _snap_tokens();
}

void LudoGameController::_connect_board()
{
    for (const auto &c : std::as_const(_board_connections))
        disconnect(c);
    _board_connections.clear();
    if (!_board)
        return;
    _board->build_indexes();
    for (LudoToken *t : _board->all_tokens())
        _board_connections << connect(t, &LudoToken::clicked, this, &LudoGameController::_on_token_clicked);
    for (LudoCell *c : _board->all_cells())
        _board_connections << connect(c, &LudoCell::clicked, this, &LudoGameController::_on_cell_clicked);
}

void LudoGameController::_on_token_clicked(LudoToken *token)
{
    if (token)
        _on_token_tapped(token->token_color(), token->token_index());
}

void LudoGameController::_on_cell_clicked(LudoCell *cell)
{
    if (!cell || !_board)
        return;
    if (cell->type() == LudoCellType::Center) {
        // A centre stands for home only when it is the local colour's own.
        const int me = _my_color();
        _on_cell_tapped(CENTER_INDEX, cell == _board->get_center_for_color(me) ? me : -1);
        return;
    }
    _on_cell_tapped(cell->track_index());
}

void LudoGameController::set_service(LudoGameService *service)
{
    if (service == _service)
        return;
    _disconnect_service();
    _service = service;
    _connect_service();
}

void LudoGameController::_connect_service()
{
    if (!_service)
        return;
    _service_connections << connect(_service, &LudoGameService::session_started, this,
                                    [this](const QJsonObject &msg) { _on_session_started(msg); });
    _service_connections << connect(_service, &LudoGameService::state_updated, this,
                                    [this](const QJsonObject &msg) { _on_state_updated(msg); });
    _service_connections << connect(_service, &LudoGameService::state_restored, this,
                                    [this](const QJsonObject &state) { _on_state_restored(state); });
    _service_connections << connect(_service, &LudoGameService::turn_changed, this,
                                    [this](const QJsonObject &msg) { _on_turn_changed(msg); });
}

void LudoGameController::_disconnect_service()
{
    for (const auto &c : std::as_const(_service_connections))
        disconnect(c);
    _service_connections.clear();
}

QString LudoGameController::_fa_digits(qint64 n)
{
    QString s = QString::number(n);
    for (QChar &c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - '0'));
    }
    return s;
}

// --- dice staging and stacking --------------------------------------------------------

QList<LudoGameController::DiceCall> LudoGameController::_physical_dice_calls(const QJsonValue &previous_bs,
                                                                             const QJsonObject &bs, int my_color,
                                                                             bool local_reveal)
{
    const int roller = current_turn_color(bs);
    const int count = double_dice_active(bs) ? 2 : 1;
    const QList<int> roll = _fresh_roll(previous_bs, QJsonValue(bs));
    if (!roll.isEmpty()) {
        QVariantList values;
        for (int v : roll)
            values << v;
        return {{QStringLiteral("ludo_land_roll"), {roller, values, local_reveal}}};
    }
    if (needs_roll(bs, true)) {
        QList<DiceCall> calls{{QStringLiteral("ludo_release_dice"), {}}};
        if (roller != my_color && previous_bs.isObject())
            calls.append({QStringLiteral("ludo_expect_roll"), {roller, count}});
        else
            calls.append({QStringLiteral("ludo_set_dice_count"), {count}});
        return calls;
    }
    if (!previous_bs.isObject() || !turn_dice_consumed(bs))
        return {};
    const QList<int> before = pending_dice_values(previous_bs.toObject());
    const QList<int> now = pending_dice_values(bs);
    if (now.isEmpty())
        return {{QStringLiteral("ludo_release_dice"), {}}};
    if (before.size() == 2 && now.size() == 1)
        return {{QStringLiteral("ludo_mark_die_spent"), {now.first() == before.first() ? 1 : 0}}};
    return {};
}

LudoGameController::FlatDice LudoGameController::_flat_dice_display(const QJsonObject &bs)
{
    FlatDice out;
    out.frame_color = current_turn_color(bs);
    const QList<int> pending = pending_dice_values(bs);
    const int face = current_dice_value(bs);
    if (!pending.isEmpty()) {
        out.call = QStringLiteral("show_values");
        for (int v : pending)
            out.values << v;
    } else if (face > 0) {
        out.call = QStringLiteral("show_face");
        // Values enter the dice clamped to 1..6.
        out.values << qBound(1, face, 6);
    } else {
        out.call = QStringLiteral("show_values");
    }
    return out;
}

QList<LudoGameController::StackSlot> LudoGameController::_stack_slots(const QList<QPair<TokenRef, QPointF>> &targets)
{
    QList<QPoint> keys;
    QList<QList<int>> groups;
    for (int i = 0; i < targets.size(); ++i) {
        const QPoint k = targets.at(i).second.toPoint();
        const int g = int(keys.indexOf(k));
        if (g < 0) {
            keys.append(k);
            groups.append(QList<int>{i});
        } else {
            groups[g].append(i);
        }
    }
    QList<StackSlot> out(targets.size());
    for (const QList<int> &g : std::as_const(groups)) {
        for (int j = 0; j < g.size(); ++j)
            out[g.at(j)] = {targets.at(g.at(j)).first, j, int(g.size())};
    }
    return out;
}

QList<int> LudoGameController::_foot_order(const QList<QPointF> &feet)
{
    QList<int> order;
    for (int i = 0; i < feet.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (feet.at(a).y() != feet.at(b).y())
            return feet.at(a).y() < feet.at(b).y();
        return feet.at(a).x() < feet.at(b).x();
    });
    return order;
}

// --- small readers --------------------------------------------------------------------

bool LudoGameController::_has_board() const
{
    return _board != nullptr;
}

LudoMatchController *LudoGameController::_find_match_controller() const
{
    for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
        // Exactly the classic match controller, not a subclass of it. A scene file rooted
        // at it has a meta-object of its own (the file's type) over the C++ one: look
        // through those to the C++ class.
        const QMetaObject *mo = p->metaObject();
        while (mo && QByteArray(mo->className()).contains("_QMLTYPE_"))
            mo = mo->superClass();
        if (mo == &LudoMatchController::staticMetaObject)
            return static_cast<LudoMatchController *>(p);
    }
    return nullptr;
}

int LudoGameController::_my_color() const
{
    if (!_match)
        return None;
    const int color = _match->my_color();
    return is_color(color) ? color : None;
}

QQuickItem *LudoGameController::_panel_for(int color) const
{
    return _match && is_color(color) ? _match->panel_for(color) : nullptr;
}

bool LudoGameController::_is_seated(int color) const
{
    if (!is_color(color))
        return false;
    if (_match)
        return _panel_for(color) != nullptr;
    const QJsonObject bs = _board_state(_state);
    return has_player(bs, color) && !player_id(player(bs, color)).isEmpty();
}

LudoToken *LudoGameController::_token_node(int color, int index) const
{
    return _board ? _board->get_token(color, index) : nullptr;
}

QList<LudoToken *> LudoGameController::_token_nodes(const QList<TokenRef> &refs) const
{
    QList<LudoToken *> out;
    for (const TokenRef &r : refs) {
        if (LudoToken *t = _token_node(r.color, r.index))
            out.append(t);
    }
    return out;
}

PowersFx *LudoGameController::_powers_fx() const
{
    return _match ? qobject_cast<PowersFx *>(_match->powers_fx()) : nullptr;
}

QList<QQuickItem *> LudoGameController::_token_items(int color) const
{
    QList<QQuickItem *> out;
    for (int i = 0; i < TOKENS_PER_PLAYER; ++i) {
        if (LudoToken *t = _token_node(color, i))
            out.append(t);
    }
    return out;
}

void LudoGameController::_highlight_tokens(const QList<TokenRef> &refs)
{
    for (LudoToken *t : _token_nodes(refs))
        t->set_highlighted(true);
}

QJsonObject LudoGameController::_state_for(int color) const
{
    return player(_board_state(_state), color);
}

QList<int> LudoGameController::_inventory_for_color(const QJsonObject &bs, int color) const
{
    return _player_inventory(bs, player_key(color));
}

QList<int> LudoGameController::_player_inventory(const QJsonObject &bs, const QString &key) const
{
    if (key.isEmpty() || !bs.value(key).isObject())
        return {};
    return power_inventory(bs.value(key).toObject());
}

QList<QJsonObject> LudoGameController::_moves_for_token(int index) const
{
    return moves_for_token(_state, index);
}

bool LudoGameController::_is_my_turn() const
{
    const int me = _my_color();
    return me != None && _has_state && current_turn_color(_board_state(_state)) == me;
}

void LudoGameController::_toast(const QString &message, int type) const
{
    MatchToast::match_toast(message, type);
}

bool LudoGameController::_is_on_main_track_color(int color, int index) const
{
    const QList<QJsonObject> toks = tokens(_state_for(color));
    if (index < 0 || index >= toks.size() || toks.at(index).isEmpty())
        return false;
    return is_on_main_track(track_index(toks.at(index)));
}

// --- service handlers -----------------------------------------------------------------

void LudoGameController::_on_session_started(const QJsonObject &msg)
{
    const QJsonValue s = msg.value(QLatin1String("InitialGameState"));
    if (s.isObject())
        _apply(s.toObject());
}

void LudoGameController::_on_state_updated(const QJsonObject &msg)
{
    const QJsonValue s = msg.value(QLatin1String("GameState"));
    if (s.isObject())
        _apply(s.toObject());
    else
        Log::warn(QStringLiteral("LudoGameController: a state update without a GameState record"));
}

void LudoGameController::_on_state_restored(const QJsonObject &state)
{
    _apply(state);
    // The match controller seats the players after this handler; finish a frame later.
    const quint64 gen = _generation;
    QPointer<LudoGameController> self(this);
    Clock::call_later(0.0, this, [self, gen] {
        if (!self)
            return;
        Clock::call_later(0.0, self, [self, gen] {
            if (self && self->_generation == gen)
                self->_finish_restore();
        });
    });
}

void LudoGameController::_on_turn_changed(const QJsonObject &msg)
{
    const QJsonValue unused = msg.value(QLatin1String("UnusedDice"));
    if (unused.isArray() && !unused.toArray().isEmpty())
        _toast(QStringLiteral("حرکتی نیست"), MatchToast::INFO);
}

void LudoGameController::_finish_restore()
{
    if (!_match || !_has_board() || !_has_state)
        return;
    if (_selected_token.index < 0 && _pending_power == None) {
        _show_goal(_my_color());
        _render_local_dock(_state);
        _refresh_selectable_tokens();
        _update_win_alert();
    }
    QVariantList values;
    for (int v : _resting_roll(QJsonValue(_board_state(_state))))
        values << v;
    _match->ludo_show_roll_at_rest(values);
}

// --- the state pipeline ---------------------------------------------------------------

void LudoGameController::_apply(const QJsonObject &state)
{
    // 1.
    _try_subscribe_panels();
    // 2.
    if (!_has_board())
        return;
    for (const QString &p : problems(state))
        Log::warn(QStringLiteral("LudoGameController: unreadable state: {problem}"), {{QStringLiteral("problem"), p}});
    ++_generation;
    // A question asked about an older state must not send that state's move.
    if (_win_dialog)
        DialogManager::remove_dialog(_win_dialog);
    _win_dialog = nullptr;

    // 3.
    const bool had_prev = _has_state;
    const QJsonObject prev_bs = had_prev ? _board_state(_state) : QJsonObject();
    const bool prev_double = had_prev && double_dice_active(prev_bs);
    _prev_bs = prev_bs;
    _has_prev_bs = had_prev;
    _state = state;
    _has_state = true;
    const QJsonObject bs = _board_state(state);
    const int me = _my_color();
    const int turn = current_turn_color(bs);

    // 4.
    const bool local_reveal = _match && me != None && turn == me && had_prev && needs_roll(prev_bs, true)
                              && !needs_roll(bs, true);
    // 5.
    _update_dice_display(bs, local_reveal);
    // 6.
    if (local_reveal) {
        if (!_uses_physical_dice()) {
            const QList<int> values = _roll_values(bs);
            if (!values.isEmpty())
                _match->resolve_dice_throw(values);
        }
    } else if (_match) {
        QPointer<LudoGameController> self(this);
        const quint64 gen = _generation;
        Clock::call_later(0.0, this, [self, gen] {
            if (self && self->_generation == gen)
                self->_update_dice_prompt();
        });
    }

    // 7 to 9.
    _draw_board(state, bs);
    for (int color : ALL_COLORS)
        _render_panel_inventory(color, _inventory_for_color(bs, color));
    _render_local_dock(state);
    _diff_inventory_feedback(state);

    // 10. Whether a later state repeats an event is the server's: handle each event once.
    if (has_power_event(bs)) {
        const QJsonObject ev = last_power_event(bs);
        if (ev != _last_handled_event)
            _handle_power_event(ev);
        _last_handled_event = ev;
    } else {
        _last_handled_event = QJsonObject();
    }

    // 11.
    if (!prev_double && double_dice_active(bs)) {
        if (turn == me && me != None)
            _toast(QStringLiteral("تاس دوبل فعال شد"), MatchToast::INFO);
        QQuickItem *fx = _match ? _match->powers_fx() : nullptr;
        QQuickItem *panel = _panel_for(turn);
        if (fx && panel) {
            QPointF landing = _double_dice_landing();
            if (turn == me && _match)
                landing = _match->dice_prompt_anchor();
            SceneHooks::call(fx, "double_dice_begin", {QVariant::fromValue(panel), landing});
        }
    }

    // 12.
    if (had_prev && me != None && current_turn_color(prev_bs) == me && consecutive_sixes(prev_bs) == 2
        && (turn_has_six(prev_bs) || current_dice_value(prev_bs) == 6) && turn != me)
        _toast(QStringLiteral("سه\u200Cتا شیش! این نوبت سوخت"), MatchToast::INFO);

    // 13.
    if (me != None && turn == me && needs_roll(bs, true) && entry_rule(state) == FreeStart) {
        const QList<QJsonObject> toks = tokens(player(bs, me));
        bool all_home = !toks.isEmpty();
        for (const QJsonObject &t : toks)
            all_home = all_home && !t.isEmpty() && track_index(t) == START_AREA_INDEX;
        if (all_home)
            _toast(QStringLiteral("همه توکن\u200Cها در خانه\u200Cاند — با هر عددی می\u200Cتوانی خارج شوی!"),
                   MatchToast::INFO);
    }

    // 14.
    _clear_selection();
    _clear_power_activation();

    // 15.
    _update_frozen_auras();
    // 16.
    _show_goal(me);

    // 17.
    _announce_win_condition();
    _announce_entry_rule();

    // 18.
    if (needs_roll(bs, true))
        _win_confirm_shown_this_roll = false;

    // 19.
    _refresh_selectable_tokens();
    _update_win_alert();

    // 20.
    const bool my_turn = me != None && turn == me;
    if (my_turn && !_was_my_turn) {
        if (_local_has_usable_power(me)) {
            _toast(QStringLiteral("پاورهای آماده داری — یادت نره ازشون استفاده کنی"), MatchToast::INFO);
        } else {
            const int pity = _pity_turns_remaining(state, me);
            if (pity == 0)
                _toast(QStringLiteral("این نوبت یک پاور تضمینی گرفتی!"), MatchToast::INFO);
            else if (pity > 0)
                _toast(QStringLiteral("پاور تضمینی تا %1 نوبت دیگر").arg(_fa_digits(pity)), MatchToast::INFO);
        }
    }
    _was_my_turn = my_turn;
}

namespace {

// Token moves run on their own; the pipeline goes on without waiting for them.
QCoro::Task<> capture_then_home(QPointer<LudoToken> token, QPointF home)
{
    co_await token->play_capture_spin_fade_async();
    if (!token)
        co_return;
    token->snap_to(home);
    token->reset_visuals();
}

// A SpeedBoost trail on the token, its particles left behind on the token's layer.
TrailFx *attach_speed_boost_trail(LudoToken *token)
{
    TrailFx *trail = nullptr;
    if (QQmlEngine *engine = qmlEngine(token)) {
        QQmlComponent c(engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Match/Powers/TrailFx.qml")));
        trail = qobject_cast<TrailFx *>(c.beginCreate(qmlContext(token)));
        if (trail) {
            trail->setParent(token);
            trail->setParentItem(token);
            trail->set_variant(TrailFx::SpeedBoost);
            trail->set_particle_space(token->parentItem());
            c.completeCreate();
        } else {
            Log::warn(QStringLiteral("LudoGameController: no trail scene: {problem}"), {{QStringLiteral("problem"), c.errorString()}});
        }
    }
    if (!trail) {
        trail = new TrailFx(token);
        trail->set_variant(TrailFx::SpeedBoost);
        trail->set_particle_space(token->parentItem());
    }
    trail->setObjectName(QStringLiteral("SpeedBoostTrail"));
    trail->setPosition(QPointF(LudoToken::SIZE / 2, LudoToken::SIZE / 2));
    return trail;
}

QCoro::Task<> move_with_speed_boost_trail(QPointer<LudoToken> token, QPointF target)
{
    if (!token)
        co_return;
    QPointer<TrailFx> trail = attach_speed_boost_trail(token);
    trail->StartTrail();
    co_await token->move_to_async_ludo(target);
    if (!trail)
        co_return;
    trail->StopTrail();
    // The last particles fade before the trail goes.
    Tween::create(trail)->pause(0.5)->on_finished([trail] {
        if (trail)
            trail->deleteLater();
    });
}

void start(QCoro::Task<> &&task)
{
    QCoro::connect(std::move(task), qApp, [] {});
}

} // namespace

bool LudoGameController::_resolve_token_target(int color, const QJsonObject &token, QPointF *target) const
{
    if (!_board)
        return false;
    const int t = track_index(token);
    LudoCell *cell = nullptr;
    if (t == START_AREA_INDEX)
        cell = _board->get_start_slot(color, token_index(token));
    else if (t == CENTER_INDEX)
        cell = _board->get_center_for_color(color);
    else
        cell = _board->get_cell_by_track_index(t);
    if (!cell)
        return false;
    *target = _board->get_cell_center_local(cell) - QPointF(LudoToken::SIZE / 2, LudoToken::SIZE / 2);
    return true;
}

void LudoGameController::_draw_board(const QJsonObject &state, const QJsonObject &bs)
{
    Q_UNUSED(state)
    const int me = _my_color();
    for (int color : ALL_COLORS) {
        const QList<QJsonObject> toks = tokens(player(bs, color));
        for (int i = 0; i < toks.size(); ++i) {
            const QJsonObject rec = toks.at(i);
            LudoToken *token = _token_node(color, i);
            QPointF target;
            if (rec.isEmpty() || !token || !_resolve_token_target(color, rec, &target))
                continue;
            const QString key = token_key(color, i);
            const bool had = _prev_tokens.contains(key);
            const QJsonObject prev = _prev_tokens.value(key);
            _prev_tokens.insert(key, rec);
            token->setVisible(true);
            token->set_highlighted(false);
            token->set_selectable(false);
            const bool captured = had && track_index(prev) >= 0 && track_index(rec) == START_AREA_INDEX;
            if (!_initial_render_done || !had) {
                token->snap_to(target);
                token->reset_visuals();
            } else if (captured) {
                start(capture_then_home(token, target));
            } else if (token->position() != target) {
                if (color == me && i == _pending_speed_boost_token_index) {
                    _pending_speed_boost_token_index = -1;
                    start(move_with_speed_boost_trail(token, target));
                } else {
                    start(token->move_to_async_ludo(target));
                }
            }
            token->set_finished(track_index(rec) == CENTER_INDEX);
        }
    }
    _initial_render_done = true;
    _restack_tokens();
    if (_board) {
        QVariantList cells;
        for (const QJsonValue &c : bs.value(QLatin1String("PowerCells")).toArray()) {
            if (c.isObject())
                cells << c.toObject().toVariantMap();
        }
        _board->render_power_cells(cells);
    }
}

void LudoGameController::_restack_tokens()
{
    if (!_board || !_has_state)
        return;
    const QJsonObject bs = _board_state(_state);
    QList<QPair<TokenRef, QPointF>> targets;
    QList<LudoToken *> nodes;
    for (int color : ALL_COLORS) {
        const QList<QJsonObject> toks = tokens(player(bs, color));
        for (int i = 0; i < toks.size(); ++i) {
            LudoToken *token = _token_node(color, i);
            QPointF target;
            if (toks.at(i).isEmpty() || !token || !_resolve_token_target(color, toks.at(i), &target))
                continue;
            targets.append({{color, i}, target});
            nodes.append(token);
        }
    }
    const QList<StackSlot> stack = _stack_slots(targets);
    QList<QPointF> feet;
    for (int k = 0; k < nodes.size(); ++k) {
        nodes[k]->set_stack(stack.at(k).slot, stack.at(k).count);
        const QPointF group = targets.at(k).second.toPoint();
        feet.append(_board->mapToScene(group + QPointF(LudoToken::SIZE / 2, LudoToken::SIZE / 2))
                    + nodes[k]->stack_offset());
    }
    // The foot order sets the drawing order: lower on the screen is drawn on top.
    const QList<int> order = _foot_order(feet);
    for (int z = 0; z < order.size(); ++z)
        nodes[order.at(z)]->setZ(z);
}

void LudoGameController::_snap_tokens()
{
    if (!_board || !_has_state)
        return;
    const QJsonObject bs = _board_state(_state);
    for (int color : ALL_COLORS) {
        const QList<QJsonObject> toks = tokens(player(bs, color));
        for (int i = 0; i < toks.size(); ++i) {
            LudoToken *token = _token_node(color, i);
            QPointF target;
            if (!toks.at(i).isEmpty() && token && _resolve_token_target(color, toks.at(i), &target))
                token->snap_to(target);
        }
    }
    QVariantList cells;
    for (const QJsonValue &c : bs.value(QLatin1String("PowerCells")).toArray()) {
        if (c.isObject())
            cells << c.toObject().toVariantMap();
    }
    _board->render_power_cells(cells);
    _restack_tokens();
}

bool LudoGameController::_uses_physical_dice() const
{
    return _match && _match->physical_dice() != nullptr;
}

void LudoGameController::_update_dice_display(const QJsonObject &bs, bool local_reveal)
{
    const bool physical = _uses_physical_dice();
    if (_dice_visual) {
        _dice_visual->setVisible(!physical);
        if (!physical) {
            const FlatDice d = _flat_dice_display(bs);
            if (d.call == QLatin1String("show_face"))
                _dice_visual->show_face(d.values.value(0).toInt(), local_reveal);
            else
                _dice_visual->show_values(d.values, local_reveal);
            _dice_visual->set_frame_color(d.frame_color);
        }
    }
    if (physical)
        _drive_physical_dice(bs, local_reveal);
}

void LudoGameController::_drive_physical_dice(const QJsonObject &bs, bool local_reveal)
{
    if (!_match)
        return;
    const QJsonValue prev = _has_prev_bs ? QJsonValue(_prev_bs) : QJsonValue();
    for (const DiceCall &c : _physical_dice_calls(prev, bs, _my_color(), local_reveal)) {
        if (c.name == QLatin1String("ludo_land_roll"))
            _match->ludo_land_roll(c.args.at(0).toInt(), c.args.at(1), c.args.at(2).toBool());
        else if (c.name == QLatin1String("ludo_release_dice"))
            _match->ludo_release_dice();
        else if (c.name == QLatin1String("ludo_expect_roll"))
            _match->ludo_expect_roll(c.args.at(0).toInt(), c.args.at(1).toInt());
        else if (c.name == QLatin1String("ludo_set_dice_count"))
            _match->ludo_set_dice_count(c.args.at(0).toInt());
        else if (c.name == QLatin1String("ludo_mark_die_spent"))
            _match->ludo_mark_die_spent(c.args.at(0).toInt());
    }
}

QPointF LudoGameController::_double_dice_landing() const
{
    if (!_board)
        return {};
    return _board->mapToScene(QPointF(_board->width() / 2, _board->height() / 2));
}

void LudoGameController::_show_goal(int color)
{
    if (_board)
        _board->set_goal_marker(color);
}

void LudoGameController::_update_win_alert()
{
    QQuickItem *bar = _match ? _match->win_alert_bar() : nullptr;
    if (!bar)
        return;
    const QJsonObject bs = _board_state(_state);
    bar->setVisible(_is_my_turn() && !needs_roll(bs, true) && !_winning_moves().isEmpty());
}

void LudoGameController::_render_panel_inventory(int color, const QList<int> &inventory)
{
    QVariantList icons;
    QVariantList tints;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const int p = s < inventory.size() ? inventory.at(s) : 0;
        icons << (p ? QVariant(LudoPowerCatalog::icon_for(p)) : QVariant());
        tints << (p ? LudoPowerCatalog::tint_for(p) : QColor(Qt::white));
    }
    if (QQuickItem *panel = _panel_for(color))
        SceneHooks::call(panel, "render_inventory", {icons, tints});
}

QVariantList LudoGameController::_local_power_row_data(const QJsonObject &state) const
{
    QVariantList rows;
    const int me = _my_color();
    const QList<int> inv = (!state.isEmpty() && me != None) ? _inventory_for_color(_board_state(state), me) : QList<int>();
    const bool my_turn = me != None && current_turn_color(_board_state(state)) == me;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const int p = s < inv.size() ? inv.at(s) : 0;
        QVariantMap row{{QStringLiteral("icon"), QVariant()},
                        {QStringLiteral("tint"), QColor(Qt::white)},
                        {QStringLiteral("passive"), false},
                        {QStringLiteral("usable"), false},
                        {QStringLiteral("power"), p}};
        if (p) {
            row.insert(QStringLiteral("icon"), LudoPowerCatalog::icon_for(p));
            row.insert(QStringLiteral("tint"), LudoPowerCatalog::tint_for(p));
            row.insert(QStringLiteral("passive"), LudoPowerCatalog::is_passive(p));
            row.insert(QStringLiteral("usable"), my_turn && _power_usable_now(p, me));
        }
        rows << row;
    }
    return rows;
}

void LudoGameController::_render_local_dock(const QJsonObject &state)
{
    QQuickItem *dock = _match ? _match->local_power_dock() : nullptr;
    const int me = _my_color();
    if (!dock || me == None)
        return;
    const QVariantList rows = _local_power_row_data(state);
    QVariantList icons;
    QVariantList tints;
    for (const QVariant &r : rows) {
        icons << r.toMap().value(QStringLiteral("icon"));
        tints << r.toMap().value(QStringLiteral("tint"));
    }
    SceneHooks::call(dock, "render", {icons, tints});
    for (int s = 0; s < SLOT_COUNT; ++s)
        SceneHooks::call(dock, "set_slot_passive", {s, rows.at(s).toMap().value(QStringLiteral("passive"))});
    const bool my_turn = current_turn_color(_board_state(state)) == me;
    SceneHooks::call(dock, "set_active", {my_turn});
    for (int s = 0; s < SLOT_COUNT; ++s)
        SceneHooks::call(dock, "set_slot_usable", {s, rows.at(s).toMap().value(QStringLiteral("usable"))});
    if (QQuickItem *panel = _panel_for(me))
        SceneHooks::call(panel, "set_inventory_interactive", {my_turn});
}

void LudoGameController::_try_subscribe_panels()
{
    if (!_match)
        return;
    if (!_panels_subscribed) {
        for (int color : ALL_COLORS) {
            QQuickItem *panel = _panel_for(color);
            if (!panel || _subscribed_panels.contains(panel))
                continue;
            _subscribed_panels.append(panel);
            _panels_subscribed = true;
            if (panel->metaObject()->indexOfSignal("power_slot_clicked(int)") >= 0)
                connect(panel, SIGNAL(power_slot_clicked(int)), this, SLOT(_on_panel_slot_signal(int)));
            if (panel->metaObject()->indexOfSignal("panel_clicked()") >= 0)
                connect(panel, SIGNAL(panel_clicked()), this, SLOT(_on_panel_signal()));
        }
    }
    QQuickItem *bar = _match->power_hint_bar();
    if (bar && _subscribed_hint_bar != bar && bar->metaObject()->indexOfSignal("cancel_pressed()") >= 0) {
        _subscribed_hint_bar = bar;
        connect(bar, SIGNAL(cancel_pressed()), this, SLOT(_on_hint_signal()));
    }
    QQuickItem *dock = _match->local_power_dock();
    if (dock && !_dock_subscribed && dock->metaObject()->indexOfSignal("slot_clicked(int)") >= 0) {
        _dock_subscribed = true;
        _subscribed_dock = dock;
        connect(dock, SIGNAL(slot_clicked(int)), this, SLOT(_on_dock_signal(int)));
    }
}

int LudoGameController::_color_of_panel(QObject *panel) const
{
    for (int color : ALL_COLORS) {
        if (panel && _panel_for(color) == panel)
            return color;
    }
    return None;
}

void LudoGameController::_on_panel_slot_signal(int slot)
{
    const int color = _color_of_panel(sender());
    Log::info(QStringLiteral("[Power] SOURCE=Panel color=%1").arg(color));
    _on_panel_power_slot_clicked(color, slot);
}

void LudoGameController::_on_panel_signal()
{
    _on_opponent_panel_clicked(_color_of_panel(sender()));
}

void LudoGameController::_on_hint_signal()
{
    _on_hint_cancel_pressed();
}

void LudoGameController::_on_dock_signal(int slot)
{
    _on_dock_slot_clicked(slot);
}

void LudoGameController::_update_frozen_auras()
{
    PowersFx *fx = _powers_fx();
    const QJsonObject bs = _board_state(_state);
    for (int color : ALL_COLORS) {
        QQuickItem *panel = _panel_for(color);
        if (!panel)
            continue;
        const bool frozen = is_frozen(player(bs, color));
        if (fx) {
            fx->freeze_set_held(color, panel, _token_items(color), frozen);
            continue;
        }
        // Without the effects node: one frozen aura per frozen colour, at its panel's centre.
        if (frozen && !_active_auras.value(color)) {
            AuraFx *aura = nullptr;
            if (QQmlEngine *engine = qmlEngine(this)) {
                QQmlComponent c(engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Ludo/AuraFx.qml")));
                aura = qobject_cast<AuraFx *>(c.beginCreate(qmlContext(this)));
                if (aura) {
                    aura->setParentItem(panel);
                    aura->setParent(panel);
                    aura->set_variant(AuraFx::Frozen);
                    c.completeCreate();
                }
            }
            if (!aura) {
                aura = new AuraFx(panel);
                aura->set_variant(AuraFx::Frozen);
            }
            aura->setPosition(QPointF(panel->width() / 2, panel->height() / 2));
            aura->StartAura();
            _active_auras.insert(color, aura);
        } else if (!frozen && _active_auras.value(color)) {
            QQuickItem *aura = _active_auras.take(color);
            if (auto *a = qobject_cast<AuraFx *>(aura))
                a->StopAura();
            aura->deleteLater();
        }
    }
}

void LudoGameController::_play_thief_fly_from_event(const QJsonObject &ev)
{
    const int stolen = event_stolen_power(ev);
    if (!_match || stolen == int(LudoPowerType::None))
        return;
    QQuickItem *victim = _panel_for(event_victim(ev));
    QQuickItem *attacker = _panel_for(event_attacker(ev));
    if (!victim || !attacker)
        return;
    const int end_slot = qBound(0, int(_inventory_for_color(_board_state(_state), event_attacker(ev)).size()) - 1, SLOT_COUNT - 1);
    const auto slot_node = [](QQuickItem *panel, int slot) -> QQuickItem * {
        const auto r = SceneHooks::call(panel, "get_power_slot", {slot});
        return r ? r->value<QQuickItem *>() : nullptr;
    };
    QQuickItem *from = slot_node(victim, event_victim_slot_index(ev));
    QQuickItem *to = slot_node(attacker, end_slot);
    if (!from || !to)
        return;
    const QPointF start = from->mapToScene(QPointF(from->width() / 2, from->height() / 2));
    const QPointF end = to->mapToScene(QPointF(to->width() / 2, to->height() / 2));
    LudoPowerVfx::play_thief_fly(_match, LudoPowerCatalog::icon_path_of(stolen), start, end);
}

void LudoGameController::_mark_source_slot(int slot, bool on)
{
    if (QQuickItem *panel = _panel_for(_my_color()))
        SceneHooks::call(panel, "set_slot_selected", {slot, on});
}

void LudoGameController::_diff_inventory_feedback(const QJsonObject &state)
{
    const QJsonObject bs = _board_state(state);
    const QJsonObject ev = last_power_event(bs);
    const bool theft = has_power_event(bs) && event_power(ev) == int(LudoPowerType::Thief)
                       && event_outcome(ev) == Applied;
    const int me = _my_color();
    for (int color : ALL_COLORS) {
        const int size = has_player(bs, color) ? _inventory_for_color(bs, color).size() : 0;
        if (_initial_inventory_recorded && _prev_inventory_count.contains(color)
            && size > _prev_inventory_count.value(color) && !(theft && event_attacker(ev) == color)) {
            if (color == me && me != None)
                _toast(QStringLiteral("پاور جمع شد"), MatchToast::SUCCESS);
            const QList<int> inv = _inventory_for_color(bs, color);
            const int gained = inv.isEmpty() ? 0 : inv.last();
            QQuickItem *panel = _panel_for(color);
            if (panel && gained && !LudoPowerCatalog::icon_for(gained).isNull()) {
                QVariantList roulette;
                for (const QImage &icon : LudoPowerCatalog::all_icons())
                    roulette << icon;
                SceneHooks::call(panel, "play_power_gain_async",
                                 {size - 1, roulette, LudoPowerCatalog::icon_for(gained), LudoPowerCatalog::tint_for(gained)});
            }
        }
        _prev_inventory_count.insert(color, size);
    }
    _initial_inventory_recorded = true;
}

void LudoGameController::_update_dice_prompt()
{
    if (!_match || !_has_state)
        return;
    const int me = _my_color();
    if (me != None && _is_my_turn() && needs_roll(_board_state(_state), true)) {
        QPointer<LudoGameController> self(this);
        const QVariant on_throw = Callable::of(
            [self, me] {
                if (self && self->_service && self->_my_color() == me)
                    self->_service->send_dice_roll(me);
            },
            this);
        const QVariant on_power = Callable::of_args(
            [self](const QVariantList &args) {
                if (self)
                    self->_on_prompt_power_slot_clicked(args.value(0).toInt());
                return QVariant();
            },
            this);
        _match->show_dice_prompt(on_throw, _local_power_row_data(_state), on_power);
    } else {
        _match->dismiss_dice_prompt();
    }
}

// --- announcements --------------------------------------------------------------------

void LudoGameController::_announce_win_condition()
{
    if (_win_rule_announced || _my_color() == None || !DialogManager::Instance())
        return;
    _win_rule_announced = true;
    const int beads = beads_to_win(_state);
    if (beads >= TOKENS_PER_PLAYER)
        _toast(QStringLiteral("برای برد باید هر ۴ مهره به خانه برسند"), MatchToast::INFO);
    else
        _toast(QStringLiteral("برای برد کافیست %1 مهره به خانه برسد").arg(_fa_digits(beads)), MatchToast::INFO);
}

void LudoGameController::_announce_entry_rule()
{
    if (_entry_rule_announced || _my_color() == None || !DialogManager::Instance())
        return;
    _entry_rule_announced = true;
    switch (entry_rule(_state)) {
    case SixOnly:
        _toast(QStringLiteral("برای ورود مهره به صفحه باید شش بیاوری"), MatchToast::INFO);
        break;
    case OneBeadStart:
        _toast(QStringLiteral("یک مهره از اول در صفحه است؛ بقیه با شش وارد می\u200Cشوند"), MatchToast::INFO);
        break;
    default:
        break;
    }
}

// --- selection and moves --------------------------------------------------------------

void LudoGameController::_refresh_selectable_tokens()
{
    const int me = _my_color();
    if (!_board || !_has_state || !_focus || me == None || !_is_my_turn() || needs_roll(_board_state(_state), true)
        || _pending_power != None)
        return;
    QList<LudoToken *> bright;
    bool any_winning = false;
    for (int i = 0; i < TOKENS_PER_PLAYER; ++i) {
        const QList<QJsonObject> moves = _moves_for_token(i);
        LudoToken *token = _token_node(me, i);
        if (moves.isEmpty() || !token)
            continue;
        bool enters = false;
        bool winning = false;
        for (const QJsonObject &m : moves) {
            if (move_type(m) == StartToken)
                enters = true;
            else if (move_type(m) == EnterHome && tokens_in_home(_state_for(me)) + 1 >= beads_to_win(_state))
                winning = true;
        }
        token->set_selectable(true, enters, winning);
        any_winning = any_winning || winning;
        bright.append(token);
    }
    if (bright.isEmpty())
        return;
    QList<LudoCell *> cells;
    if (any_winning) {
        if (LudoCell *c = _board->get_center_for_color(me))
            cells.append(c);
    }
    _focus->enter_focus(bright, {me}, cells);
}

QList<QJsonObject> LudoGameController::_winning_moves() const
{
    QList<QJsonObject> out;
    const int me = _my_color();
    if (me == None || !_has_state)
        return out;
    for (int i = 0; i < TOKENS_PER_PLAYER; ++i) {
        for (const QJsonObject &m : _moves_for_token(i)) {
            if (move_type(m) == EnterHome && tokens_in_home(_state_for(me)) + 1 >= beads_to_win(_state))
                out.append(m);
        }
    }
    return out;
}

void LudoGameController::_on_token_tapped(int color, int index)
{
    if (!_has_state || !_has_board())
        return;
    const int me = _my_color();
    if (_pending_power != None) {
        _on_target_picked(color, index, me);
        return;
    }
    const QJsonObject bs = _board_state(_state);
    if (me == None || current_turn_color(bs) != me || needs_roll(bs, true))
        return;
    if (color != me) {
        const QList<QJsonObject> toks = tokens(player(bs, color));
        if (index < 0 || index >= toks.size() || toks.at(index).isEmpty())
            return;
        const int t = track_index(toks.at(index));
        // An opponent standing in its own centre is not on the local colour's centre.
        if (t == CENTER_INDEX)
            return;
        _try_send_move_to_track(t);
        return;
    }
    // A token the state does not hold (no record, a null entry) is not drawn: not chosen either.
    const QList<QJsonObject> own = tokens(player(bs, me));
    if (index < 0 || index >= own.size() || own.at(index).isEmpty())
        return;
    const QList<QJsonObject> moves = _moves_for_token(index);
    if (moves.isEmpty()) {
        _toast(QStringLiteral("حرکتی نیست"), MatchToast::INFO);
        return;
    }
    _clear_selection();
    _selected_token = {color, index};
    _selected_moves = moves;
    if (LudoToken *t = _token_node(color, index))
        t->set_highlighted(true);
    if (!_board)
        return;
    QVariantList tracks;
    QList<LudoCell *> cells;
    for (const QJsonObject &m : moves) {
        const int to = to_track_index(m);
        tracks << to;
        LudoCell *c = to == CENTER_INDEX ? _board->get_center_for_color(me) : _board->get_cell_by_track_index(to);
        if (c && !cells.contains(c))
            cells.append(c);
    }
    _board->highlight_tracks(tracks, me);
    if (_focus) {
        QList<LudoToken *> movable;
        for (int i = 0; i < TOKENS_PER_PLAYER; ++i) {
            LudoToken *t = _token_node(me, i);
            if (t && !_moves_for_token(i).isEmpty())
                movable.append(t);
        }
        _focus->enter_focus(movable, {me}, cells);
    }
}

void LudoGameController::_on_cell_tapped(int track, int center_color)
{
    if (!_has_state || !_has_board())
        return;
    if (_pending_power != None) {
        _clear_power_activation();
        return;
    }
    if (track == CENTER_INDEX) {
        // Only the local colour's own centre stands for home.
        if (center_color != _my_color())
            return;
    }
    _try_send_move_to_track(track);
}

void LudoGameController::_try_send_move_to_track(int dest)
{
    if (_selected_token.index < 0 || _selected_moves.isEmpty())
        return;
    for (const QJsonObject &m : std::as_const(_selected_moves)) {
        if (to_track_index(m) == dest) {
            _request_move(m);
            return;
        }
    }
}

bool LudoGameController::_throws_away_a_win(const QJsonObject &move) const
{
    if (_win_confirm_shown_this_roll)
        return false;
    const int me = _my_color();
    const bool winning = move_type(move) == EnterHome && tokens_in_home(_state_for(me)) + 1 >= beads_to_win(_state);
    return !winning && !_winning_moves().isEmpty();
}

void LudoGameController::_request_move(const QJsonObject &move)
{
    if (_throws_away_a_win(move)) {
        _win_confirm_shown_this_roll = true;
        _ask_before_losing_win(move);
        return;
    }
    _send_token_move(move);
}

void LudoGameController::_ask_before_losing_win(const QJsonObject &move)
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return;
    const quint64 gen = _generation;
    QPointer<LudoGameController> self(this);
    const QVariant on_confirm = Callable::of(
        [self, gen, move] {
            // Only while the state it was asked in is still the one held.
            if (self && self->_generation == gen) {
                self->_win_dialog = nullptr;
                self->_send_token_move(move);
            }
        },
        this);
    _win_dialog = dm->show_dialog(WIN_ASK_TITLE, WIN_ASK_TEXT,
                                  {DialogManager::_button(WIN_ASK_NO, QStringLiteral("gray")),
                                   DialogManager::_button(WIN_ASK_YES, QStringLiteral("blue"))},
                                  {QVariant(), on_confirm});
}

void LudoGameController::_send_token_move(const QJsonObject &move)
{
    if (_service)
        _service->send_token_move(move);
    _clear_selection();
}

void LudoGameController::_clear_selection()
{
    if (LudoToken *t = _token_node(_selected_token.color, _selected_token.index))
        t->set_highlighted(false);
    _selected_token = TokenRef();
    _selected_moves.clear();
    if (_board)
        _board->clear_highlights();
}

// --- powers ---------------------------------------------------------------------------

bool LudoGameController::thief_can_steal(const QList<int> &attacker_inventory, const QJsonValue &victim_record,
                                         int slot)
{
    if (!victim_record.isObject())
        return false;
    const QJsonObject victim = victim_record.toObject();
    if (has_won(victim))
        return false;
    const QJsonValue inv = victim.value(QLatin1String("PowerInventory"));
    if (!inv.isArray() || slot < 0 || slot >= inv.toArray().size())
        return false;
    const QJsonValue entry = inv.toArray().at(slot);
    const int target = entry.isObject() ? read_int(entry.toObject().value(QLatin1String("PowerType")), 0) : 0;
    if (target == int(LudoPowerType::None))
        return false;
    QList<int> kept = attacker_inventory;
    kept.removeOne(int(LudoPowerType::Thief));
    return !kept.contains(target);
}

QList<LudoGameController::TokenRef> LudoGameController::_own_on_track_token_list(int color) const
{
    QList<TokenRef> out;
    const QList<QJsonObject> toks = tokens(_state_for(color));
    for (int i = 0; i < toks.size(); ++i) {
        if (!toks.at(i).isEmpty() && is_on_main_track(track_index(toks.at(i))))
            out.append({color, i});
    }
    return out;
}

QList<LudoGameController::TokenRef> LudoGameController::_opponent_on_track_token_list(int color) const
{
    QList<TokenRef> out;
    for (int c : ALL_COLORS) {
        if (c != color)
            out += _own_on_track_token_list(c);
    }
    return out;
}

QList<LudoGameController::TokenRef> LudoGameController::_swap_target_list(int color) const
{
    return _opponent_on_track_token_list(color);
}

QList<int> LudoGameController::_seated_opponent_colors() const
{
    QList<int> out;
    const int me = _my_color();
    for (int c : ALL_COLORS) {
        if (c != me && _is_seated(c))
            out.append(c);
    }
    return out;
}

QList<int> LudoGameController::_thief_target_colors() const
{
    QList<int> out;
    const QJsonObject bs = _board_state(_state);
    const QList<int> mine = _inventory_for_color(bs, _my_color());
    for (int c : _seated_opponent_colors()) {
        const QJsonValue rec = bs.value(player_key(c));
        for (int s = 0; s < SLOT_COUNT; ++s) {
            if (thief_can_steal(mine, rec, s)) {
                out.append(c);
                break;
            }
        }
    }
    return out;
}

bool LudoGameController::_any_opponent_holds_powers() const
{
    const QJsonObject bs = _board_state(_state);
    for (int c : _seated_opponent_colors()) {
        if (!has_won(player(bs, c)) && !_inventory_for_color(bs, c).isEmpty())
            return true;
    }
    return false;
}

bool LudoGameController::_power_usable_now(int power, int color) const
{
    if (power == int(LudoPowerType::None) || LudoPowerCatalog::is_passive(power))
        return false;
    switch (LudoPowerCatalog::target_kind_of(power)) {
    case Kind::SelfInstant:
        return needs_roll(_board_state(_state), true);
    case Kind::OwnToken:
        return !_own_on_track_token_list(color).isEmpty();
    case Kind::OwnThenOpponentToken:
        return !_own_on_track_token_list(color).isEmpty() && !_swap_target_list(color).isEmpty();
    case Kind::OpponentToken:
        return !_opponent_on_track_token_list(color).isEmpty();
    case Kind::OpponentPowerSlot:
        return !_thief_target_colors().isEmpty();
    case Kind::OpponentPanel:
        return !_seated_opponent_colors().isEmpty();
    default:
        return false;
    }
}

bool LudoGameController::_local_has_usable_power(int color) const
{
    for (int p : _inventory_for_color(_board_state(_state), color)) {
        if (_power_usable_now(p, color))
            return true;
    }
    return false;
}

QJsonObject LudoGameController::_activation(int power) const
{
    QJsonObject a;
    a.insert(QStringLiteral("ActivatingColor"), _my_color());
    a.insert(QStringLiteral("PowerType"), power);
    return a;
}

void LudoGameController::_on_panel_power_slot_clicked(int color, int slot)
{
    if (!_has_state)
        return;
    const int me = _my_color();
    Log::info(QStringLiteral("[Power] SlotClicked panel=%1 slot=%2 pending=%3 myColor=%4")
                  .arg(color)
                  .arg(slot)
                  .arg(_pending_power)
                  .arg(me));
    if (_pending_power != None && color != me) {
        _handle_pending_power_target_panel_slot(color, slot);
        return;
    }
    if (color != me || !_is_my_turn())
        return;
    const QList<int> inv = _inventory_for_color(_board_state(_state), me);
    if (slot < 0 || slot >= inv.size() || inv.at(slot) == int(LudoPowerType::None))
        return;
    _begin_power_activation_from_panel(slot, inv.at(slot), me);
}

void LudoGameController::_on_dock_slot_clicked(int slot)
{
    Log::info(QStringLiteral("[Power] SOURCE=Dock"));
    _on_panel_power_slot_clicked(_my_color(), slot);
}

void LudoGameController::_on_prompt_power_slot_clicked(int slot)
{
    _on_panel_power_slot_clicked(_my_color(), slot);
    if (_pending_power != None && _match)
        QMetaObject::invokeMethod(_match.data(), "dismiss_dice_prompt", Qt::DirectConnection);
}

void LudoGameController::_on_hint_cancel_pressed()
{
    _clear_power_activation();
}

void LudoGameController::_begin_power_activation_from_panel(int slot, int power, int color)
{
    const int me = _my_color();
    if (!_has_state || !_has_board() || me == None || !_is_my_turn())
        return;
    const QList<int> inv = _inventory_for_color(_board_state(_state), me);
    if (slot < 0 || slot >= inv.size())
        return;
    Log::info(QStringLiteral("[Power] BeginActivation slot=%1 power=%2 myColor=%3").arg(slot).arg(power).arg(me));
    if (!_pending_power_source.isEmpty() && _pending_power_source.value(QStringLiteral("color")).toInt() == color
        && _pending_power_source.value(QStringLiteral("slot_index")).toInt() == slot) {
        _clear_power_activation();
        return;
    }
    _clear_selection();
    _clear_power_activation();
    if (_board) {
        for (LudoToken *t : _board->all_tokens())
            t->set_selectable(false);
    }
    if (power == int(LudoPowerType::Shield)) {
        _show_passive_shield_hint();
        return;
    }
    _pending_power_source = {{QStringLiteral("color"), color}, {QStringLiteral("slot_index"), slot}};
    _pending_power = power;
    QQuickItem *bar = _match ? _match->power_hint_bar() : nullptr;
    if (bar) {
        SceneHooks::call(bar, "show_power", {power, LudoPowerCatalog::icon_for(power)});
        bar->setVisible(true);
    }
    _begin_targeting(slot, power);
    // While the power is still pending the dock marks its slot too.
    if (_pending_power != None) {
        if (QQuickItem *dock = _match ? _match->local_power_dock() : nullptr)
            SceneHooks::call(dock, "set_slot_selected", {slot, true});
    }
}

void LudoGameController::_begin_targeting(int slot, int power)
{
    const int me = _my_color();
    const QJsonObject bs = _board_state(_state);
    QQuickItem *bar = _match ? _match->power_hint_bar() : nullptr;
    switch (LudoPowerCatalog::target_kind_of(power)) {
    case Kind::SelfInstant:
        if (!needs_roll(bs, true)) {
            _refuse_activation(QStringLiteral("این پاور فقط پیش از تاس انداختن قابل استفاده است"));
        } else {
            if (QQuickItem *button = _match ? _match->dice_button() : nullptr)
                LudoPowerVfx::play_double_dice_bump(button);
            _send_activation(_activation(power));
        }
        return;
    case Kind::OwnToken: {
        const QList<TokenRef> own = _own_on_track_token_list(me);
        if (own.isEmpty())
            _refuse_activation(QStringLiteral("توکنی روی مسیر نداری"));
        else
            _arm_token_targets(slot, own);
        return;
    }
    case Kind::OpponentToken: {
        const QList<TokenRef> theirs = _opponent_on_track_token_list(me);
        if (theirs.isEmpty())
            _refuse_activation(QStringLiteral("توکن حریفی روی مسیر نیست"));
        else
            _arm_token_targets(slot, theirs);
        return;
    }
    case Kind::OwnThenOpponentToken: {
        const QList<TokenRef> own = _own_on_track_token_list(me);
        if (own.isEmpty())
            _refuse_activation(QStringLiteral("توکنی روی مسیر نداری"));
        else if (_swap_target_list(me).isEmpty())
            _refuse_activation(_opponent_on_track_token_list(me).isEmpty()
                                   ? QStringLiteral("توکن حریفی روی مسیر نیست")
                                   : QStringLiteral("توکن\u200Cهای حریف روی خانه\u200Cی امن\u200Cاند"));
        else
            _arm_token_targets(slot, own);
        return;
    }
    case Kind::OpponentPowerSlot:
        if (_thief_target_colors().isEmpty()) {
            _refuse_activation(_any_opponent_holds_powers() ? LudoPowerCatalog::ThiefNothingNewToast
                                                            : QStringLiteral("حریفی برای دزدی نیست"));
        } else {
            _mark_source_slot(slot, true);
            if (bar)
                SceneHooks::call(bar, "set_secondary_line", {LudoPowerCatalog::ThiefTargetHint});
            const QList<int> mine = _inventory_for_color(bs, me);
            for (int c : _seated_opponent_colors()) {
                QQuickItem *panel = _panel_for(c);
                if (!panel)
                    continue;
                SceneHooks::call(panel, "set_inventory_interactive", {true});
                const QList<int> inv = _inventory_for_color(bs, c);
                for (int s = 0; s < inv.size(); ++s)
                    SceneHooks::call(panel, "set_slot_targetable", {s, thief_can_steal(mine, bs.value(player_key(c)), s)});
            }
            if (_focus)
                _focus->enter_focus({}, _thief_target_colors());
        }
        return;
    case Kind::OpponentPanel:
        if (_seated_opponent_colors().isEmpty()) {
            _refuse_activation(QStringLiteral("حریفی نیست"));
        } else {
            _mark_source_slot(slot, true);
            if (bar)
                SceneHooks::call(bar, "set_secondary_line", {LudoPowerCatalog::FreezeTargetHint});
            for (int c : _seated_opponent_colors()) {
                if (QQuickItem *panel = _panel_for(c))
                    SceneHooks::call(panel, "set_targetable", {true});
            }
            if (_focus)
                _focus->enter_focus({}, _seated_opponent_colors());
        }
        return;
    default:
        _clear_power_activation();
        return;
    }
}

// A power that has nothing to aim at: why, and back to no pending power.
void LudoGameController::_refuse_activation(const QString &why)
{
    _toast(why, MatchToast::INFO);
    _clear_power_activation();
}

// A power aimed at pawns: its slot marked, the pawns lit and the rest of the board dimmed.
void LudoGameController::_arm_token_targets(int slot, const QList<TokenRef> &tokens)
{
    _mark_source_slot(slot, true);
    _highlight_tokens(tokens);
    if (_focus)
        _focus->enter_focus(_token_nodes(tokens), {});
}

void LudoGameController::_show_passive_shield_hint()
{
    if (!_has_board())
        return;
    QQuickItem *bar = _match ? _match->power_hint_bar() : nullptr;
    if (_match && !bar)
        return;
    if (bar) {
        SceneHooks::call(bar, "show_power",
                         {int(LudoPowerType::Shield), LudoPowerCatalog::icon_for(int(LudoPowerType::Shield))});
        bar->setVisible(true);
    }
    const QList<int> inv = _inventory_for_color(_board_state(_state), _my_color());
    const int slot = int(inv.indexOf(int(LudoPowerType::Shield)));
    _mark_source_slot(slot, true);
    if (_shield_hint_timer)
        Clock::cancel(_shield_hint_timer);
    QPointer<LudoGameController> self(this);
    _shield_hint_timer = Clock::call_later(4.0, this, [self] {
        if (!self)
            return;
        self->_shield_hint_timer = 0;
        if (self->_pending_power != None)
            return;
        if (QQuickItem *b = self->_match ? self->_match->power_hint_bar() : nullptr)
            b->setVisible(false);
        if (QQuickItem *panel = self->_panel_for(self->_my_color()))
            SceneHooks::call(panel, "clear_slot_selection");
    });
}

void LudoGameController::_on_target_picked(int color, int index, int my_color)
{
    if (!is_color(color) || !_is_on_main_track_color(color, index))
        return;
    const LudoPowerType p = LudoPowerType(_pending_power);
    if (p == LudoPowerType::Tornado || p == LudoPowerType::SpeedBoost) {
        if (color != my_color)
            return;
        if (p == LudoPowerType::SpeedBoost)
            _pending_speed_boost_token_index = index;
        else if (LudoToken *t = _token_node(color, index))
            LudoPowerVfx::play_tornado_spin(t);
        QJsonObject a = _activation(_pending_power);
        a.insert(QStringLiteral("TargetTokenIndex"), index);
        _send_activation(a);
    } else if (p == LudoPowerType::Swap) {
        if (_pending_swap_own_token_index < 0) {
            if (color != my_color)
                return;
            _pending_swap_own_token_index = index;
            _show_swap_second_pick(color, index);
            return;
        }
        if (color == my_color)
            return;
        QJsonObject a = _activation(_pending_power);
        a.insert(QStringLiteral("TargetTokenIndex"), _pending_swap_own_token_index);
        a.insert(QStringLiteral("TargetPlayerColor"), color);
        a.insert(QStringLiteral("TargetOpponentTokenIndex"), index);
        _send_activation(a);
    } else if (p == LudoPowerType::Reverse) {
        if (color == my_color)
            return;
        QJsonObject a = _activation(_pending_power);
        a.insert(QStringLiteral("TargetPlayerColor"), color);
        a.insert(QStringLiteral("TargetOpponentTokenIndex"), index);
        _send_activation(a);
    }
}

void LudoGameController::_show_swap_second_pick(int color, int token_index)
{
    if (QQuickItem *bar = _match ? _match->power_hint_bar() : nullptr)
        SceneHooks::call(bar, "set_secondary_line", {LudoPowerCatalog::SwapPhase2Hint});
    if (_board) {
        for (LudoToken *t : _board->all_tokens())
            t->set_highlighted(false);
    }
    LudoToken *own = _token_node(color, token_index);
    if (own)
        own->set_highlighted(true);
    _highlight_tokens(_swap_target_list(color));
    if (_focus) {
        QList<LudoToken *> bright = _token_nodes(_opponent_on_track_token_list(color));
        if (own)
            bright.append(own);
        _focus->enter_focus(bright, {});
    }
}

void LudoGameController::_on_opponent_panel_clicked(int color)
{
    if (_pending_power == None || color == _my_color() || !is_color(color))
        return;
    if (_pending_power == int(LudoPowerType::Freeze)) {
        Log::info(QStringLiteral("[Power] Freeze target=%1").arg(color));
        QJsonObject a = _activation(_pending_power);
        a.insert(QStringLiteral("TargetPlayerColor"), color);
        _send_activation(a);
    }
}

void LudoGameController::_handle_pending_power_target_panel_slot(int color, int slot)
{
    if (_pending_power != int(LudoPowerType::Thief))
        return;
    const QJsonObject bs = _board_state(_state);
    const QList<int> victim_inv = _inventory_for_color(bs, color);
    if (slot < 0 || slot >= victim_inv.size())
        return;
    if (!thief_can_steal(_inventory_for_color(bs, _my_color()), bs.value(player_key(color)), slot)) {
        _toast(has_won(player(bs, color)) ? LudoPowerCatalog::ThiefVictimFinishedToast
                                          : LudoPowerCatalog::ThiefAlreadyOwnedToast,
               MatchToast::INFO);
        return;
    }
    Log::info(QStringLiteral("[Power] Thief target=%1 slot=%2 power=%3").arg(color).arg(slot).arg(victim_inv.at(slot)));
    QJsonObject a = _activation(_pending_power);
    a.insert(QStringLiteral("TargetPlayerColor"), color);
    a.insert(QStringLiteral("TargetPowerType"), victim_inv.at(slot));
    a.insert(QStringLiteral("TargetVictimSlotIndex"), slot);
    _send_activation(a);
}

void LudoGameController::_send_activation(const QJsonObject &activation)
{
    const auto v = [&](const char *k) {
        const QJsonValue x = activation.value(QLatin1String(k));
        return x.isUndefined() ? QStringLiteral("-") : QString::number(x.toInt());
    };
    Log::info(QStringLiteral("[Power] SendActivation type=%1 activating=%2 target=%3 targetToken=%4")
                  .arg(v("PowerType"), v("ActivatingColor"), v("TargetPlayerColor"), v("TargetTokenIndex")));
    if (_service)
        _service->send_power_activation(activation);
    _clear_power_activation();
}

void LudoGameController::_clear_power_activation()
{
    if (_focus)
        _focus->exit_focus();
    QQuickItem *bar = _match ? _match->power_hint_bar() : nullptr;
    if (_pending_power == None && _pending_power_source.isEmpty()) {
        if (bar)
            bar->setVisible(false);
        return;
    }
    _pending_power = None;
    _pending_swap_own_token_index = -1;
    _pending_power_source.clear();
    if (_board) {
        _board->clear_highlights();
        for (LudoToken *t : _board->all_tokens())
            t->set_highlighted(false);
    }
    for (int color : ALL_COLORS) {
        if (QQuickItem *panel = _panel_for(color)) {
            SceneHooks::call(panel, "clear_slot_selection");
            SceneHooks::call(panel, "clear_slot_targetable");
            SceneHooks::call(panel, "set_targetable", {false});
            if (color != _my_color())
                SceneHooks::call(panel, "set_inventory_interactive", {false});
        }
    }
    if (QQuickItem *dock = _match ? _match->local_power_dock() : nullptr)
        SceneHooks::call(dock, "clear_all_selected");
    if (bar)
        bar->setVisible(false);
    _update_dice_prompt();
}

void LudoGameController::_handle_power_event(const QJsonObject &ev)
{
    const int me = _my_color();
    const int attacker = event_attacker(ev);
    const int victim = event_victim(ev);
    const int power = event_power(ev);
    const bool i_attack = me != None && attacker == me;
    const bool i_am_victim = me != None && victim == me && attacker != me;
    const LudoPowerType p = LudoPowerType(power);
    const int outcome = event_outcome(ev);
    if (_match && ((outcome == Applied && is_color(attacker)) || outcome == BlockedByShield)) {
        const int shown = outcome == BlockedByShield ? int(LudoPowerType::Shield) : power;
        _match->play_power_cast_flourish(LudoPowerCatalog::name_of(shown), LudoPowerCatalog::icon_for(shown),
                                         LudoPowerCatalog::accent_for(shown));
    }
    switch (outcome) {
    case Applied:
        switch (p) {
        case LudoPowerType::Thief:
            if (i_am_victim)
                _toast(QStringLiteral("یکی از پاورهای شما دزدیده شد"), MatchToast::WARNING);
            if (i_attack) {
                _toast(QStringLiteral("پاور حریف دزدیده شد"), MatchToast::SUCCESS);
                _play_thief_fly_from_event(ev);
            }
            break;
        case LudoPowerType::Freeze:
            if (attacker == None) {
                if (me != None && victim == me)
                    _toast(QStringLiteral("نوبت شما رد شد!"), MatchToast::WARNING);
                if (PowersFx *fx = _powers_fx())
                    fx->freeze_consume(victim);
            } else {
                if (i_am_victim)
                    _toast(QStringLiteral("نوبت شما یخ زد!"), MatchToast::WARNING);
                if (i_attack)
                    _toast(QStringLiteral("حریف یخ زد!"), MatchToast::SUCCESS);
                if (QQuickItem *panel = _panel_for(victim)) {
                    if (PowersFx *fx = _powers_fx())
                        fx->freeze_apply(victim, panel, _token_items(victim), _panel_for(attacker));
                    else
                        LudoPowerVfx::play_freeze_vfx(panel);
                }
            }
            break;
        case LudoPowerType::Reverse:
            if (i_attack)
                _toast(QStringLiteral("حریف ۶ خانه عقب رفت"), MatchToast::SUCCESS);
            if (i_am_victim)
                _toast(QStringLiteral("توکن شما ۶ خانه عقب رفت"), MatchToast::WARNING);
            if (QQuickItem *panel = _panel_for(victim))
                LudoPowerVfx::play_reverse_vfx(panel);
            break;
        case LudoPowerType::Swap:
            if (i_attack)
                _toast(QStringLiteral("جای توکن\u200Cها عوض شد"), MatchToast::SUCCESS);
            if (i_am_victim)
                _toast(QStringLiteral("حریف توکن شما را جابه\u200Cجا کرد"), MatchToast::WARNING);
            if (_panel_for(attacker) && _panel_for(victim))
                LudoPowerVfx::play_swap_vfx(_panel_for(attacker), _panel_for(victim));
            break;
        case LudoPowerType::Tornado:
            if (i_attack)
                _toast(QStringLiteral("توکن شما منتقل شد"), MatchToast::SUCCESS);
            break;
        case LudoPowerType::SpeedBoost:
            if (i_attack)
                _toast(QStringLiteral("توکن شما جلو رفت"), MatchToast::SUCCESS);
            if (QQuickItem *panel = _panel_for(attacker))
                LudoPowerVfx::play_speed_boost_vfx(panel);
            break;
        case LudoPowerType::DoubleDice:
            if (is_color(attacker) && attacker != me)
                _toast(QStringLiteral("حریف تاس دوبل فعال کرد"), MatchToast::INFO);
            break;
        default:
            break;
        }
        break;
    case BlockedByShield:
        if (i_attack)
            _toast(QStringLiteral("سپر حریف حمله را خنثی کرد"), MatchToast::WARNING);
        if (i_am_victim)
            _toast(QStringLiteral("سپر شما حمله را خنثی کرد"), MatchToast::SUCCESS);
        if (QQuickItem *panel = _panel_for(victim)) {
            const QString kind = p == LudoPowerType::Freeze    ? QStringLiteral("freeze")
                                 : p == LudoPowerType::Reverse ? QStringLiteral("reverse")
                                 : p == LudoPowerType::Swap    ? QStringLiteral("swap")
                                 : p == LudoPowerType::Thief   ? QStringLiteral("thief")
                                                               : QString();
            if (PowersFx *fx = _powers_fx())
                fx->shield_block(victim, panel, kind, _panel_for(attacker));
            else if (i_am_victim)
                LudoPowerVfx::play_shield_pulse(panel);
        }
        break;
    case NothingToSteal:
        if (i_attack)
            _toast(QStringLiteral("صندوقچه\u200Cی حریف خالی بود"), MatchToast::INFO);
        break;
    case InventoryFull:
        if (i_attack)
            _toast(QStringLiteral("صندوقچه\u200Cی شما پر بود"), MatchToast::WARNING);
        break;
    case NoValidTarget:
        if (i_attack)
            _toast(QStringLiteral("مقصدی یافت نشد"), MatchToast::INFO);
        break;
    case AlreadyOwned:
        if (i_attack)
            _toast(QStringLiteral("این پاور را از قبل دارید"), MatchToast::WARNING);
        break;
    default:
        break;
    }
}
