/*
 * Declares the promotion overlay's QML item, its text helpers and its animation state. Content
 * such as texts, arena and ray colour is fixed at the start of a play and announced with changed;
 * the scales, alphas and strengths move with the tweens and are announced with animated. Keeping
 * the two signals apart means that animation steps do not re-evaluate the text and image bindings.
 * A caller starts with play() and waits for finished, which follows a skip as well.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

class LeagueFrame;

class Tween;

// The full-panel celebration of a promotion to a higher tier: the hero in the new frame,
// the league change, and the arena the new tier opens.
class LeagueTierUp : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LeagueTierUpBase)
    Q_PROPERTY(bool playing READ is_playing NOTIFY changed)
    Q_PROPERTY(QString title_text READ title_text CONSTANT)
    Q_PROPERTY(QString change READ change NOTIFY changed)
    Q_PROPERTY(bool arena_shown READ arena_shown NOTIFY changed)
    Q_PROPERTY(QUrl thumb_source READ thumb_source NOTIFY changed)
    Q_PROPERTY(QString arena_text READ arena_text NOTIFY changed)
    Q_PROPERTY(QColor ray_color READ ray_color NOTIFY changed)
    Q_PROPERTY(double ray_strength MEMBER _ray_strength NOTIFY animated)
    Q_PROPERTY(double shine_t MEMBER _shine_t NOTIFY animated)
    Q_PROPERTY(double title_scale MEMBER _title_scale NOTIFY animated)
    Q_PROPERTY(double hero_scale MEMBER _hero_scale NOTIFY animated)
    Q_PROPERTY(double change_alpha MEMBER _change_alpha NOTIFY animated)
    Q_PROPERTY(double arena_alpha MEMBER _arena_alpha NOTIFY animated)
    Q_PROPERTY(double arena_scale MEMBER _arena_scale NOTIFY animated)
public:
    // Indexed by a tier clamped to 0 to 3, so the four names must stay in tier order.
    static inline const QStringList TIER_FA = {QStringLiteral("تمرین"), QStringLiteral("برنز"), QStringLiteral("نقره"), QStringLiteral("طلا")};
    static inline const QString TITLE = QStringLiteral("ارتقای لیگ!");
    // The placeholder takes the arena's display name.
    static inline const QString ARENA_LINE = QStringLiteral("میدان تازه باز شد: %1");
    static QColor RAY_COL(int tier);

    explicit LeagueTierUp(QQuickItem *parent = nullptr);

    static QString league_text(int tier, int sub);
    static QString change_text(int from_t, int from_s, int to_t, int to_s);
    static QString fa_digits(const QString &text);
    // The arena record ({"key", "display_name", ...}) the promotion unlocks, or {}.
    static QJsonObject arena_unlocked(int from_t, int to_t);

    // from_t and from_s are what the frame shows first; to_t and to_s are what it ends on. With no
    // arena between the two tiers, the arena part is left out.
    Q_INVOKABLE void play(int from_t, int from_s, int to_t, int to_s, const QString &avatar_config = QString());
    Q_INVOKABLE void skip();
    // Unlike skip(), this hides the overlay at once.
    Q_INVOKABLE void stop();
    Q_INVOKABLE bool is_playing() const { return _playing; }

    QString title_text() const { return TITLE; }
    QString change() const { return _change; }
    // Depends on the arena key, not the thumbnail, so it can be true while thumb_source is empty.
    bool arena_shown() const { return !_arena.isEmpty(); }
    QUrl thumb_source() const { return _thumb; }
    QString arena_text() const { return _arena_text; }
    QColor ray_color() const { return _ray_color; }

signals:
    void finished();
    void changed();
    void animated();

protected:
    void _ready() override;
    void mousePressEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    void kill_tween();
    void set_input(bool on);
    void end();
    LeagueFrame *_frame() const;
    void run_after_flourish_start();

    // Turns null by itself if the tween object is deleted, so kill_tween() does not reach a dead
    // object.
    QPointer<Tween> _tween;
    // True from play() until end(), including the fade after a skip.
    bool _playing = false;
    // Kept beyond play() because the flourish stage and skip() need the target league later.
    int _to_t = 0;
    int _to_s = 0;
    QString _change;
    QString _arena;
    QString _arena_text;
    QUrl _thumb;
    QColor _ray_color;
    // The tweens write these by property name, which emits animated when a value changes; direct
    // writes in the class must emit it themselves.
    double _ray_strength = 0;
    // A value of -1 means the sweep has not started.
    double _shine_t = -1;
    double _title_scale = 1;
    double _hero_scale = 1;
    double _change_alpha = 1;
    double _arena_alpha = 1;
    double _arena_scale = 1;
};
