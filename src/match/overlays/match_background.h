/*
 * Declares the match backdrop's QML item and the values its drawing reads. Signals are grouped by
 * what changes together: arena content, slide, flare, dim and settings, so a moving flare does not
 * touch the image bindings. The settings say what to load, and the private fields hold what was
 * actually loaded. apply_arena() and clear_arena() switch between plate and plain image, and
 * roll() and set_dim() animate on top.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QUrl>

class Tween;

// The arena behind a match board ("MatchBackground"): the plate with its masks and the
// arena shader's values, a flare on dice and powers, a dim, and the plate halves' slide.
class MatchBackground : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MatchBackgroundBase)
    Q_PROPERTY(QString imagePath MEMBER ImagePath NOTIFY settings_changed)
    Q_PROPERTY(QString arenaGame MEMBER ArenaGame NOTIFY settings_changed)
    Q_PROPERTY(QString arenaId MEMBER ArenaId NOTIFY settings_changed)
    Q_PROPERTY(QUrl plate_source READ plate_source NOTIFY arena_changed)
    Q_PROPERTY(QUrl mask_a READ mask_a NOTIFY arena_changed)
    Q_PROPERTY(QUrl mask_b READ mask_b NOTIFY arena_changed)
    Q_PROPERTY(QUrl mask_c READ mask_c NOTIFY arena_changed)
    Q_PROPERTY(QUrl image_source READ image_source NOTIFY arena_changed)
    Q_PROPERTY(bool plate_shown READ plate_shown NOTIFY arena_changed)
    Q_PROPERTY(double mist_amount READ mist_amount NOTIFY arena_changed)
    Q_PROPERTY(double halo_breath READ halo_breath NOTIFY arena_changed)
    Q_PROPERTY(double flare READ flare WRITE set_flare NOTIFY flare_changed)
    Q_PROPERTY(double shift_l READ shift_l NOTIFY slide_changed)
    Q_PROPERTY(double shift_r READ shift_r NOTIFY slide_changed)
    Q_PROPERTY(double split_x READ split_x NOTIFY slide_changed)
    Q_PROPERTY(double dim_alpha READ dim_alpha WRITE set_dim_alpha NOTIFY dim_changed)
    // On (the default): the plate's halves slide by the window's width every frame. Off: a
    // still plate with both halves at 0 (a preview that is not a match's backdrop).
    Q_PROPERTY(bool follow_width READ follow_width WRITE set_follow_width NOTIFY slide_changed)
public:
    // Used when the arena's effect values do not include their own mist or halo.
    static constexpr double DEFAULT_MIST = 0.3;
    static constexpr double DEFAULT_HALO = 0.07;
    // The least time between two small flares; big ones are exempt.
    static constexpr double SMALL_FLARE_GAP_SEC = 10.0;

    explicit MatchBackground(QQuickItem *parent = nullptr);

    // Loads the arena again from the settings. Returns false, with the backdrop unchanged, if no
    // plate paths are found.
    Q_INVOKABLE bool refresh_arena();
    Q_INVOKABLE bool apply_arena(const QString &arena_id, const QString &game = QString());
    Q_INVOKABLE void clear_arena();
    // The resolved arena in use, empty while the plain image is shown.
    Q_INVOKABLE QString get_arena_id() const { return _arena; }
    Q_INVOKABLE void roll(bool big = false);
    // Starts a fade, whereas writing dim_alpha sets the value at once without clamping it.
    Q_INVOKABLE void set_dim(double alpha, double sec = 0.2);

    QUrl plate_source() const { return _plate; }
    QUrl mask_a() const { return _masks[0]; }
    QUrl mask_b() const { return _masks[1]; }
    QUrl mask_c() const { return _masks[2]; }
    QUrl image_source() const { return _image; }
    bool plate_shown() const { return !_arena.isEmpty(); }
    double mist_amount() const { return _mist; }
    double halo_breath() const { return _halo; }
    double flare() const { return _flare; }
    void set_flare(double f);
    // _shift is a pair of offsets rather than a point: x belongs to one half of the plate and y to
    // the other.
    double shift_l() const { return _shift.x(); }
    double shift_r() const { return _shift.y(); }
    double split_x() const { return _split; }
    double dim_alpha() const { return _dim; }
    void set_dim_alpha(double a);
    bool follow_width() const { return _follow_width; }
    void set_follow_width(bool on);

    // Changing these settings emits settings_changed but loads nothing by itself. They are read in
    // _ready(), refresh_arena() and, for an empty game argument, apply_arena().
    QString ImagePath;
    QString ArenaGame;
    QString ArenaId;

signals:
    void settings_changed();
    void arena_changed();
    void flare_changed();
    void slide_changed();
    void dim_changed();

protected:
    void _ready() override;
    void update_slide();

private:
    void show_plain_image();
    // Empty means no plate. In that state update_slide() and roll() return without doing anything.
    QString _arena;
    bool _follow_width = true;
    QUrl _plate;
    QUrl _masks[3];
    QUrl _image;
    // _split stays 0 until the first slide update with an arena applied.
    double _mist = DEFAULT_MIST, _halo = DEFAULT_HALO, _flare = 0, _split = 0, _dim = 0;
    QPointF _shift;
    // Negative, so no real width lies within the half-pixel tolerance and the next update is sure
    // to compute.
    double _last_width = -1;
    // Far enough back for the first small flare to pass: at frame time 0 the gap is already 100 s.
    double _last_small_flare = -100;
    // Kept apart so that a new flare does not stop a running dim, and the reverse.
    QPointer<Tween> _flare_tween, _dim_tween;
};
