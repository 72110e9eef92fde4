/*
 * Declares the button that StylishButton and TabItem build on: it holds the content and colours a
 * face shows, a style slot per look and the press state. QML binds to properties grouped under a
 * few shared signals, so one change makes a whole group be read again. The subclasses set styles
 * and text through the public setters and leave press handling to this class.
 */
#pragma once

#include "shared/ui/box_style.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QPointer>
#include <QUrl>

// A button: press, release and toggle handling, the box style of its current look, and
// the text, icon and colours its face shows (ButtonFace.qml draws them).
//
// Signals: button_down() when a press starts, button_up() when it ends, pressed() when a
// press is released over the button, toggled(on) in toggle mode.
class UiButton : public UiControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY look_changed)
    Q_PROPERTY(QUrl icon READ icon WRITE set_icon NOTIFY look_changed)
    Q_PROPERTY(int h_alignment READ h_alignment WRITE set_h_alignment NOTIFY look_changed)
    Q_PROPERTY(QColor font_color READ font_color WRITE set_font_color NOTIFY look_changed)
    Q_PROPERTY(QColor outline_color READ outline_color WRITE set_outline_color NOTIFY look_changed)
    Q_PROPERTY(int font_size READ font_size WRITE set_font_size NOTIFY look_changed)
    Q_PROPERTY(QString tooltip_text READ tooltip_text WRITE set_tooltip_text NOTIFY look_changed)
    Q_PROPERTY(BoxStyle *normal_style READ normal_style WRITE set_normal_style NOTIFY styles_changed)
    Q_PROPERTY(BoxStyle *hover_style READ hover_style WRITE set_hover_style NOTIFY styles_changed)
    Q_PROPERTY(BoxStyle *pressed_style READ pressed_style WRITE set_pressed_style NOTIFY styles_changed)
    Q_PROPERTY(BoxStyle *hover_pressed_style READ hover_pressed_style WRITE set_hover_pressed_style NOTIFY styles_changed)
    Q_PROPERTY(BoxStyle *disabled_style READ disabled_style WRITE set_disabled_style NOTIFY styles_changed)
    Q_PROPERTY(BoxStyle *focus_style READ focus_style WRITE set_focus_style NOTIFY styles_changed)
    Q_PROPERTY(BoxStyle *current_style READ current_style NOTIFY current_style_changed)
    Q_PROPERTY(bool disabled READ disabled WRITE set_disabled NOTIFY state_changed)
    Q_PROPERTY(bool toggle_mode READ toggle_mode WRITE set_toggle_mode NOTIFY state_changed)
    Q_PROPERTY(bool button_pressed READ button_pressed WRITE set_button_pressed NOTIFY state_changed)
    Q_PROPERTY(bool is_down READ is_down NOTIFY state_changed)
    Q_PROPERTY(bool hovered READ hovered NOTIFY state_changed)
    Q_PROPERTY(double self_modulate READ self_modulate WRITE set_self_modulate NOTIFY self_modulate_changed)
    // False: touches pass through the button to whatever lies below.
    Q_PROPERTY(bool takes_touches READ takes_touches WRITE set_takes_touches NOTIFY state_changed)

public:
    // QML sees h_alignment as a plain int; the setter does not check it against these values.
    enum HAlign { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };
    Q_ENUM(HAlign)

    explicit UiButton(QQuickItem *parent = nullptr);

    QString text() const { return _text; }
    void set_text(const QString &t);
    QUrl icon() const { return _icon; }
    void set_icon(const QUrl &u);
    int h_alignment() const { return _h_alignment; }
    void set_h_alignment(int a);
    QColor font_color() const { return _font_color; }
    void set_font_color(const QColor &c);
    QColor outline_color() const { return _outline_color; }
    void set_outline_color(const QColor &c);
    int font_size() const { return _font_size; }
    void set_font_size(int s);
    QString tooltip_text() const { return _tooltip; }
    void set_tooltip_text(const QString &t);

    // The slots are QPointers, so the style getters return null once a style has been destroyed.
    BoxStyle *normal_style() const { return _normal; }
    void set_normal_style(BoxStyle *s);
    BoxStyle *hover_style() const { return _hover; }
    void set_hover_style(BoxStyle *s);
    BoxStyle *pressed_style() const { return _pressed; }
    void set_pressed_style(BoxStyle *s);
    BoxStyle *hover_pressed_style() const { return _hover_pressed; }
    void set_hover_pressed_style(BoxStyle *s);
    BoxStyle *disabled_style() const { return _disabled_s; }
    void set_disabled_style(BoxStyle *s);
    BoxStyle *focus_style() const { return _focus; }
    void set_focus_style(BoxStyle *s);
    // Works out the style from the present state on each call; null if the chosen slot and the
    // normal one are both empty.
    BoxStyle *current_style() const;

    bool disabled() const { return _disabled; }
    void set_disabled(bool d);
    bool toggle_mode() const { return _toggle_mode; }
    void set_toggle_mode(bool t);
    bool button_pressed() const { return _button_pressed; }
    // Toggle mode: sets the state and emits toggled() when it changes.
    void set_button_pressed(bool p);
    // Also changes the state outside toggle mode, but is_down() ignores it there.
    Q_INVOKABLE void set_pressed_no_signal(bool p);
    // True during a press and, in toggle mode, while switched on, so a toggled button keeps the
    // pressed look after release.
    bool is_down() const { return _held || (_toggle_mode && _button_pressed); }
    bool hovered() const { return _hovered; }
    double self_modulate() const { return _self_modulate; }
    void set_self_modulate(double m);
    bool takes_touches() const { return acceptedMouseButtons() != Qt::NoButton; }
    void set_takes_touches(bool on);

signals:
    // Emitted last, after button_up() and toggled(), so a handler sees the new toggle state.
    void pressed();
    void button_down();
    // Follows a press cancelled by a lost grab too, so it does not mean a click.
    void button_up();
    // set_button_pressed() emits this in toggle mode, whether a click or code changed the state.
    void toggled(bool on);
    // Shared by text, icon, alignment, colours, font size and tooltip.
    void look_changed();
    // A style slot changed, which need not alter the style now shown.
    void styles_changed();
    void current_style_changed();
    void state_changed();
    void self_modulate_changed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;

private:
    void set_style(QPointer<BoxStyle> &slot, BoxStyle *s);
    void set_held(bool held);
    // Must run after a change to state or slots that current_style() reads; otherwise bindings to
    // current_style keep the old one.
    void refresh_style();

    QString _text;
    QUrl _icon;
    int _h_alignment = ALIGN_CENTER;
    QColor _font_color = Qt::white;
    QColor _outline_color = Qt::transparent;
    // The constructor replaces this with Design::SIZE_BUTTON.
    int _font_size = 32;
    QString _tooltip;
    // Weak references: the button does not delete its styles, which lets tabs share one style
    // object.
    QPointer<BoxStyle> _normal, _hover, _pressed, _hover_pressed, _disabled_s, _focus;
    // The style last announced; it is compared with the new choice and not dereferenced.
    BoxStyle *_current = nullptr;
    bool _disabled = false;
    bool _toggle_mode = false;
    bool _button_pressed = false;
    // Set by a press and cleared by release, loss of the grab, disabling or switching touches off.
    bool _held = false;
    bool _inside = false;
    bool _hovered = false;
    double _self_modulate = 1.0;
};
