/*
 * Declares the state the result scene binds to, with the texts, colours and timings the panel
 * works from. A caller sets the hero and then shows a result; the buttons and presses come back in
 * through the invokable methods. Bindings re-read a value when its signal fires: result_changed
 * for what is fixed per result, values_changed for the counting numbers, reveal_changed for the
 * animated state and hero_changed for the hero. Code that writes a field directly must therefore
 * emit the matching signal itself.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QPointer>
#include <QVariant>

class LeagueFrame;
class LeagueTierUp;
class Tween;

// The result panel of every match ("WinLoss" in the overlays): the outcome title drops
// in as a plaque, lands with its effect and flies to the title's place; the rewards count
// up; then the league badge plays the league change. Continue leaves for home.
class WinLossPanel : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WinLossPanelBase)
    Q_PROPERTY(QString title_text READ title_text NOTIFY result_changed)
    Q_PROPERTY(QColor title_color READ title_color NOTIFY result_changed)
    Q_PROPERTY(QString subtitle_text READ subtitle_text NOTIFY result_changed)
    Q_PROPERTY(QString level_up_text READ level_up_text NOTIFY result_changed)
    Q_PROPERTY(bool level_up_shown READ level_up_shown NOTIFY result_changed)
    Q_PROPERTY(bool league_row_shown READ league_row_shown NOTIFY result_changed)
    Q_PROPERTY(QString league_change_text READ league_change_text NOTIFY result_changed)
    Q_PROPERTY(bool badge_shown READ badge_shown NOTIFY result_changed)
    Q_PROPERTY(bool rewards_header_shown READ rewards_header_shown NOTIFY result_changed)
    Q_PROPERTY(bool rewards_shown READ rewards_shown NOTIFY result_changed)
    Q_PROPERTY(QString xp_text READ xp_text NOTIFY values_changed)
    Q_PROPERTY(QString coin_text READ coin_text NOTIFY values_changed)
    Q_PROPERTY(QString gem_text READ gem_text NOTIFY values_changed)
    Q_PROPERTY(QString cup_text READ cup_text NOTIFY result_changed)
    Q_PROPERTY(QColor cup_color READ cup_color NOTIFY result_changed)
    Q_PROPERTY(QString cup_total_text READ cup_total_text NOTIFY result_changed)
    Q_PROPERTY(bool cup_chip_shown READ cup_chip_shown NOTIFY result_changed)
    Q_PROPERTY(QString outcome READ outcome NOTIFY result_changed)
    Q_PROPERTY(bool revealing READ is_revealing NOTIFY reveal_changed)
    Q_PROPERTY(bool buttons_enabled READ buttons_enabled NOTIFY reveal_changed)
    Q_PROPERTY(double bg_alpha MEMBER _bg_alpha NOTIFY reveal_changed)
    Q_PROPERTY(double title_alpha MEMBER _title_alpha NOTIFY reveal_changed)
    Q_PROPERTY(double card_alpha MEMBER _card_alpha NOTIFY reveal_changed)
    Q_PROPERTY(double card_scale MEMBER _card_scale NOTIFY reveal_changed)
    Q_PROPERTY(double hero_alpha MEMBER _hero_alpha NOTIFY reveal_changed)
    Q_PROPERTY(bool plaque_shown READ plaque_shown NOTIFY reveal_changed)
    Q_PROPERTY(double plaque_x MEMBER _plaque_x NOTIFY reveal_changed)
    Q_PROPERTY(double plaque_y MEMBER _plaque_y NOTIFY reveal_changed)
    Q_PROPERTY(double plaque_scale MEMBER _plaque_scale NOTIFY reveal_changed)
    Q_PROPERTY(bool rays_shown READ rays_shown NOTIFY reveal_changed)
    Q_PROPERTY(double rays_strength MEMBER _rays_strength NOTIFY reveal_changed)
    Q_PROPERTY(QColor rays_tint READ rays_tint NOTIFY reveal_changed)
    Q_PROPERTY(bool embers_on READ embers_on NOTIFY reveal_changed)
    Q_PROPERTY(bool hero_is_character READ hero_is_character NOTIFY hero_changed)
    Q_PROPERTY(QString hero_look READ hero_look NOTIFY hero_changed)
    // What the living boards' character hero binds: its seat colour and its mood ("" on
    // show; "won", "lost" or "" once the reveal ends).
    Q_PROPERTY(QString hero_seat READ hero_seat NOTIFY hero_changed)
    Q_PROPERTY(QString hero_mood READ hero_mood NOTIFY hero_changed)

public:
    static inline const QString WIN_TITLE = QStringLiteral("پیروزی!");
    static inline const QString LOOSE_TITLE = QStringLiteral("شکست");
    static inline const QString DRAW_TITLE = QStringLiteral("مساوی");
    // Compared with the incoming subtitle and not shown from here. A draw reason worded
    // differently is displayed as it comes.
    static inline const QString DRAW_REASON = QStringLiteral("بازی مساوی شد");
    static inline const QString DRAW_SUBTITLE = QStringLiteral("این بازی برنده‌ای نداشت");
    // Stands in for a blank subtitle on a win or a loss; a draw has its own line.
    static inline const QString DEFAULT_SUBTITLE = QStringLiteral("میزان تجربه و سکه محاسبه و اکانت شما اپدیت خواهد شد..!");
    // The %1 takes the new level and must stay in the text.
    static inline const QString LEVEL_UP = QStringLiteral("ارتقاء به سطح %1!");
    static inline const QColor WIN_COLOR = QColor::fromRgbF(1.0, 0.8392, 0.549);
    static inline const QColor LOSS_COLOR = QColor::fromRgbF(0.92, 0.42, 0.4);
    static inline const QColor DRAW_COLOR = QColor::fromRgbF(0.5882, 0.9098, 0.9412);
    static inline const QColor CUPS_DOWN_COLOR = QColor::fromRgbF(1.0, 0.55, 0.5);
    static inline const QColor CUPS_SAME_COLOR = QColor::fromRgbF(0.8824, 0.9098, 0.9412);
    // There is no tint for a loss, because land() turns the rays on just for a win or a draw.
    static inline const QColor RAYS_WIN = QColor::fromRgbF(1.0, 0.82, 0.42);
    static inline const QColor RAYS_DRAW = QColor::fromRgbF(0.55, 0.92, 0.95);
    // Times are in seconds. An unskipped reveal lands at 0.7 + 0.5 = 1.2 and ends at 1.2 + 0.8 +
    // 0.45 = 2.45.
    static constexpr double HOLD = 0.7;
    static constexpr double DROP = 0.5;
    // Keep this longer than the 0.18 s settling and the 0.35 s brightening of the rays, which both
    // run within it.
    static constexpr double STAY = 0.8;
    static constexpr double RISE = 0.45;
    // Per reward, not for the whole count-up: three counted rewards take 1.5 s.
    static constexpr double COUNT = 0.5;
    // Used just when no reveal was running as the panel settled, as with reduced motion.
    static constexpr double LEAGUE_BEAT_DELAY = 0.9;

    // A league change as tier and sub-level before and after, in the numbers of parse_label. All
    // zeros means no known league and no move.
    struct LeagueSteps
    {
        int from_t = 0, from_s = 0, to_t = 0, to_s = 0;
        bool moved() const { return from_t != to_t || from_s != to_s; }
    };
    // "Bronze-Medium" -> {1, 2}; anything unknown is tier 0, and tier 0 has sub-level 0.
    static QPair<int, int> parse_label(const QString &label);
    static QString format_number(qint64 v);

    explicit WinLossPanel(QQuickItem *parent = nullptr);

    // Fills the whole panel for one result and starts the reveal; a call during an earlier reveal
    // stops that one. cups_delta is signed and new_cups is the total after the match. The labels
    // matter for the league row just when tier_changed is true.
    Q_INVOKABLE void show_result(bool did_win, const QString &subtitle, int xp_earned, int coins_earned,
                                 int gems_earned, int cups_delta, int new_cups, bool leveled_up, int new_level,
                                 bool tier_changed, const QString &prev_tier_label, const QString &new_tier_label,
                                 bool is_draw = false);
    // For results without cups, level or league: the chip, banner and league row stay hidden, and
    // there is no draw.
    Q_INVOKABLE void show_result_simple(bool did_win, const QString &subtitle, int xp_earned, int coins_earned,
                                        int gems_earned);
    // Turns the banner on by itself, also after the panel is shown; the next show_result resets
    // it.
    Q_INVOKABLE void show_level_up(int new_level);
    // An empty config makes hero_look fall back to the local player's avatar, looked up at each
    // read.
    Q_INVOKABLE void set_hero(const QString &config, const QString &seat, bool characters);
    // Harmless when nothing runs: the final texts are written again and the rest is left alone.
    Q_INVOKABLE void skip_reveal();
    Q_INVOKABLE bool is_revealing() const { return _revealing; }
    Q_INVOKABLE void _on_continue_pressed();
    // A press on the panel (the scene's catcher): skips while anything runs.
    Q_INVOKABLE bool press();

    // Reads the current match's game type for the cup lookup, so the answer depends on the game
    // manager's state as well as on the arguments.
    LeagueSteps league_steps(int cups_delta, int new_cups, const QString &prev, const QString &next) const;
    // Keeps its value after the beat has been handed over, so ask has_pending_steps() whether it
    // is still to be played.
    const LeagueSteps &pending_steps() const { return _pending; }
    bool has_pending_steps() const { return _has_pending; }
    // The last league beat played: "tier_up", "tier_down", "sub_up" or "" (none yet).
    QString last_beat() const { return _last_beat; }
    // Reads false before the first count-up and after the tween is gone, since the pointer is then
    // null.
    bool counting() const;

    QString title_text() const { return _title; }
    QColor title_color() const { return _title_color; }
    QString subtitle_text() const { return _subtitle; }
    QString level_up_text() const { return _level_up_text; }
    bool level_up_shown() const { return _level_up_shown; }
    bool league_row_shown() const { return _league_row; }
    QString league_change_text() const { return _league_change; }
    bool badge_shown() const { return _badge_shown; }
    bool rewards_header_shown() const { return _rewards_header; }
    bool rewards_shown() const { return _rewards; }
    QString xp_text() const { return _xp; }
    QString coin_text() const { return _coin; }
    QString gem_text() const { return _gem; }
    QString cup_text() const { return _cup; }
    QColor cup_color() const { return _cup_color; }
    QString cup_total_text() const { return _cup_total; }
    bool cup_chip_shown() const { return _cup_chip; }
    QString outcome() const { return _outcome; }
    // Follows the reveal alone, so the buttons already work while the numbers are still counting.
    bool buttons_enabled() const { return !_revealing; }
    bool plaque_shown() const { return _plaque_shown; }
    bool rays_shown() const { return _rays_shown; }
    // The win tint is also returned for a loss, where the rays are not shown.
    QColor rays_tint() const { return _outcome == QLatin1String("draw") ? RAYS_DRAW : RAYS_WIN; }
    bool embers_on() const { return _embers; }
    bool hero_is_character() const { return _hero_character; }
    QString hero_look() const;
    QString hero_seat() const { return _hero_seat; }
    QString hero_mood() const { return _hero_mood; }

signals:
    void report_requested();
    void result_changed();
    void values_changed();
    void reveal_changed();
    void hero_changed();

protected:
    void _ready() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Always stops the running reveal first, so two reveals do not write the same fields.
    void start_reveal();
    void stop_reveal();
    // count_up is a request: it takes effect just when a reveal was really running.
    void finish_reveal(bool count_up);
    void start_count_up();
    void league_beat(int serial, LeagueSteps steps, double delay);
    void place_hero();
    LeagueFrame *_badge() const;
    LeagueTierUp *_tier_up() const;
    void land();
    static QString local_avatar_look();
    void changed() { emit reveal_changed(); }

    QString _title, _subtitle, _level_up_text, _league_change, _xp, _coin, _gem, _cup, _cup_total;
    // Written by show_result alone; the end of the count-up and a skip copy them back to the shown
    // texts.
    QString _xp_final, _coin_final, _gem_final;
    QColor _title_color, _cup_color;
    bool _level_up_shown = false, _league_row = false, _badge_shown = false, _rewards_header = false,
         _rewards = false, _cup_chip = false;
    QString _outcome = QStringLiteral("loss");
    QString _hero_config;
    QString _hero_seat = QStringLiteral("blue");
    QString _hero_mood;
    bool _hero_character = false;
    bool _revealing = false;
    // Raised by each start, stop and skip, so a callback made for one reveal cannot act on
    // another.
    int _reveal_serial = 0;
    // Separate from the reveal's serial because a skip must cancel the landing and still let the
    // league beat play. A new result and Continue raise it.
    int _league_serial = 0;
    // These clear themselves when a tween is deleted, so the null checks before kill() hold for
    // finished tweens too.
    QPointer<Tween> _reveal_tween, _count_tween, _rays_tween;
    LeagueSteps _pending;
    bool _has_pending = false;
    // The league of the latest result, which the badge is set to while the tier-up plays.
    int _last_target_tier = 0, _last_target_sub = 0;
    QString _last_beat;
    // The defaults are the settled look, so a panel that has not run a reveal is fully visible.
    double _bg_alpha = 1, _title_alpha = 1, _card_alpha = 1, _card_scale = 1, _hero_alpha = 1;
    double _plaque_x = 0, _plaque_y = 0, _plaque_scale = 1, _rays_strength = 0;
    bool _plaque_shown = false, _rays_shown = false, _embers = false;
    // The count-up's running values.
    double _count_xp = 0, _count_coin = 0, _count_gem = 0;
    // The tween finds these by name, so the names must match the strings in start_count_up. They
    // have no notify signal: the scene binds to the texts, and the setters emit values_changed for
    // those.
    Q_PROPERTY(double count_xp READ count_xp WRITE set_count_xp)
    Q_PROPERTY(double count_coin READ count_coin WRITE set_count_coin)
    Q_PROPERTY(double count_gem READ count_gem WRITE set_count_gem)
    double count_xp() const { return _count_xp; }
    double count_coin() const { return _count_coin; }
    double count_gem() const { return _count_gem; }
    void set_count_xp(double v);
    void set_count_coin(double v);
    void set_count_gem(double v);
};
