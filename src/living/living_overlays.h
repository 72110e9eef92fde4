#pragma once

#include "match/overlays/match_overlays.h"

#include <QList>
#include <QPointer>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// The overlay layer of the living match scenes: the match overlays with their notices shown
// one line at a time (a line stays 2.8 s alone, 1.4 s when others wait, fading in and out
// in 0.15 s; a repeated text restarts its line; at most three wait), the power banner in the
// line's place for a second, and the line's column moved aside while the match's power
// hint bar is shown (the back key then cancels the hint bar's power). Everything else is
// the match overlays'.
class LivingOverlays : public MatchOverlays
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LivingOverlaysBase)
    Q_PROPERTY(double aimShift MEMBER AimShift NOTIFY settings_changed)
    Q_PROPERTY(double aimRoom MEMBER AimRoom NOTIFY settings_changed)

public:
    static inline const QString LINE = QStringLiteral("scenes/match/living/living_toast");
    static constexpr double ALONE_SEC = 2.8;
    static constexpr double QUEUE_SEC = 1.4;
    static constexpr double BANNER_SEC = 1.0;
    static constexpr double FADE_SEC = 0.15;
    static constexpr double OVER_BAR = 32.0;

    explicit LivingOverlays(QQuickItem *parent = nullptr);
    ~LivingOverlays() override;

    // The packaged scenes of the living layer under their scene paths.
    static void register_scenes();

    QQuickItem *toast(const QString &message, int type = 0) override;
    void show_power_banner(const QString &name, const QVariant &icon, const QColor &tint) override;
    // Every notice goes and the banner hides; no later notice or banner shows.
    Q_INVOKABLE void close_messages();
    // Closes every open panel of the layer.
    Q_INVOKABLE void close_panels();
    // A popup a match adds at run time, closed by its own close(); false for anything else.
    static bool close_popup(QQuickItem *popup);
    // Every popup added to `layer` at run time (not part of its scene) that is still shown.
    static void close_added_popups(MatchOverlays *layer);

    // Settings under their given names.
    double AimShift = -87.0;
    double AimRoom = 632.0;

    // What tests read.
    QQuickItem *current_line() const { return _line; }
    bool banner_is_current() const { return _line && _line == _power_banner.data(); }
    QList<QQuickItem *> waiting() const;
    double shown_time() const { return _shown; }
    double out_time() const { return _out; }
    bool closed() const { return _closed; }
    QPointF home() const { return _home; }

signals:
    void settings_changed();

protected:
    void _ready() override;
    QCoro::Task<> _open_pause_menu() override;
    void _on_top_banner_toggled() override;
    QCoro::Task<> _place_column() override;

private:
    void frame(double dt);
    bool line_alive() const;
    void show_next();
    void end_line();
    void place();
    void beside_bar();
    static QString message_of(QQuickItem *line);

    QPointer<QQuickItem> _line;
    QList<QPointer<QQuickItem>> _queue;
    double _shown = 0;
    double _out = -1;
    bool _closed = false;
    QPointF _home;
    quint64 _tick_id = 0;
};
