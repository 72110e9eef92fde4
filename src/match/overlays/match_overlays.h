#pragma once

#include "match/overlays/chat_dock.h"
#include "match/overlays/dice_throw_modal.h"
#include "match/overlays/emote_picker.h"
#include "match/overlays/in_game_audio_panel.h"
#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/match_menu.h"
#include "match/overlays/reward_popup.h"
#include "match/overlays/wait_panel.h"
#include "match/overlays/win_loss_panel.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QUrl>
#include <QVariant>
#include <QCoro/QCoroTask>
#include <functional>

class Tween;

// What the overlays need of the match controller above them: the board's top row to keep
// clear, and the menu press that captures the screen before the pause menu opens. The
// controller hands itself over with set_host (the match scene's `overlays: overlays`).
class MatchOverlaysHost
{
public:
    virtual ~MatchOverlaysHost() = default;
    // The board's top row in scene coordinates (empty: nothing to keep clear).
    virtual QRectF board_top_row() = 0;
    // Captures the screen, then toggles the pause menu.
    virtual void _on_menu_pressed() = 0;
    // The host as an object (for its lifetime and for the living overlays).
    virtual QObject *host_object() = 0;
    // The match's power hint bar, while a power waits for its target (none by default).
    virtual LudoPowerHintBar *power_hint_bar() { return nullptr; }
};

// The overlay layer of a match scene ("Overlays"): the shared panels (result, reward, chat,
// pause menu, waiting card, audio panel, emote picker, dice prompt) and the short effects
// of a match: the toast column kept clear of the board's top row and the dice prompt, the
// power banner, the screen flash and the emote flight. The back key runs a chain that
// closes the topmost open thing first and opens the pause menu last.
//
// The living boards subclass it: the virtual operations are theirs to replace, the
// protected fields theirs to read.
class MatchOverlays : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MatchOverlaysBase)
    // The screen flash: the scene draws PowerFlash in flash_color.
    Q_PROPERTY(QColor flash_color READ flash_color NOTIFY flash_changed)
    Q_PROPERTY(double flash_alpha READ flash_alpha WRITE set_flash_alpha NOTIFY flash_changed)
    // The power banner.
    Q_PROPERTY(QString banner_text READ banner_text NOTIFY banner_changed)
    Q_PROPERTY(QColor banner_font_color READ banner_font_color NOTIFY banner_changed)
    Q_PROPERTY(QVariant banner_icon READ banner_icon NOTIFY banner_changed)
    Q_PROPERTY(bool banner_has_icon READ banner_has_icon NOTIFY banner_changed)
    Q_PROPERTY(bool banner_shown READ banner_shown NOTIFY banner_changed)
    Q_PROPERTY(double banner_opacity READ banner_opacity WRITE set_banner_opacity NOTIFY banner_changed)
    // The flying emote.
    Q_PROPERTY(QUrl emote_icon READ emote_icon NOTIFY emote_changed)
    Q_PROPERTY(bool emote_shown READ emote_shown NOTIFY emote_changed)
    Q_PROPERTY(bool menu_opening READ menu_opening NOTIFY menu_opening_changed)

public:
    static constexpr int MAX_TOASTS = 3;
    static constexpr double TOP_ROW_GAP = 12.0;
    static constexpr double PROMPT_GAP = 12.0;
    // The most frames the back chain waits for the controller to open the menu.
    static constexpr int MENU_OPEN_FRAMES = 30;

    // A part of the layer's own scene (not a popup added at run time).
    bool is_scene_child(QQuickItem *item) const { return _scene_children.contains(item); }
    // The property that holds a control's home position once it was first moved.
    static constexpr const char *HOME_PROPERTY = "_overlay_home";

    explicit MatchOverlays(QQuickItem *parent = nullptr);

    // The packaged scenes of this module under their scene paths.
    static void register_scenes();

    // The match controller (or none): set by the controller when the scene hands it the overlays.
    void set_host(MatchOverlaysHost *host);
    MatchOverlaysHost *host() const { return _host_object ? _host : nullptr; }

    // The panels of the layer (found once it is ready).
    WinLossPanel *win_loss() const { return WinLoss; }
    RewardPopup *reward() const { return Reward; }
    ChatDock *chat_dock() const { return Chat; }
    MatchMenu *menu() const { return Menu; }
    WaitPanel *wait_panel() const { return Wait; }
    InGameAudioPanel *audio_panel() const { return AudioPanel; }
    EmotePicker *emote_picker() const { return _emote_picker; }
    DiceThrowModal *dice_prompt() const { return _dice_throw; }

    Q_INVOKABLE void handle_back();
    Q_INVOKABLE virtual QQuickItem *toast(const QString &message, int type = 0);
    Q_INVOKABLE QList<QQuickItem *> toasts() const;
    Q_INVOKABLE QRectF board_top_row() const;
    Q_INVOKABLE void set_top_banner(QQuickItem *banner);
    QCoro::Task<> keep_off_board_top_row(QQuickItem *control, bool centre_on_board = false);
    Q_INVOKABLE void cover_toasts(bool on);
    Q_INVOKABLE QObject *_match_controller() const;
    // A callable (QML or Callable) for the throw, PowerRowEntry maps and a callable for a power tap.
    Q_INVOKABLE void show_dice_prompt(const QVariant &on_throw, const QVariant &powers = QVariantList(),
                                      const QVariant &on_power = QVariant());
    void show_dice_prompt(std::function<void()> on_throw, const QList<PowerRowEntry> &powers,
                          std::function<void(int)> on_power);
    Q_INVOKABLE void resolve_dice_throw(const QList<int> &values);
    Q_INVOKABLE QPointF dice_prompt_anchor() const;
    Q_INVOKABLE void dismiss_dice_prompt();
    Q_INVOKABLE void flash_screen(const QColor &tint);
    Q_INVOKABLE virtual void show_power_banner(const QString &name, const QVariant &icon, const QColor &tint);
    Q_INVOKABLE void show_emote_picker(const QString &target_player_id);
    Q_INVOKABLE void play_emote(const QVariant &icon, const QRectF &target);
    Q_INVOKABLE void show_win_loss(bool did_win, const QString &subtitle, int xp = 0, int coins = 0, int gems = 0);
    Q_INVOKABLE void show_win_loss_full(bool did_win, const QString &subtitle, int xp, int coins, int gems,
                                        int cups_delta, int new_cups, bool leveled_up, int new_level,
                                        bool tier_changed, const QString &previous_tier_label,
                                        const QString &new_tier_label, bool is_draw = false);
    Q_INVOKABLE void show_reward(const QVariantMap &reward);
    Q_INVOKABLE void show_wait();
    Q_INVOKABLE void show_wait_with(const QString &title, const QString &body);
    Q_INVOKABLE void hide_wait();
    Q_INVOKABLE void show_audio();
    Q_INVOKABLE void hide_audio();

    // The infinite point: the prompt has no anchor.
    static QPointF no_anchor();
    // Moves `control` down (and, centring, sideways) so it clears `rect` (scene
    // coordinates) by TOP_ROW_GAP; nothing when either has no size or they do not overlap.
    static void drop_below(QQuickItem *control, const QRectF &rect, bool centre);

    QColor flash_color() const;
    double flash_alpha() const { return _flash_alpha; }
    void set_flash_alpha(double a);
    QString banner_text() const { return _banner_text; }
    QColor banner_font_color() const { return _banner_font_color; }
    QVariant banner_icon() const { return QVariant::fromValue(_banner_icon); }
    bool banner_has_icon() const { return !_banner_icon.isNull(); }
    bool banner_shown() const { return _banner_shown; }
    double banner_opacity() const { return _banner_opacity; }
    void set_banner_opacity(double o);
    QUrl emote_icon() const { return _emote_icon; }
    bool emote_shown() const { return _emote_shown; }
    bool menu_opening() const { return _menu_opening; }

signals:
    void emote_chosen(const QString &emote_id, const QString &target_player_id);
    void flash_changed();
    void banner_changed();
    void emote_changed();
    void menu_opening_changed();

protected:
    void _ready() override;
    void keyPressEvent(QKeyEvent *event) override;

    virtual QCoro::Task<> _open_pause_menu();
    virtual void _on_top_banner_toggled();
    virtual QCoro::Task<> _place_column();

    // Clears `control` of the board's top row (and the column of a visible top banner).
    void clear_control(QQuickItem *control, bool centre);
    void restore_home(QQuickItem *control);
    void keep_column_off_prompt();
    bool column_has_toasts() const { return !toasts().isEmpty(); }
    void set_menu_opening(bool on);
    void set_banner_shown(bool on);

    QPointer<WinLossPanel> WinLoss;
    QPointer<RewardPopup> Reward;
    QPointer<ChatDock> Chat;
    QPointer<MatchMenu> Menu;
    QPointer<WaitPanel> Wait;
    QPointer<InGameAudioPanel> AudioPanel;
    QPointer<QQuickItem> _power_flash;
    QPointer<QQuickItem> _power_banner;
    QPointer<QQuickItem> _power_banner_icon;
    QPointer<QQuickItem> _power_banner_name;
    QPointer<EmotePicker> _emote_picker;
    QPointer<QQuickItem> _emote_sprite;
    QPointer<DiceThrowModal> _dice_throw;
    QPointer<QQuickItem> _toasts;
    QPointer<QQuickItem> _top_banner;
    QPointer<Tween> _flash_tween;
    QPointer<Tween> _banner_tween;
    QPointer<Tween> _emote_tween;
    bool _menu_opening = false;

private:
    void on_picker_chosen(const QString &emote_id);
    void on_dock_emote(const QString &emote_id);

    MatchOverlaysHost *_host = nullptr;
    QPointer<QObject> _host_object;
    QSet<QQuickItem *> _scene_children;
    QColor _flash_tint;
    double _flash_alpha = 0.0;
    QString _banner_text;
    QColor _banner_font_color;
    QImage _banner_icon;
    bool _banner_shown = false;
    double _banner_opacity = 0.0;
    QUrl _emote_icon;
    bool _emote_shown = false;
    bool _top_banner_connected = false;
};
