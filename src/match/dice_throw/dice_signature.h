#pragma once

#include "match/dice_throw/dice_themes.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Tween;

// Process-wide caches of what the dice draw with, loaded once and shared: the faces atlas
// of a theme key (none for a key without a row or a missing file) and the motif image of
// a signature effect (none when the image is missing).
namespace dice_assets {

const QImage *faces_atlas(const QString &theme_key);
QUrl faces_url(const QString &theme_key);
QString motif_path(const QString &motif);
const QImage *motif(const QString &motif);
QUrl motif_url(const QString &motif);
QUrl halo_url();
QUrl glow_url();

} // namespace dice_assets

// One signature-effect group of the scene ("Sig" child i, for die i): the motif trail, the
// impact burst and the rest motes (particle emitters), the halo and the glow.
class DiceSigView : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DiceSigView)
    QML_UNCREATABLE("made by the player")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(double alpha READ alpha NOTIFY changed)
    Q_PROPERTY(QUrl motif READ motif NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(double k READ k NOTIFY changed)
    Q_PROPERTY(QPointF trail_pos READ trail_pos NOTIFY changed)
    Q_PROPERTY(bool trail_emitting READ trail_emitting NOTIFY changed)
    Q_PROPERTY(bool halo_shown READ halo_shown NOTIFY changed)
    Q_PROPERTY(QPointF rest_pos READ rest_pos NOTIFY changed)
    Q_PROPERTY(double halo_scale READ halo_scale WRITE set_halo_scale NOTIFY changed)
    Q_PROPERTY(double halo_alpha READ halo_alpha WRITE set_halo_alpha NOTIFY changed)
    Q_PROPERTY(double glow_scale READ glow_scale WRITE set_glow_scale NOTIFY changed)
    Q_PROPERTY(double glow_alpha READ glow_alpha WRITE set_glow_alpha NOTIFY changed)

public:
    static constexpr double SIG_SETTLE_SEC = 0.8;
    static constexpr double GLOW_SEC = 0.6;
    // The halo and glow are drawn squashed to this height ratio.
    static constexpr double SQUASH = 0.78;

    using QObject::QObject;

    bool shown() const { return _shown; }
    double alpha() const { return _alpha; }
    QUrl motif() const { return _motif; }
    QColor color() const { return _color; }
    QColor accent() const { return _accent; }
    double k() const { return _k; }
    QPointF trail_pos() const { return _trail_pos; }
    bool trail_emitting() const { return _trail_emitting; }
    bool halo_shown() const { return _halo_shown; }
    QPointF rest_pos() const { return _rest_pos; }
    double halo_scale() const { return _halo_scale; }
    void set_halo_scale(double v) { _halo_scale = v; emit changed(); }
    double halo_alpha() const { return _halo_alpha; }
    void set_halo_alpha(double v) { _halo_alpha = v; emit changed(); }
    double glow_scale() const { return _glow_scale; }
    void set_glow_scale(double v) { _glow_scale = v; emit changed(); }
    double glow_alpha() const { return _glow_alpha; }
    void set_glow_alpha(double v) { _glow_alpha = v; emit changed(); }
    std::optional<QPointF> table() const { return _table; }
    bool settling() const;

    // Everything off: the settle tween killed, hidden, no emission.
    void stop();
    // Shown for a throw with the theme's signature.
    void begin(const DiceSignature &sig, const QUrl &motif, double k);
    // Die i drawn in flight at a table and screen position.
    void follow(const QPointF &table, const QPointF &screen, double player_alpha, bool emitting);
    void play_burst(const QPointF &at, double strength);
    // At rest: halo and glow where the die lies, then the motes.
    void settle(double die_px);

signals:
    void changed();
    void burst(const QPointF &at, int amount);
    void motes(const QPointF &at);
    // The scene stops every emitter of the group.
    void stopped();

private:
    bool _shown = false;
    double _alpha = 1;
    QUrl _motif;
    QColor _color, _accent;
    double _k = 1;
    QPointF _trail_pos;
    bool _trail_emitting = false;
    bool _halo_shown = false;
    QPointF _rest_pos;
    double _halo_scale = 0, _halo_alpha = 0, _glow_scale = 0, _glow_alpha = 0;
    std::optional<QPointF> _table;
    QPointer<Tween> _settle;
};
