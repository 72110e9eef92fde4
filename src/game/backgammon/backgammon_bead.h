#pragma once

#include "game/backgammon/backgammon_records.h"
#include "match/piece_base.h"

// One checker: upright on a point or a bar, seen edge-on (a slice) in a tray. The scene
// shows the image that `shown_image` names and the shadow that `shadow_image` names.
class BackgammonBead : public PieceBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgammonBeadBase)
    Q_PROPERTY(int color READ color_number NOTIFY look_changed)
    Q_PROPERTY(bool tray READ tray NOTIFY look_changed)
    Q_PROPERTY(QString shown_image READ shown_image NOTIFY look_changed)
    Q_PROPERTY(QString shadow_image READ shadow_image NOTIFY look_changed)

public:
    static constexpr double DEFAULT_TWEEN = 0.25;

    explicit BackgammonBead(QQuickItem *parent = nullptr);

    Backgammon::PieceColor color() const { return _color; }
    int color_number() const { return int(_color); }
    bool tray() const { return _tray; }
    QString shown_image() const { return _shown; }
    QString shadow_image() const { return _shadow; }

    void set_color(Backgammon::PieceColor c);
    void set_tray(bool on);
    Q_INVOKABLE void set_color_number(int c) { set_color(Backgammon::color_of(c)); }
    // A move of the base with a cubic ease-out.
    QCoro::Task<> tween_to(QPointF local, double duration = DEFAULT_TWEEN);

signals:
    void look_changed();

protected:
    void componentComplete() override;

private:
    void apply_look();
    Backgammon::PieceColor _color = Backgammon::PieceColor::White;
    bool _tray = false;
    QString _shown;
    QString _shadow;
};
