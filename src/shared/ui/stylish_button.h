/*
 * Declares a button whose icon, label and two styles are QML properties sharing one change signal.
 * The two styles stand in for several looks of the base button: the normal one also serves hover
 * and focus, the pressed one also serves hover while pressed.
 */
#pragma once

#include "shared/ui/ui_button.h"

// A button with an optional icon and label; its styles may be replaced per instance.
class StylishButton : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StylishButtonBase)
    Q_PROPERTY(QUrl iconTex READ IconTex WRITE set_IconTex NOTIFY exports_changed)
    Q_PROPERTY(QString labelText READ LabelText WRITE set_LabelText NOTIFY exports_changed)
    Q_PROPERTY(BoxStyle *normalStyle READ NormalStyle WRITE set_NormalStyle NOTIFY exports_changed)
    Q_PROPERTY(BoxStyle *pressedStyle READ PressedStyle WRITE set_PressedStyle NOTIFY exports_changed)

public:
    explicit StylishButton(QQuickItem *parent = nullptr);

    QUrl IconTex() const { return _icon_tex; }
    void set_IconTex(const QUrl &u);
    QString LabelText() const { return _label_text; }
    void set_LabelText(const QString &t);
    BoxStyle *NormalStyle() const { return _normal_style; }
    void set_NormalStyle(BoxStyle *s);
    BoxStyle *PressedStyle() const { return _pressed_style; }
    void set_PressedStyle(BoxStyle *s);

signals:
    void exports_changed();

protected:
    void _ready() override;

private:
    void apply();
    QUrl _icon_tex;
    QString _label_text;
    // QPointer turns null when a style is destroyed, so apply() then skips it.
    QPointer<BoxStyle> _normal_style, _pressed_style;
};
