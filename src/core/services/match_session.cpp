/*
 * Holds the backgammon match state between the service's signals and one attached view. Whole
 * states from a start, an update or a restore go through apply(), which stores, announces and then
 * presents them; a turn change patches the stored state instead. Intents travel the other way,
 * from the view through submit() to the service. dispose() ends all of this for good, while
 * detach() only lets go of the view.
 */
#include "core/services/match_session.h"

#include "core/network/network_client.h"
#include "core/network/wire.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/match_toast.h"

#include <QMetaMethod>

namespace {

int whole_of(const QJsonObject &o, const char *key)
{
    return int(Wire::as_int(o, QLatin1String(key)));
}

} // namespace

MatchSession::MatchSession(BackgammonGameService *service, std::function<QString()> local_player, NetworkClient *net,
                           QObject *parent)
    : QObject(parent), _service(service), _local_player(std::move(local_player)), _net(net)
{
    // The connections are kept so that dispose() can cut them while the service and the client
    // live on.
    if (service) {
        _connections << connect(service, &BackgammonGameService::session_started, this, &MatchSession::on_session_started);
        _connections << connect(service, &BackgammonGameService::state_updated, this, &MatchSession::on_state_updated);
        _connections << connect(service, &GameServiceBase::turn_changed, this, &MatchSession::on_turn_changed);
        _connections << connect(service, &GameServiceBase::state_restored, this, &MatchSession::on_state_restored);
    }
    if (net)
        _connections << connect(net, &NetworkClient::state_changed, this, &MatchSession::on_net_state);
}

MatchSession::~MatchSession()
{
    dispose();
}

void MatchSession::attach(BackgammonView *view)
{
    // A view without an object is refused, because the guarded object pointer is the only sign
    // that the view still exists.
    if (_disposed || !view || !view->view_object())
        return;
    // Detaching first keeps a view that is attached twice from submitting each intent twice.
    detach();
    _view = view;
    _view_object = view->view_object();
    _view_connection = view->on_intent(this, [this](const BackgammonIntent &intent) { submit(intent); });
    // Shows the held state at once, so the new view need not wait for the next update.
    present();
}

void MatchSession::detach()
{
    if (_view_connection)
        disconnect(_view_connection);
    _view_connection = {};
    _view = nullptr;
    _view_object = nullptr;
}

void MatchSession::request_sync()
{
    if (_service)
        _service->request_game_state();
}

// Forgets the state but keeps the view and last_session_start, so the next start can present
// straight away.
void MatchSession::reset()
{
    _state = QJsonObject();
    _has_state = false;
    emit match_ended();
}

// Stricter than holding a state: the state must also name its game, or no move is sent.
bool MatchSession::is_active() const
{
    return _has_state && !Wire::as_str(_state.value("Game").toObject(), QStringLiteral("GameId")).isEmpty();
}

QString MatchSession::local_player_id() const
{
    return _local_player ? _local_player() : QString();
}

void MatchSession::dispose()
{
    if (_disposed)
        return;
    detach();
    for (const auto &c : _connections)
        disconnect(c);
    _connections.clear();
    _state = QJsonObject();
    _has_state = false;
    _disposed = true;
}

void MatchSession::present()
{
    // _view is a plain pointer and may outlive its target. _view_object turns null when the object
    // is destroyed, so it is the one to test before the call.
    if (!_view_object || !_has_state)
        return;
    _view->present(BackgammonSnapshot(_state, local_player_id()));
}

void MatchSession::apply(const QJsonObject &state)
{
    // Stored before the signal, so a listener that calls current() already sees the new state. A
    // listener that calls reset() also stops the presentation below.
    _state = state;
    _has_state = true;
    emit state_changed(_state);
    present();
}

void MatchSession::on_session_started(const QJsonObject &msg)
{
    // Starts of other games are ignored and leave the last backgammon start in place.
    if (msg.value("GameType").toString() != u"Backgammon")
        return;
    last_session_start = msg;
    emit session_started(msg);
    const QJsonValue initial = msg.value("InitialGameState");
    if (initial.isObject()) {
        // Set before apply(), so listeners of state_changed can read where the state came from. A
        // start without an initial state leaves the held one as it is.
        last_apply = QStringLiteral("start");
        apply(initial.toObject());
    }
}

void MatchSession::on_state_updated(const QJsonObject &msg)
{
    const QJsonValue state = msg.value("GameState");
    if (!state.isObject())
        return;
    last_apply = QStringLiteral("update");
    apply(state.toObject());
}

void MatchSession::on_state_restored(const QJsonObject &state)
{
    last_apply = QStringLiteral("restore");
    apply(state);
}

void MatchSession::on_turn_changed(const QJsonObject &msg)
{
    if (!_has_state)
        return;
    const QJsonValue board_v = _state.value("BoardState");
    const QJsonValue game_v = _state.value("Game");
    // The old turn must be read before the patches below overwrite it. BoardState has precedence
    // over Game.
    QString previous;
    if (board_v.isObject())
        previous = Wire::as_str(board_v.toObject(), QStringLiteral("CurrentTurn"));
    else if (game_v.isObject())
        previous = Wire::as_str(game_v.toObject(), QStringLiteral("CurrentTurn"));
    const QString next = Wire::as_str(msg, QStringLiteral("CurrentTurn"));
    if (board_v.isObject()) {
        // QJsonObject hands out nested objects as copies, so each one is edited and inserted back.
        QJsonObject board = board_v.toObject();
        board.insert("CurrentTurn", next);
        _state.insert("BoardState", board);
    }
    if (game_v.isObject()) {
        QJsonObject game = game_v.toObject();
        game.insert("CurrentTurn", next);
        _state.insert("Game", game);
    }
    const QJsonValue timing_v = _state.value("Timing");
    if (timing_v.isObject()) {
        QJsonObject timing = timing_v.toObject();
        timing.insert("TurnStartTime", Wire::as_int(msg, QStringLiteral("TurnTimestamp")));
        _state.insert("Timing", timing);
    }
    const QJsonArray unused = msg.value("UnusedDice").toArray();
    const QString me = local_player_id();
    // The notice is for the local player only, when the turn moves away with dice unused. With
    // previous "p1", next "p2" and dice 3 and 5, "p1" is told about both dice and "p2" sees
    // nothing.
    if (!unused.isEmpty() && !me.isEmpty() && previous == me && next != me) {
        QStringList dice;
        for (const QJsonValue &d : unused)
            dice << QString::number(Wire::_to_int(d));
        MatchToast::match_toast(NO_MOVE_NOTICE.arg(dice.join(QStringLiteral("، "))), MatchToast::INFO);
    }
    last_apply = QStringLiteral("turn");
    // A turn change is drawn without state_changed, which announces whole states only.
    present();
}

void MatchSession::submit(const BackgammonIntent &intent)
{
    if (!is_active() || !_service || intent.GameType != u"Backgammon")
        return;
    const QJsonObject &m = intent.Move;
    // A move without a dice sequence is sent with an empty array.
    const QJsonValue seq = m.value("DiceSequence");
    _service->send_move(whole_of(m, "MoveType"), whole_of(m, "FromPosition"), whole_of(m, "ToPosition"),
                        whole_of(m, "DiceValue"), seq.isArray() ? seq.toArray() : QJsonArray());
}

void MatchSession::on_net_state(int, int new_state)
{
    if (new_state == NetworkClient::RECONNECTING || new_state == NetworkClient::DISCONNECTED
        || new_state == NetworkClient::FAILED) {
        // Remembers the drop until the client is authenticated again. The first login, with no
        // drop before it, therefore asks for nothing.
        _dropped = true;
        return;
    }
    if (new_state != NetworkClient::AUTHENTICATED || !_dropped)
        return;
    // Cleared even when no match is active, so an old drop cannot cause a sync in a later match.
    _dropped = false;
    if (is_active())
        request_sync();
}
