/*
 * Runs the game selector from its entry to the waiting room or back home. A card's activated
 * signal leads through on_card_activated to the start coroutine, which locks the cards, asks the
 * matchmaking service, plays the exits and changes the scene. A failure can come in through the
 * hook while start is waiting, so the two share _is_matchmaking: on_failed clears it, and start
 * reads it again after the exit. The hook is installed in _ready and restored by leave.
 */
#include "screens/lobby/game_selector_screen.h"

#include "core/backend/game_type_display.h"
#include "core/local_prefs.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "match/overlays/rules_popup.h"
#include "screens/lobby/game_card.h"
#include "screens/lobby/game_selector_texts.h"
#include "screens/lobby/lobby_errors.h"
#include "screens/screen_flow.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QDebug>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

QString start_toast(const QString &game_key)
{
    if (game_key == GameTypeDisplay::LUDO)
        return GameSelectorTexts::START_LUDO;
    if (game_key == GameTypeDisplay::SNAKES_AND_LADDERS)
        return GameSelectorTexts::START_SNAKES;
    return GameSelectorTexts::START_ANY;
}

QString search_toast(const QString &game_key)
{
    if (game_key == GameTypeDisplay::LUDO)
        return GameSelectorTexts::SEARCH_LUDO;
    if (game_key == GameTypeDisplay::SNAKES_AND_LADDERS)
        return GameSelectorTexts::SEARCH_SNAKES;
    return GameSelectorTexts::SEARCH_ANY;
}

} // namespace

GameSelectorScreen::GameSelectorScreen(QQuickItem *parent) : ScreenBase(parent)
{
    setObjectName(QStringLiteral("GameSelectorScreen"));
    setFlag(ItemIsFocusScope);
}

GameSelectorScreen::~GameSelectorScreen()
{
    // leave may already have run from itemChange; _left makes the second call do nothing.
    leave();
}

QVariant GameSelectorScreen::texts() const
{
    return GameSelectorTexts::all();
}

QString GameSelectorScreen::stored_difficulty()
{
    return LocalPrefs::get_string(PREF_SECTION, PREF_DIFFICULTY, DEFAULT_DIFFICULTY);
}

QString GameSelectorScreen::title() const
{
    return practice() ? GameSelectorTexts::TITLE_PRACTICE : GameSelectorTexts::TITLE_ONLINE;
}

// Cards that are missing are left out, so an index in this list is not a card's place on the
// screen.
QList<GameCard *> GameSelectorScreen::cards() const
{
    QList<GameCard *> out;
    for (GameCard *c : {_backgammon.data(), _ludo.data(), _snakes.data()})
        if (c)
            out << c;
    return out;
}

void GameSelectorScreen::_ready()
{
    forceActiveFocus();
    _backgammon = qobject_cast<GameCard *>(required_part(QStringLiteral("BackgammonCard")));
    _ludo = qobject_cast<GameCard *>(required_part(QStringLiteral("LudoCard")));
    _snakes = qobject_cast<GameCard *>(required_part(QStringLiteral("SnakeLadderCard")));
    GameManager *g = gm();
    // Anything but the practice mode, a missing lobby service included, opens the selector online.
    _mode = g && g->Lobby && g->Lobby->current_selector_mode == MODE_PRACTICE ? MODE_PRACTICE : MODE_ONLINE;
    _difficulty = stored_difficulty();
    // The members were written directly, so bindings that read the defaults have to be told.
    emit mode_changed();
    emit difficulty_changed();
    apply_mode();
    for (GameCard *card : cards()) {
        connect(card, &GameCard::activated, this, &GameSelectorScreen::on_card_activated);
        connect(card, &GameCard::rules_requested, this, &GameSelectorScreen::on_rules);
    }
    if (g && g->Matchmaking) {
        QPointer<GameSelectorScreen> self(this);
        // The callback holds a QPointer, so a failure reported after the screen is destroyed does
        // not reach on_failed.
        _failed_hook.install(g->Matchmaking, &MatchmakingNetService::on_matchmaking_failed, [self](const QString &reason) {
            if (self)
                self->on_failed(reason);
        });
    }
    int i = 0;
    // Walks the three places rather than cards(), so a missing card keeps its slot: the entries
    // start at 0, 0.12 and 0.24 s, and the third stays at 0.24 s without the second.
    for (GameCard *card : {_backgammon.data(), _ludo.data(), _snakes.data()}) {
        if (card)
            card->play_entry_animation(i * ENTRY_STAGGER_SEC);
        ++i;
    }
}

void GameSelectorScreen::itemChange(ItemChange change, const ItemChangeData &value)
{
    ScreenBase::itemChange(change, value);
    // The is_ready check matters: leave works only once, so a call before _ready would set _left
    // and the hook installed later would not be restored.
    if (change == ItemSceneChange && !value.window && is_ready())
        leave();
}

void GameSelectorScreen::leave()
{
    if (_left)
        return;
    _left = true;
    _failed_hook.restore();
}

void GameSelectorScreen::apply_mode()
{
    for (GameCard *card : cards())
        card->set_league_context_visible(!practice());
}

// Switching tabs may report both buttons. With online active, a press on practice sends (practice,
// true), which switches; an (online, false) after it no longer matches _mode and is dropped as a
// release.
void GameSelectorScreen::mode_toggled(const QString &mode, bool on)
{
    if (mode != MODE_ONLINE && mode != MODE_PRACTICE)
        return;
    if (_mode == mode) {
        // A press on the pressed tab keeps it pressed: the scene's binding looks again.
        if (!on)
            emit mode_changed();
        return;
    }
    if (!on)
        return;
    _mode = mode;
    emit mode_changed();
    apply_mode();
}

void GameSelectorScreen::difficulty_toggled(const QString &difficulty, bool on)
{
    if (_difficulty == difficulty) {
        if (!on)
            emit difficulty_changed();
        return;
    }
    if (!on)
        return;
    _difficulty = difficulty;
    // Saved at the change itself, so the choice is kept even if no game is started.
    LocalPrefs::set_value(PREF_SECTION, PREF_DIFFICULTY, difficulty);
    emit difficulty_changed();
}

void GameSelectorScreen::set_matchmaking(bool on)
{
    if (_is_matchmaking == on)
        return;
    _is_matchmaking = on;
    emit matchmaking_changed();
}

void GameSelectorScreen::set_cards_interactable(bool on)
{
    for (GameCard *card : cards())
        card->set_interactable(on);
}

void GameSelectorScreen::on_card_activated(const QString &game_key)
{
    if (_is_matchmaking)
        return;
    // Mode and difficulty are taken at the tap, so a later change on the bars does not alter the
    // game being started.
    const bool vs_bot = practice();
    QPointer<GameSelectorScreen> self(this);
    const QString difficulty = _difficulty;
    ScreenFlow::start(this, [self, game_key, difficulty, vs_bot]() -> QCoro::Task<> {
        if (self)
            co_await self->start(game_key, difficulty, vs_bot);
    });
}

// The parameters are taken by value because the coroutine still needs its own copies after it
// suspends on the exit tween.
QCoro::Task<> GameSelectorScreen::start(QString game_key, QString difficulty, bool vs_bot)
{
    // Checked again because the flag is raised only below, not at the tap.
    if (_is_matchmaking)
        co_return;
    QPointer<GameSelectorScreen> self(this);
    // Raised before the service is asked, so a failure reported during the request can clear it
    // without being overwritten afterwards.
    set_matchmaking(true);
    set_cards_interactable(false);
    DialogManager *dialogs = DialogManager::Instance();
    if (dialogs)
        dialogs->toast(vs_bot ? GameSelectorTexts::BOT_PREPARING : start_toast(game_key), DialogManager::INFO);
    GameManager *g = gm();
    if (g && g->Lobby) {
        g->Lobby->set_expected_game_type(game_key);
        g->Lobby->set_expected_lobby_type(QStringLiteral("matchmaking"));
        g->Lobby->set_expected_selector_mode(vs_bot ? MODE_PRACTICE : MODE_ONLINE);
    }
    MatchmakingNetService *mm = g ? g->Matchmaking : nullptr;
    // A missing service answers in the same form as a refusal, so both go through the one failure
    // branch below.
    const auto ask = [&]() -> QJsonObject {
        if (!mm)
            return QJsonObject{{"ok", false}, {"error", "not_connected"}};
        return vs_bot ? mm->start_vs_bot(game_key, difficulty) : mm->start_matchmaking(game_key);
    };
    QJsonObject result = ask();
    // A search left over from before is cancelled and the request made once more. A second refusal
    // is not retried and ends in the alert.
    if (result.value(QLatin1String("error")).toString() == u"Already matchmaking") {
        mm->cancel();
        result = ask();
    }
    if (!in_tree())
        co_return;
    if (!result.value(QLatin1String("ok")).toBool()) {
        set_matchmaking(false);
        // Unlocking also restarts the icon pulse that the lock had stopped.
        set_cards_interactable(true);
        const QString error = result.value(QLatin1String("error")).toString();
        if (dialogs)
            dialogs->show_alert(GameSelectorTexts::ERROR_TITLE,
                                error == u"not_connected" ? GameSelectorTexts::NOT_CONNECTED : GameSelectorTexts::START_FAILED);
        co_return;
    }
    if (!vs_bot && dialogs)
        dialogs->toast(search_toast(game_key), DialogManager::INFO);
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_event(SEARCH_EVENT);
    QPointer<Tween> exit;
    for (GameCard *card : cards()) {
        // activated carries the card's own game_key, so the comparison finds the card that was
        // tapped. If none matches, exit stays null and there is no wait.
        if (card->game_key() == game_key)
            exit = card->play_exit_selected();
        else
            card->play_exit_unselected();
    }
    // Set before the wait, so that on_failed knows during it that the cards must be brought back.
    _exit_played = true;
    if (exit)
        co_await *exit;
    // The screen may have been destroyed during the wait, so self is tested before any member is
    // used.
    if (!self || !in_tree())
        co_return;
    // A search that failed meanwhile leaves the player here, with the alert.
    if (!_is_matchmaking) {
        qInfo().noquote() << QStringLiteral("GameSelector: the search failed during the exit; staying");
        co_return;
    }
    SceneRouter::change_scene(this, routes::WAITING_ROOM);
}

void GameSelectorScreen::on_failed(const QString &reason)
{
    if (in_tree()) {
        if (DialogManager *dialogs = DialogManager::Instance())
            dialogs->show_alert(GameSelectorTexts::ERROR_TITLE, LobbyErrors::matchmaking_text(reason));
        // This is what start reads after its exit animation to decide against opening the waiting
        // room.
        set_matchmaking(false);
        set_cards_interactable(true);
        // The cards had begun their exit: they come back.
        if (_exit_played) {
            // Cleared so that a later failure that comes before any exit does not replay the
            // entry.
            _exit_played = false;
            int i = 0;
            for (GameCard *card : {_backgammon.data(), _ludo.data(), _snakes.data()}) {
                if (card)
                    card->play_entry_animation(i * ENTRY_STAGGER_SEC);
                ++i;
            }
        }
    }
    // The reason is passed on even when this screen is out of the tree and shows nothing itself.
    _failed_hook.call_previous(reason);
}

void GameSelectorScreen::on_rules(const QString &game_key)
{
    RulesPopup::open(this, game_key);
}

// Returns true in both cases, so the key goes no further. A popup that is already closing does not
// count, and the key then leaves the selector.
bool GameSelectorScreen::handle_back()
{
    // The rules popup over the selector takes the key first.
    if (auto *popup = qobject_cast<RulesPopup *>(part(RulesPopup::POPUP_NAME)); popup && !popup->is_closing()) {
        popup->handle_back();
        return true;
    }
    back();
    return true;
}

void GameSelectorScreen::press_close()
{
    back();
}

void GameSelectorScreen::back()
{
    GameManager *g = gm();
    // Cancelled before leaving, so that the search does not go on with the player back home.
    if (_is_matchmaking && g && g->Matchmaking)
        g->Matchmaking->cancel();
    SceneRouter::go(this, routes::HOME);
}
