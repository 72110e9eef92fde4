/*
 * Declares a button driven by one mode number: a static table gives the look of each mode, and the
 * private methods apply it and run the search motion. The scene reads the spinner and sweep flags
 * through look_changed.
 */
#pragma once

#include "shared/ui/ui_button.h"

class Tween;

// The big play button: play, searching (spinner and pulse), cancel, disabled.
class BPlayButton : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BPlayButtonBase)
    Q_PROPERTY(int mode READ mode WRITE set_mode NOTIFY mode_changed)
    Q_PROPERTY(QString play_text READ play_text WRITE set_play_text NOTIFY texts_changed)
    Q_PROPERTY(QString searching_text READ searching_text WRITE set_searching_text NOTIFY texts_changed)
    Q_PROPERTY(QString cancel_text READ cancel_text WRITE set_cancel_text NOTIFY texts_changed)
    Q_PROPERTY(bool motion_running READ motion_running NOTIFY mode_changed)
    // The parts each mode shows (the scene's look until the first change).
    Q_PROPERTY(bool spinner_shown READ spinner_shown NOTIFY look_changed)
    Q_PROPERTY(bool sweep_shown READ sweep_shown NOTIFY look_changed)

public:
    // look_for switches on these values, and set_mode takes them as a plain int.
    enum Mode { PLAY = 0, SEARCHING = 1, CANCEL = 2, DISABLED = 3 };
    Q_ENUM(Mode)

    static constexpr double SPIN_SECONDS = 1.2;
    static constexpr double PULSE_HALF_SECONDS = 0.6;
    // A factor on the button's own brightness; 1.0 is the resting value that stop_motion restores.
    static constexpr double PULSE_BRIGHTNESS = 1.18;

    // One row of the look table.
    struct Look
    {
        // Both names go through Design::stylebox. This one also serves hover and disabled, and
        // pressed_style also serves hover-pressed.
        QString normal_style;
        QString pressed_style;
        QColor outline;
        int text_which; // 0 play_text, 1 searching_text, 2 cancel_text
        int alignment;  // UiButton::HAlign
        QString icon;   // "" none
        bool sweep;
        bool spinner;
        bool enabled;
    };
    static Look look_for(int mode);

    explicit BPlayButton(QQuickItem *parent = nullptr);

    int mode() const { return _mode; }
    Q_INVOKABLE void set_mode(int v);
    QString play_text() const { return _play_text; }
    void set_play_text(const QString &t);
    QString searching_text() const { return _searching_text; }
    void set_searching_text(const QString &t);
    QString cancel_text() const { return _cancel_text; }
    void set_cancel_text(const QString &t);
    bool motion_running() const;

signals:
    void look_changed();
    void mode_changed();
    void texts_changed();

protected:
    void _ready() override;

public:
    bool spinner_shown() const { return _spinner_shown; }
    bool sweep_shown() const { return _sweep_shown; }

private:
    // Expects a ready button: set_mode checks is_ready() first, and _ready is the other caller.
    void apply_mode();
    void stop_motion();
    // Looks the part up by name on each call; callers check the result for null.
    QQuickItem *spinner() const;

    int _mode = PLAY;
    // These two defaults equal the PLAY row (no spinner, sweep on), so the flags are right before
    // the first apply_mode.
    bool _spinner_shown = false;
    bool _sweep_shown = true;
    QString _play_text = QStringLiteral("بازی کن");
    QString _searching_text = QStringLiteral("جستجو…");
    QString _cancel_text = QStringLiteral("لغو جستجو");
    // Null until SEARCHING first starts its motion, and null for good under reduced motion.
    QPointer<Tween> _spin;
    QPointer<Tween> _pulse;
};
