/*
 * Declares the static art lookups and the QML item that draws on them. LeagueFrame keeps a small
 * state of shape, tier, sub-level and shimmer, and exposes sources, rectangles and shimmer values
 * computed from it. Those properties share the applied signal, while the flash value and colour
 * share flash_changed, so flash steps do not re-evaluate the art bindings.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QUrl>

class Tween;

// Where each frame shape's art sits per tier, and its three sub-level gems.
class LeagueArt
{
public:
    static inline const QString ART = QStringLiteral("scenes/match/league/art/");
    // Indexed by a tier clamped to 0 to 3, so it must keep four entries in this order. The words
    // are also part of the art file names.
    static inline const QStringList TIERS = {QStringLiteral("plain"), QStringLiteral("bronze"), QStringLiteral("silver"), QStringLiteral("gold")};
    // Must match the keys of the art table. A shape listed here but absent there would load its
    // own files with the geometry of "home".
    static inline const QStringList SHAPES = {QStringLiteral("home"), QStringLiteral("home2x"), QStringLiteral("lb"),
                                              QStringLiteral("lb2x"), QStringLiteral("card")};
    // The frame texture's rectangle (offset and size) for a shape and tier; "home" for an unknown shape.
    static QRectF frame_rect(const QString &shape, int tier);
    // The index is clamped to 0 to 2, so an index of 5 gives the third gem's centre.
    static QPointF gem_centre(const QString &shape, int i);
    static double gem_side(const QString &shape);
    static QString frame_path(const QString &shape, int tier);
    static QString mask_path(const QString &shape, int tier);
    // Empty for tier 0 and below.
    static QString gem_path(const QString &shape, int tier);
};

// An ornamental frame around an avatar: tier art with zero to three gems, and the
// sub-level-up, tier-up and tier-down flourishes.
class LeagueFrame : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LeagueFrameBase)
    Q_PROPERTY(QString shape READ shape WRITE set_shape NOTIFY applied)
    Q_PROPERTY(int tier READ tier WRITE set_tier NOTIFY applied)
    Q_PROPERTY(int sub READ sub WRITE set_sub NOTIFY applied)
    Q_PROPERTY(bool shimmer MEMBER _shimmer NOTIFY applied)
    Q_PROPERTY(QUrl frame_source READ frame_source NOTIFY applied)
    Q_PROPERTY(QUrl mask_source READ mask_source NOTIFY applied)
    Q_PROPERTY(QRectF frame_rect READ frame_rect NOTIFY applied)
    Q_PROPERTY(QUrl gem_source READ gem_source NOTIFY applied)
    Q_PROPERTY(int gems_shown READ gems_shown NOTIFY applied)
    Q_PROPERTY(double shimmer_amp READ shimmer_amp NOTIFY applied)
    Q_PROPERTY(double period READ period NOTIFY applied)
    Q_PROPERTY(QColor tint READ tint NOTIFY applied)
    Q_PROPERTY(double flash READ flash WRITE set_flash NOTIFY flash_changed)
    Q_PROPERTY(QColor flash_color READ flash_color NOTIFY flash_changed)
public:
    // Read directly with _tier, which set_tier() keeps within 0 to 3. Tiers 0 and 1 have no
    // shimmer.
    static constexpr double SHIMMER[4] = {0, 0, 0.18, 0.45};
    static constexpr double PERIOD[4] = {9, 9, 6.5, 4.2};
    static QColor TINT(int tier);

    explicit LeagueFrame(QQuickItem *parent = nullptr);

    Q_INVOKABLE void set_league(int t, int s);
    Q_INVOKABLE virtual void _apply();
    Q_INVOKABLE void play_sub_up(int new_sub);
    Q_INVOKABLE void play_tier_up(int new_tier, int new_sub);
    Q_INVOKABLE void play_tier_down(int new_tier, int new_sub);
    Q_INVOKABLE QRectF gem_rect(int i) const;

    QString shape() const { return _shape; }
    void set_shape(const QString &s);
    int tier() const { return _tier; }
    void set_tier(int t);
    int sub() const { return _sub; }
    void set_sub(int s);
    QUrl frame_source() const;
    QUrl mask_source() const;
    QRectF frame_rect() const { return LeagueArt::frame_rect(_shape, _tier); }
    QUrl gem_source() const;
    // Tier 0 hides the gems but keeps the sub-level: after set_league(0, 2) this is 0, and a later
    // set_tier(1) makes it 2.
    int gems_shown() const { return _tier > 0 ? _sub : 0; }
    double shimmer_amp() const { return _shimmer ? SHIMMER[_tier] : 0.0; }
    double period() const { return PERIOD[_tier]; }
    QColor tint() const { return TINT(_tier); }
    double flash() const { return _flash; }
    void set_flash(double f);
    QColor flash_color() const { return _flash_color; }

signals:
    // Emitted at the end of each of the three flourishes, so a caller can wait on it whichever one
    // was played.
    void flourish_done();
    void applied();
    void flash_changed();

protected:
    void _ready() override;

private:
    QString _shape = QStringLiteral("home");
    // Written through set_tier() alone; the array lookups above depend on its clamping.
    int _tier = 0;
    int _sub = 0;
    bool _shimmer = true;
    double _flash = 0;
    // play_tier_down() replaces this for its dark flash and then restores the same literal value,
    // so the two must be changed together.
    QColor _flash_color = QColor::fromRgbF(1.0, 0.97, 0.9);
};
