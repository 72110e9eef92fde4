/*
 * Holds the effect state of a QML item in two hashes, one of frost records and one of shield
 * records, both keyed by an integer. The public calls take that key and the items to decorate,
 * while the private sequences are QCoro tasks that can suspend part way through. Records are
 * shared pointers, so a hash and a suspended task can hold the same one. Items are kept through
 * QPointer, which turns null when the item is destroyed. Short-lived debris sits in a separate
 * list, and a per-frame function takes the elapsed time.
 */
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QSharedPointer>
#include <QUrl>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class MatchControllerBase;

// The effects layer of the ludo powers, laid over the match: the sustained frost and
// shield states of each seat and the one-off sequences of the power events (attack bolt,
// ice creep and shatter, shield dome, the flying double-dice icon). It decides nothing:
// the server's states say who is frozen or shielded.
class PowersFx : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The item under which the effects that lie below the board draw (the scene's game
    // container); unset, a layer of its own behind the rest.
    Q_PROPERTY(QQuickItem *under READ under_host WRITE set_under_host NOTIFY under_changed)

public:
    // Colours are red, green, blue and alpha in the 0 to 1 range. Being inline, these constants
    // can be defined in the header and still be one object across all the sources that include it.
    static inline const QVector4D ICE{0.7f, 0.9f, 1.0f, 1};
    static inline const QVector4D GOLD{1.0f, 0.8f, 0.45f, 1};
    static inline const QVector4D VIOLET{0.82f, 0.55f, 1.0f, 1};
    static inline const QSizeF CARD{200, 360};
    // In the units of a 200 by 360 card, the frost overhangs every edge: x runs from -12.8 to
    // 212.6 and y from -18.2 to 371.2.
    static inline const QRectF FROST_RECT{-12.8, -18.2, 225.4, 389.4};
    static inline const QSizeF FROST_TEX{437, 766};
    static constexpr double HAZE = 0.24;
    static constexpr double EMBLEM_W = 52.0;
    static constexpr double DOME_ASPECT = 0.9534;
    static inline const QString FX_FOLDER = QStringLiteral("scenes/match/powers/fx/");
    static inline const QString DOUBLE_DICE_ICON = QStringLiteral("assets/ui/b/icons/icon_power_doubledice.png");

    explicit PowersFx(QQuickItem *parent = nullptr);
    ~PowersFx() override;

    static QVector4D attack_color(const QString &kind);

    // Returns null when no host was set, and also once the host has been destroyed, because the
    // stored pointer is guarded.
    QQuickItem *under_host() const { return _under_host; }
    void set_under_host(QQuickItem *host);
    // The match whose arena the effects flare (its _flare_arena hook).
    void set_match(MatchControllerBase *match);

    Q_INVOKABLE void freeze_apply(int key, QQuickItem *card, const QList<QQuickItem *> &tokens, QQuickItem *from_card = nullptr);
    Q_INVOKABLE void freeze_set_held(int key, QQuickItem *card, const QList<QQuickItem *> &tokens, bool on);
    Q_INVOKABLE void freeze_consume(int key);
    Q_INVOKABLE void shield_set_armed(int key, QQuickItem *card, bool on);
    Q_INVOKABLE void shield_block(int key, QQuickItem *card, const QString &attack = QStringLiteral("freeze"),
                                  QQuickItem *from_card = nullptr);
    Q_INVOKABLE void double_dice_begin(QQuickItem *card, QPointF land);

    Q_INVOKABLE bool is_active() const;
    // True for as long as a record sits under the key, even one whose consuming flag is set;
    // is_consuming asks the narrower question.
    Q_INVOKABLE bool is_frozen(int key) const { return _frost.contains(key); }
    Q_INVOKABLE bool is_shield_armed(int key) const;
    bool is_consuming(int key) const;
    bool is_blocking(int key) const;
    bool frame_hooked() const { return _frame_id != 0; }
    QQuickItem *fx_layer() const { return _fx; }
    QQuickItem *under_layer() const { return _under; }
    QQuickItem *emblem_of(int key) const;
    QQuickItem *frost_sprite_of(int key) const;
    int debris_count() const { return int(_debris.size()); }

    // The shared building blocks (local coordinates).
    QRectF card_rect(QQuickItem *card) const;
    // Scale of a card against the 200-unit reference width: 100 wide gives 0.5 and 300 gives 1.5.
    // Height plays no part. The floor of 0.1 keeps a card not yet laid out, with width 0, from
    // giving a zero scale.
    static double k_of(const QRectF &card) { return std::max(card.width() / CARD.width(), 0.1); }
    QPointF launch_point(QQuickItem *card, QPointF toward) const;
    QPointF emblem_position(QQuickItem *card) const;

signals:
    void under_changed();

protected:
    void componentComplete() override;

private:
    // A sequence can outlive the card, tokens and sprites named here, so each guarded pointer
    // needs a null test after every suspension, not just at the start.
    struct FrostRecord
    {
        QPointer<QQuickItem> card;
        QList<QPointer<QQuickItem>> tokens;
        QPointer<QQuickItem> frost, pool, glow, snow, flakes;
        bool consuming = false;
        double jitter = -1; // the crack's jitter amplitude factor while cracking
    };
    struct ShieldRecord
    {
        QPointer<QQuickItem> card;
        bool armed = false;
        bool blocking = false;
        QPointer<QQuickItem> emblem, ring, glow;
        double t = 0;
        double next_glint = 1.2;
        double emblem_scale = 1;
    };
    // Among the numbers only age has a default; spin, life, gravity and alpha are indeterminate
    // unless supplied. Brace initialisation follows member order, so age has to be written out
    // before life.
    struct Debris
    {
        QPointer<QQuickItem> sprite;
        QPointF velocity;
        double spin, age = 0, life, gravity, alpha;
    };
    using Frost = QSharedPointer<FrostRecord>;
    using Shield = QSharedPointer<ShieldRecord>;

    void ensure_layers();
    QUrl tex(const QString &name);
    double tex_width(const QString &name);
    QQuickItem *make(const QString &scene, QQuickItem *layer, const QVariantMap &props);
    QQuickItem *sprite(QQuickItem *layer, const QString &texture, QPointF pos, double scale, QVector4D colour,
                       bool additive = false);
    QQuickItem *particles(QQuickItem *layer, QPointF pos, const QVariantMap &props);
    void burst(QPointF pos, const QString &texture, QVector4D colour, int count, QPointF speed, QPointF size,
               double life = 0.7, QPointF gravity = {}, double direction = -90, double spread = 180,
               QQuickItem *layer = nullptr);
    void flash(QPointF pos, QVector4D colour, double size, double duration = 0.4, QQuickItem *layer = nullptr);
    void twinkle(QPointF pos, QVector4D colour, double size, QString texture = {}, QQuickItem *layer = nullptr);
    void debris(const QString &texture, QPointF pos, QPointF velocity, double spin, double life, double gravity,
                double size, QVector4D colour);
    void flare_arena();
    void sound(const QString &event);
    void free_later(QQuickItem *item, double seconds);
    QPointF pawn_point(QQuickItem *token, QPointF fraction) const;

    Frost make_frost(int key, QQuickItem *card, const QList<QQuickItem *> &tokens, bool held);
    void place_frost(const Frost &f);
    void clear_frost(int key);
    Shield make_shield(int key, QQuickItem *card);
    void emblem_in(const Shield &s);
    // The record is taken by value so that the coroutine frame owns a share of it; a reference
    // could dangle once the caller returns at the first suspension.
    QCoro::Task<> emblem_out(int key, Shield s);
    void drop_shield(int key);

    // The strings and the callback are also copied into the frame. The default callback is empty,
    // and calling an empty std::function throws, so it must be tested before use.
    QCoro::Task<> bolt(QPointF from, QPointF to, QString kind, double near_fraction = -1,
                       std::function<void()> near = {});
    QCoro::Task<> run_freeze(int key, Frost f, QPointer<QQuickItem> from_card);
    QCoro::Task<> crust_token(Frost f, QPointer<QQuickItem> token, double delay);
    QCoro::Task<> run_consume(int key, Frost f);
    QCoro::Task<> run_block(int key, Shield s, QString attack, QPointer<QQuickItem> from_card);
    QCoro::Task<> run_double_dice(QPointer<QQuickItem> card, QPointF land);

    void update_frame_hook();
    void frame(double dt);

    QPointer<QQuickItem> _under_host;
    QPointer<MatchControllerBase> _match;
    QPointer<QQuickItem> _under;
    QPointer<QQuickItem> _fx;
    QHash<QString, QUrl> _textures;
    QHash<QString, double> _tex_widths;
    // Removing an entry does not destroy a record that a running sequence still holds. After a
    // resume, the record in hand may therefore differ from the one now stored under the same key.
    QHash<int, Frost> _frost;
    QHash<int, Shield> _shield;
    QList<Debris> _debris;
    double _glint_timer = 0.7;
    // Zero means that no frame hook is installed, which is what frame_hooked tests.
    quint64 _frame_id = 0;
    QRandomGenerator _rng{QRandomGenerator::securelySeeded()};
    // Maps a draw from 0 up to but not including 1 onto the range: rand(2, 6) with a draw of 0.25
    // gives 3. Equal bounds return that bound. Each call advances the generator, so const methods
    // cannot use it.
    double rand(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
};
