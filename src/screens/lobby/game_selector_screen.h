#pragma once

#include "screens/hook_chain.h"
#include "screens/screen_base.h"

#include <QPointer>

#include <QCoro/QCoroTask>

class GameCard;
class MatchmakingNetService;

// The game selector (scene "scenes/game_selector/game_selector"): three game cards, the
// online or practice mode, the bot's difficulty in practice. A start asks the matchmaking
// service for a search or a bot game, plays the cards' exit and opens the waiting room by
// a plain scene change; close and back return home through the router.
class GameSelectorScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GameSelectorScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString mode READ mode NOTIFY mode_changed)
    Q_PROPERTY(bool practice READ practice NOTIFY mode_changed)
    Q_PROPERTY(QString title READ title NOTIFY mode_changed)
    Q_PROPERTY(QString difficulty READ difficulty NOTIFY difficulty_changed)
    Q_PROPERTY(bool is_matchmaking READ is_matchmaking NOTIFY matchmaking_changed)

public:
    static inline const QString MODE_ONLINE = QStringLiteral("online");
    static inline const QString MODE_PRACTICE = QStringLiteral("practice");
    static inline const QString PREF_SECTION = QStringLiteral("practice");
    static inline const QString PREF_DIFFICULTY = QStringLiteral("difficulty");
    static inline const QString DEFAULT_DIFFICULTY = QStringLiteral("medium");
    static inline const QString SEARCH_EVENT = QStringLiteral("matchmaking_search");
    static constexpr double ENTRY_STAGGER_SEC = 0.12;

    explicit GameSelectorScreen(QQuickItem *parent = nullptr);
    ~GameSelectorScreen() override;

    // The stored practice difficulty ("medium" when none is stored).
    static QString stored_difficulty();

    bool handle_back() override;

    // A toggle of the mode bar or the difficulty bar changed; only a press counts.
    Q_INVOKABLE void mode_toggled(const QString &mode, bool on);
    Q_INVOKABLE void difficulty_toggled(const QString &difficulty, bool on);
    Q_INVOKABLE void press_close();

    QVariant texts() const;
    QString mode() const { return _mode; }
    bool practice() const { return _mode == MODE_PRACTICE; }
    QString title() const;
    QString difficulty() const { return _difficulty; }
    bool is_matchmaking() const { return _is_matchmaking; }

signals:
    void mode_changed();
    void difficulty_changed();
    void matchmaking_changed();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QList<GameCard *> cards() const;
    void apply_mode();
    void set_matchmaking(bool on);
    void set_cards_interactable(bool on);
    void on_card_activated(const QString &game_key);
    void on_rules(const QString &game_key);
    void on_failed(const QString &reason);
    QCoro::Task<> start(QString game_key, QString difficulty, bool vs_bot);
    void back();
    void leave();

    QString _mode = MODE_ONLINE;
    QString _difficulty = DEFAULT_DIFFICULTY;
    bool _is_matchmaking = false;
    bool _exit_played = false;
    bool _left = false;
    QPointer<GameCard> _backgammon, _ludo, _snakes;
    HookChain<MatchmakingNetService, QString> _failed_hook;
};
