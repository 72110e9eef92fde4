/*
 * Keeps the die's state and derives from it what the scene draws. The rolled value, the clickable
 * flag and the frame name decide face, tint and tray, and their setters announce changes through
 * look_changed. A tween pulses the glow while the die is clickable and is killed when that ends.
 */
#include "game/snakes_and_ladders/snl_dice.h"

#include "shared/ui/tween.h"

#include <QMouseEvent>
#include <algorithm>

SnlDice::SnlDice(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    connect(this, &SnlDice::pictures_changed, this, [this] {
        // The pictures can arrive after the frame colour was set, so the tray is looked up again.
        _tray = tray_for(_frame_name);
        emit look_changed();
    });
}

SnlDice::~SnlDice()
{
    if (_glow)
        _glow->kill();
}

void SnlDice::mousePressEvent(QMouseEvent *e)
{
    if (_clickable && e->button() == Qt::LeftButton) {
        e->accept();
        emit clicked();
        return;
    }
    // An ignored press goes on to the item beneath.
    e->ignore();
}

void SnlDice::set_clickable(bool clickable, const QVariant &accent)
{
    // Handled before the early return below, so a new accent takes effect even when the clickable
    // state stays the same.
    if (accent.isValid() && !accent.isNull()) {
        QColor c = accent.value<QColor>();
        if (c.isValid()) {
            c.setAlphaF(1.0);
            const QColor warm = QColor::fromRgbF(1.0, 0.85, 0.45);
            // Moves 45% of the way to the warm tone: pure blue (0, 0, 1) becomes about (0.45,
            // 0.38, 0.75).
            _glow_tint = QColor::fromRgbF(c.redF() + (warm.redF() - c.redF()) * 0.45,
                                          c.greenF() + (warm.greenF() - c.greenF()) * 0.45,
                                          c.blueF() + (warm.blueF() - c.blueF()) * 0.45, 1.0);
            emit look_changed();
        }
    }
    if (clickable == _clickable)
        return;
    if (_glow)
        _glow->kill();
    _glow = nullptr;
    _clickable = clickable;
    if (clickable) {
        // Starts at the value the second leg of the pulse ends on, so there is no jump.
        set_glow_alpha(0.45);
        _glow = Tween::create(this)
                    ->track(this, "glow_alpha", 1.0, 0.55, QEasingCurve::InOutSine)
                    ->then()
                    ->track(this, "glow_alpha", 0.45, 0.55, QEasingCurve::InOutSine)
                    ->set_loops(0);
    }
    emit look_changed();
}

bool SnlDice::glow_running() const { return _glow && _glow->is_running(); }

void SnlDice::set_glow_alpha(double a)
{
    _glow_alpha = a;
    emit glow_changed();
}

void SnlDice::show_face(int face, bool)
{
    // The clamp keeps 0 free to mean "no roll shown".
    _value = std::clamp(face, 1, 6);
    emit look_changed();
}

void SnlDice::show_idle()
{
    _value = 0;
    emit look_changed();
}

int SnlDice::shown_face() const
{
    // A rolled value wins over the prompt face. A face without a picture in the list gives 0,
    // which hides the die.
    const int face = _value > 0 ? _value : (_clickable ? PromptFace : 0);
    return face >= 1 && face <= _faces.size() ? face : 0;
}

QUrl SnlDice::die_source() const
{
    const int f = shown_face();
    return f > 0 ? _faces.at(f - 1).toUrl() : QUrl();
}

QColor SnlDice::die_tint() const { return _value > 0 || _clickable ? QColor(Qt::white) : DimColor; }

void SnlDice::set_frame_color(const QVariant &color)
{
    const QString name = color.metaType().id() == QMetaType::QString ? color.toString() : QString();
    // With an empty tray the same name is looked up again, since its picture may have been missing
    // before.
    if (name == _frame_name && !_tray.isEmpty())
        return;
    _frame_name = name;
    _tray = tray_for(name);
    emit look_changed();
}

QUrl SnlDice::tray_for(const QString &name) const
{
    return name == u"blue"     ? _tray_blue
           : name == u"yellow" ? _tray_yellow
           : name == u"red"    ? _tray_red
           : name == u"green"  ? _tray_green
                               : _tray_none;
}
