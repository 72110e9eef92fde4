#pragma once

#include "screens/screen_base.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>

#include "shared/ui/callable.h"

// The e-mail code dialog (scene "scenes/shared/code_entry_dialog", opened by
// DialogManager.show_code_entry): six digits, cleaned as they are typed or pasted, checked
// by the caller's verify callback, and a resend after a countdown. It knows nothing of
// e-mail or the backend, and closes itself.
//
// Callbacks (each may be empty; verify and resend may be asynchronous):
//   on_verify(code) -> {ok, close, message}
//   on_resend()     -> {ok, resend_after, close, message, retry_after}
//   on_cancel()        once when the player cancels, never when a result closes it.
class CodeEntryDialogController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CodeEntryDialogBase)
    Q_PROPERTY(QQuickItem *code_field READ code_field WRITE set_code_field NOTIFY parts_changed)
    Q_PROPERTY(QString title READ title NOTIFY configured)
    Q_PROPERTY(QString email READ email NOTIFY configured)
    // The code as cleaned; the scene's field follows it.
    Q_PROPERTY(QString code READ code WRITE set_code NOTIFY code_changed)
    Q_PROPERTY(QString message READ message NOTIFY message_changed)
    Q_PROPERTY(QColor message_color READ message_color NOTIFY message_changed)
    Q_PROPERTY(bool busy READ busy NOTIFY state_changed)
    Q_PROPERTY(bool closing READ closing NOTIFY state_changed)
    Q_PROPERTY(bool resend_enabled READ resend_enabled NOTIFY resend_changed)
    Q_PROPERTY(QString resend_text READ resend_text NOTIFY resend_changed)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)

public:
    static constexpr int CODE_LENGTH = 6;
    static constexpr int DEFAULT_RESEND_SEC = 60;
    static constexpr double FADE_SEC = 0.15;
    static const QString RESEND_TEXT;
    static const QColor ERROR_COLOR;
    static const QColor INFO_COLOR;

    explicit CodeEntryDialogController(QQuickItem *parent = nullptr);

    using ScreenBase::configure;
    void configure(const QVariantList &args) override;
    void configure(const QString &title, const QString &email, const QVariant &on_verify, const QVariant &on_resend,
                   int resend_after_sec = DEFAULT_RESEND_SEC, const QVariant &on_cancel = {});
    bool handle_back() override;

    // Persian and Arabic-Indic digits to ASCII, then the first six ASCII digits.
    static QString clean(const QString &text);
    // Whole seconds until a resend is allowed, never below 0 (monotonic time).
    int seconds_until_resend() const;

    QQuickItem *code_field() const { return _field; }
    void set_code_field(QQuickItem *f) { if (assign_part(_field, f)) emit parts_changed(); }
    QString title() const { return _title; }
    QString email() const { return _email; }
    QString code() const { return _code; }
    // The field's text as typed: kept cleaned.
    void set_code(const QString &text);
    QString message() const { return _message; }
    QColor message_color() const { return _message_color; }
    bool busy() const { return _busy; }
    bool closing() const { return _closing; }
    bool resend_enabled() const { return _resend_enabled; }
    QString resend_text() const { return _resend_text; }
    QVariant texts() const;

    Q_INVOKABLE void confirm_pressed();
    Q_INVOKABLE void resend_pressed();
    Q_INVOKABLE void cancel_pressed();

    QCoro::Task<> confirm();
    QCoro::Task<> resend();
    void cancel();
    void close();

signals:
    void parts_changed();
    void configured();
    void code_changed();
    void message_changed();
    void state_changed();
    void resend_changed();
    // The scene selects the field's whole text.
    void select_code();

protected:
    void _ready() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static QVariantMap record_of(const QVariant &answer);
    void start_countdown(double seconds);
    void repaint_resend(bool force = false);
    void set_message(const QString &text, const QColor &color);
    void set_busy(bool on);
    void focus_field();

    QPointer<QQuickItem> _field;
    QString _title, _email, _code;
    QString _message;
    QColor _message_color = ERROR_COLOR;
    QPointer<Callable> _on_verify, _on_resend, _on_cancel;
    bool _busy = false;
    bool _closing = false;
    bool _cancelled = false;
    double _resend_deadline = 0.0;
    int _shown_left = -1;
    bool _resend_enabled = true;
    QString _resend_text;
    quint64 _ticker = 0;
};
