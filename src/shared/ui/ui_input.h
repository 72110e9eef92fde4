#pragma once

#include "shared/ui/box_style.h"
#include "shared/ui/ui_control.h"

#include <QUrl>

// A text field with a leading icon, an error line under it and an optional password
// reveal button. It converts and validates nothing: the screens do.
class UIInput : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UIInputBase)
    Q_PROPERTY(QString placeholder READ placeholder WRITE set_placeholder NOTIFY settings_changed)
    Q_PROPERTY(bool secret READ secret WRITE set_secret NOTIFY settings_changed)
    Q_PROPERTY(QUrl leading_icon READ leading_icon WRITE set_leading_icon NOTIFY settings_changed)
    Q_PROPERTY(int keyboard READ keyboard WRITE set_keyboard NOTIFY settings_changed)
    Q_PROPERTY(bool reveal_toggle READ reveal_toggle WRITE set_reveal_toggle NOTIFY settings_changed)
    Q_PROPERTY(bool invalid READ is_invalid WRITE set_invalid NOTIFY invalid_changed)
    // False: the text can be read and selected, not changed.
    Q_PROPERTY(bool editable READ editable WRITE set_editable NOTIFY settings_changed)
    // A left double click selects the whole text.
    Q_PROPERTY(bool select_all_on_double_click READ select_all_on_double_click WRITE set_select_all_on_double_click NOTIFY settings_changed)
    // What the scene shows, from the settings and the state.
    Q_PROPERTY(int echo_mode READ echo_mode NOTIFY look_changed)
    Q_PROPERTY(int input_hints READ input_hints NOTIFY settings_changed)
    Q_PROPERTY(bool reveal_shown READ reveal_shown NOTIFY settings_changed)
    Q_PROPERTY(QUrl reveal_icon READ reveal_icon NOTIFY look_changed)
    Q_PROPERTY(QString reveal_tooltip READ reveal_tooltip NOTIFY look_changed)
    Q_PROPERTY(BoxStyle *field_style READ field_style NOTIFY look_changed)
    Q_PROPERTY(bool error_shown READ error_shown NOTIFY look_changed)
    Q_PROPERTY(QString error_text READ error_text NOTIFY look_changed)

public:
    // The virtual keyboard's kinds.
    enum Keyboard {
        KEYBOARD_DEFAULT = 0,
        KEYBOARD_MULTILINE = 1,
        KEYBOARD_NUMBER = 2,
        KEYBOARD_NUMBER_DECIMAL = 3,
        KEYBOARD_PHONE = 4,
        KEYBOARD_EMAIL_ADDRESS = 5,
        KEYBOARD_PASSWORD = 6,
        KEYBOARD_URL = 7,
    };
    Q_ENUM(Keyboard)

    static inline const QString SHOW_PASSWORD = QStringLiteral("نمایش رمز");
    static inline const QString HIDE_PASSWORD = QStringLiteral("پنهان کردن رمز");

    explicit UIInput(QQuickItem *parent = nullptr);

    QString placeholder() const { return _placeholder; }
    void set_placeholder(const QString &p);
    bool secret() const { return _secret; }
    void set_secret(bool s);
    QUrl leading_icon() const { return _leading_icon; }
    void set_leading_icon(const QUrl &u);
    int keyboard() const { return _keyboard; }
    void set_keyboard(int k);
    bool reveal_toggle() const { return _reveal_toggle; }
    void set_reveal_toggle(bool r);
    bool editable() const { return _editable; }
    void set_editable(bool e);
    bool select_all_on_double_click() const { return _select_all; }
    void set_select_all_on_double_click(bool on);

    // The keyboard the edit asks for: the password keyboard whenever secret.
    int effective_keyboard() const { return _secret ? KEYBOARD_PASSWORD : _keyboard; }
    static int input_hints_for(int keyboard);

    int echo_mode() const;
    int input_hints() const { return input_hints_for(effective_keyboard()); }
    bool reveal_shown() const { return _reveal_toggle && _secret; }
    QUrl reveal_icon() const;
    QString reveal_tooltip() const { return _revealed ? HIDE_PASSWORD : SHOW_PASSWORD; }
    BoxStyle *field_style() const;
    bool error_shown() const { return _error_shown; }
    QString error_text() const { return _error_text; }

    Q_INVOKABLE QQuickItem *edit() const;
    Q_INVOKABLE void focus_edit();
    Q_INVOKABLE QString text() const;
    // Writing by code is not an edit: no signal, and the error stays.
    Q_INVOKABLE void set_text(const QString &t);
    Q_INVOKABLE void set_error(const QString &msg);
    Q_INVOKABLE void set_invalid(bool on);
    Q_INVOKABLE bool is_invalid() const { return _invalid; }
    Q_INVOKABLE void clear_error();
    // The box style name the field shows now.
    Q_INVOKABLE QString field_style_name() const;

signals:
    void text_changed(const QString &text);
    void text_submitted(const QString &text);
    void settings_changed();
    void invalid_changed();
    void look_changed();

protected:
    void _ready() override;

private:
    void on_edited();
    void on_reveal_toggled(bool on);
    void show_error_line(bool shown);

    QString _placeholder;
    bool _secret = false;
    QUrl _leading_icon;
    int _keyboard = KEYBOARD_DEFAULT;
    bool _reveal_toggle = false;
    bool _editable = true;
    bool _select_all = false;
    bool _invalid = false;
    bool _revealed = false;
    bool _error_shown = false;
    QString _error_text;
};
