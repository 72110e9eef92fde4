#pragma once

#include "shared/ui/ui_control.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

class Tween;

// One game of the selector (the game card scene, three times in the selector): picture,
// title, Play and Rules, and in online mode the player's standing in that game's league
// with the win reward of the step they are on. It animates in, pulses its icon while
// idle, answers hover and presses, and plays one of two exits once a game is chosen.
class GameCard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GameCardBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString game_key READ game_key WRITE set_game_key NOTIFY settings_changed)
    Q_PROPERTY(QString title_text READ title_text WRITE set_title_text NOTIFY settings_changed)
    Q_PROPERTY(QString subtitle_text READ subtitle_text WRITE set_subtitle_text NOTIFY settings_changed)
    Q_PROPERTY(QUrl icon_texture READ icon_texture WRITE set_icon_texture NOTIFY settings_changed)
    Q_PROPERTY(QUrl card_background READ card_background WRITE set_card_background NOTIFY settings_changed)
    Q_PROPERTY(bool show_league_context READ show_league_context NOTIFY league_changed)
    Q_PROPERTY(bool interactable READ interactable NOTIFY input_changed)
    Q_PROPERTY(bool hovered READ hovered NOTIFY input_changed)
    Q_PROPERTY(bool polls_hover READ polls_hover CONSTANT)
    // What the animations move.
    Q_PROPERTY(double pivot_scale READ pivot_scale WRITE set_pivot_scale NOTIFY motion_changed)
    Q_PROPERTY(double pivot_opacity READ pivot_opacity WRITE set_pivot_opacity NOTIFY motion_changed)
    Q_PROPERTY(double icon_scale READ icon_scale WRITE set_icon_scale NOTIFY motion_changed)
    // The league block.
    Q_PROPERTY(bool league_visible READ league_visible NOTIFY league_changed)
    Q_PROPERTY(QString cups_text READ cups_text NOTIFY league_changed)
    Q_PROPERTY(QUrl medal READ medal NOTIFY league_changed)
    Q_PROPERTY(QString tier_short_text READ tier_short_text NOTIFY league_changed)
    Q_PROPERTY(QString reward_line READ reward_line NOTIFY league_changed)
    Q_PROPERTY(bool reward_visible READ reward_visible NOTIFY league_changed)

public:
    static constexpr double ENTRY_SEC = 0.55;
    static constexpr double PULSE_HALF_SEC = 1.6;
    static constexpr double HOVER_SEC = 0.2;
    static constexpr double PRESS_DOWN_SEC = 0.08;
    static constexpr double PRESS_UP_SEC = 0.12;
    static constexpr double EXIT_SEC = 0.3;

    explicit GameCard(QQuickItem *parent = nullptr);
    ~GameCard() override;

    // "backgammon", "ludo", "snakeLadder" for any of a game's spellings; "" otherwise.
    static QString league_game_id(const QString &game_key);
    // "—", or the tier's name with " · " and the sub-level's name.
    static QString tier_text(int tier, int sub);
    // The step {tier, sub-level record} whose ranges hold the cups; {} when none.
    static QJsonObject league_step(const QJsonObject &config, qint64 cups);

    Q_INVOKABLE void play_entry_animation(double delay);
    // The chosen card's exit; the selector waits for the returned tween.
    Tween *play_exit_selected();
    Q_INVOKABLE void play_exit_unselected();
    Q_INVOKABLE void set_interactable(bool value);
    Q_INVOKABLE void set_league_context_visible(bool value);
    Q_INVOKABLE void apply_league_context();

    // What the scene reports.
    Q_INVOKABLE void press_play();
    Q_INVOKABLE void press_rules();
    Q_INVOKABLE void panel_down();
    Q_INVOKABLE void panel_up();
    Q_INVOKABLE void set_hover(bool inside);

    QVariant texts() const;
    QString game_key() const { return _game_key; }
    void set_game_key(const QString &v);
    QString title_text() const { return _title; }
    void set_title_text(const QString &v);
    QString subtitle_text() const { return _subtitle; }
    void set_subtitle_text(const QString &v);
    QUrl icon_texture() const { return _icon; }
    void set_icon_texture(const QUrl &v);
    QUrl card_background() const { return _background; }
    void set_card_background(const QUrl &v);
    bool show_league_context() const { return _show_league; }
    bool interactable() const { return _interactable; }
    bool hovered() const { return _hovered; }
    bool polls_hover() const { return _poll_hover; }
    double pivot_scale() const { return _scale; }
    void set_pivot_scale(double v);
    double pivot_opacity() const { return _opacity; }
    void set_pivot_opacity(double v);
    double icon_scale() const { return _icon_scale; }
    void set_icon_scale(double v);
    bool league_visible() const { return _league_visible; }
    QString cups_text() const { return _cups_text; }
    QUrl medal() const { return _medal; }
    QString tier_short_text() const { return _tier_short; }
    QString reward_line() const { return _reward; }
    bool reward_visible() const { return !_reward.isEmpty(); }

signals:
    void activated(const QString &game_key);
    void rules_requested(const QString &game_key);
    void settings_changed();
    void league_changed();
    void input_changed();
    void motion_changed();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void start_idle();
    void stop_input_motion();
    void stop_all();
    static void kill(QPointer<Tween> &t);

    QString _game_key;
    QString _title;
    QString _subtitle;
    QUrl _icon;
    QUrl _background;
    bool _show_league = true;
    bool _interactable = true;
    bool _hovered = false;
    bool _poll_hover = true;
    double _scale = 0.85;
    double _opacity = 0.0;
    double _icon_scale = 1.0;
    bool _league_visible = false;
    QString _cups_text;
    QUrl _medal;
    QString _tier_short;
    QString _reward;
    QPointer<Tween> _hover_tween, _press_tween, _idle_tween, _entry_tween, _exit_tween;
};
