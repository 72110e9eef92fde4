/*
 * Drives the code dialog from its first countdown to its removal. configure stores the callbacks
 * and restarts the countdown, and _ready adds the frame callback that keeps the resend text
 * current. confirm and resend each await a callback, read its answer through record_of and then
 * show a message or close. They share _busy, so one request runs at a time, while _closing is set
 * once and never taken back, which stops whatever is still waiting.
 */
#include "screens/account/code_entry_dialog_controller.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "screens/account/auth_ui.h"
#include "screens/account/code_entry_dialog_texts.h"
#include "shared/ui/callable.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"

#include <QJSValue>
#include <QJsonObject>
#include <QKeyEvent>
#include <cmath>

const QString CodeEntryDialogController::RESEND_TEXT = CodeEntryDialogTexts::RESEND;
const QColor CodeEntryDialogController::ERROR_COLOR = QColor::fromRgbF(1.0f, 0.58f, 0.58f, 1.0f);
const QColor CodeEntryDialogController::INFO_COLOR = QColor::fromRgbF(0.62f, 0.95f, 0.72f, 1.0f);

CodeEntryDialogController::CodeEntryDialogController(QQuickItem *parent) : ScreenBase(parent)
{
    setFlag(ItemIsFocusScope, true);
    // Keeps resend unavailable even before configure is called; configure then starts the count
    // again with its own value.
    start_countdown(DEFAULT_RESEND_SEC);
}

QVariant CodeEntryDialogController::texts() const
{
    return CodeEntryDialogTexts::all();
}

QString CodeEntryDialogController::clean(const QString &text)
{
    QString out;
    for (const QChar c : AuthUi::normalize_digits(text)) {
        // Anything but a digit is skipped, so a pasted "12-34 567" gives "123456".
        if (c >= u'0' && c <= u'9')
            out.append(c);
        if (out.size() == CODE_LENGTH)
            break;
    }
    return out;
}

void CodeEntryDialogController::set_code(const QString &text)
{
    const QString cleaned = clean(text);
    const bool differs = cleaned != text;
    // The signal is also sent when the code is unchanged but the text was not clean. With "12"
    // stored and "12a" typed, it is what tells the scene's field to drop the letter. Setting "12"
    // back then changes nothing, so the exchange ends.
    if (cleaned != _code || differs) {
        _code = cleaned;
        emit code_changed();
    }
    if (!_message.isEmpty())
        set_message(QString(), ERROR_COLOR);
}

void CodeEntryDialogController::configure(const QVariantList &args)
{
    // The order is title, e-mail, on_verify, on_resend, seconds, on_cancel, and the list may be
    // shorter. Missing or null seconds mean the default, while an explicit 0 allows a resend at
    // once.
    const QVariant seconds = args.value(4);
    configure(args.value(0).toString(), args.value(1).toString(), args.value(2), args.value(3),
              seconds.isValid() && !seconds.isNull() ? seconds.toInt() : DEFAULT_RESEND_SEC, args.value(5));
}

void CodeEntryDialogController::configure(const QString &title, const QString &email, const QVariant &on_verify,
                                          const QVariant &on_resend, int resend_after_sec, const QVariant &on_cancel)
{
    _title = title;
    _email = email;
    _on_verify = Callable::from_variant(on_verify, this);
    _on_resend = Callable::from_variant(on_resend, this);
    _on_cancel = Callable::from_variant(on_cancel, this);
    emit configured();
    start_countdown(resend_after_sec);
}

void CodeEntryDialogController::_ready()
{
    set_message(QString(), ERROR_COLOR);
    // Repainted every frame that runs, and woken for each second the count changes.
    _ticker = FrameTicker::Instance()->add(this, [this](double) { repaint_resend(); });
    repaint_resend(true);
    focus_field();
}

int CodeEntryDialogController::seconds_until_resend() const
{
    const double left = _resend_deadline - Clock::monotonic_sec();
    // Rounded up, so 41.3 seconds left shows 42 and 0 appears only when the wait is over. The tiny
    // subtraction keeps rounding noise just above a whole second from adding one more.
    return left > 0 ? int(std::ceil(left - 1e-9)) : 0;
}

void CodeEntryDialogController::start_countdown(double seconds)
{
    _resend_deadline = Clock::monotonic_sec() + std::max(0.0, seconds);
    repaint_resend(true);
}

void CodeEntryDialogController::repaint_resend(bool force)
{
    if (_closing)
        return;
    const int left = seconds_until_resend();
    if (left > 0) {
        // The next change of the count is worth a frame.
        const double until_change = _resend_deadline - Clock::monotonic_sec() - (left - 1);
        FrameTicker::Instance()->wake_in(std::max(0.0, until_change));
    }
    const bool enabled = left == 0 && !_busy;
    // This runs every frame, so the signal is sent only when the count or the button changes,
    // unless forced.
    if (!force && left == _shown_left && enabled == _resend_enabled)
        return;
    _shown_left = left;
    _resend_enabled = enabled;
    _resend_text = left == 0 ? RESEND_TEXT : CodeEntryDialogTexts::RESEND_IN.arg(RESEND_TEXT, AuthUi::fa_digits(left));
    emit resend_changed();
}

void CodeEntryDialogController::set_message(const QString &text, const QColor &color)
{
    if (_message == text && _message_color == color)
        return;
    _message = text;
    _message_color = color;
    emit message_changed();
}

void CodeEntryDialogController::set_busy(bool on)
{
    if (_busy == on)
        return;
    _busy = on;
    emit state_changed();
    // The resend button depends on _busy as well as on the count.
    repaint_resend(true);
}

void CodeEntryDialogController::focus_field()
{
    if (_field)
        _field->forceActiveFocus();
}

QVariantMap CodeEntryDialogController::record_of(const QVariant &answer)
{
    // An answer from a QML callback arrives wrapped, so it is unwrapped and examined again. Any
    // type not listed here gives an empty map, which the callers read as a failure without a
    // message.
    if (answer.metaType() == QMetaType::fromType<QJSValue>())
        return record_of(answer.value<QJSValue>().toVariant());
    if (answer.metaType() == QMetaType::fromType<QJsonObject>())
        return answer.toJsonObject().toVariantMap();
    if (answer.metaType() == QMetaType::fromType<QVariantMap>())
        return answer.toMap();
    return {};
}

void CodeEntryDialogController::confirm_pressed()
{
    // The task is not awaited: a QCoro task starts at once and carries on by itself.
    confirm();
}

void CodeEntryDialogController::resend_pressed()
{
    resend();
}

void CodeEntryDialogController::cancel_pressed()
{
    cancel();
}

QCoro::Task<> CodeEntryDialogController::confirm()
{
    if (_busy || _closing)
        co_return;
    const QString code = clean(_code);
    if (code.size() != CODE_LENGTH) {
        set_message(CodeEntryDialogTexts::INCOMPLETE.arg(AuthUi::fa_digits(CODE_LENGTH)), ERROR_COLOR);
        focus_field();
        co_return;
    }
    // With no callback to ask, a complete code is accepted as it is.
    if (!_on_verify) {
        close();
        co_return;
    }
    set_busy(true);
    set_message(QString(), ERROR_COLOR);
    // The dialog may be freed during the await, and these pointers turn null instead of dangling.
    QPointer<CodeEntryDialogController> self(this);
    QPointer<Callable> verify(_on_verify);
    // Built before the co_await: g++ 12 cannot keep a braced list inside one.
    QVariantList args{QVariant(code)};
    const QVariant answer = co_await verify->call_async(args);
    // self is tested first, because reading _closing needs a living object. A late answer to a
    // closed dialog is dropped.
    if (!self || _closing || !in_tree())
        co_return;
    set_busy(false);
    const QVariantMap r = record_of(answer);
    if (r.value(QStringLiteral("ok")).toBool() || r.value(QStringLiteral("close")).toBool()) {
        close();
        co_return;
    }
    const QString message = r.value(QStringLiteral("message")).toString();
    set_message(message.isEmpty() ? CodeEntryDialogTexts::WRONG_CODE : message, ERROR_COLOR);
    // With the text selected, the next digit typed replaces the wrong code.
    emit select_code();
    focus_field();
}

QCoro::Task<> CodeEntryDialogController::resend()
{
    if (_busy || _closing || seconds_until_resend() > 0 || !_on_resend)
        co_return;
    set_busy(true);
    QPointer<CodeEntryDialogController> self(this);
    QPointer<Callable> send(_on_resend);
    const QVariant answer = co_await send->call_async(QVariantList());
    if (!self || _closing || !in_tree())
        co_return;
    set_busy(false);
    const QVariantMap r = record_of(answer);
    if (r.value(QStringLiteral("ok")).toBool()) {
        const double after = r.value(QStringLiteral("resend_after")).toDouble();
        // The key is looked up because a missing value also converts to 0: an explicit 0 allows
        // another resend at once, no key means the default wait.
        start_countdown(r.contains(QStringLiteral("resend_after")) ? after : DEFAULT_RESEND_SEC);
        // Has to precede the message, since set_code clears whatever message is showing.
        set_code(QString());
        set_message(CodeEntryDialogTexts::NEW_CODE_SENT, INFO_COLOR);
        focus_field();
        co_return;
    }
    if (r.value(QStringLiteral("close")).toBool()) {
        close();
        co_return;
    }
    const QString message = r.value(QStringLiteral("message")).toString();
    set_message(message.isEmpty() ? CodeEntryDialogTexts::RESEND_FAILED : message, ERROR_COLOR);
    const double retry_after = r.value(QStringLiteral("retry_after")).toDouble();
    // Without a positive retry_after the count stays at 0, so the player can try again
    // immediately.
    if (retry_after > 0)
        start_countdown(retry_after);
}

bool CodeEntryDialogController::handle_back()
{
    cancel();
    return true;
}

void CodeEntryDialogController::cancel()
{
    if (_closing)
        return;
    if (!_cancelled && _on_cancel) {
        // Set before the call, so a callback that leads back into cancel does not run twice.
        _cancelled = true;
        QPointer<Callable> on_cancel(_on_cancel);
        on_cancel->call();
    }
    close();
}

void CodeEntryDialogController::close()
{
    if (_closing)
        return;
    // Set first, so the steps below and any waiting confirm or resend see a closing dialog.
    _closing = true;
    emit state_changed();
    if (_ticker)
        FrameTicker::Instance()->remove(_ticker);
    _ticker = 0;
    if (_field && _field->hasActiveFocus())
        _field->setFocus(false);
    // The item lives on through the fade and leaves the tree only when it ends, so methods can
    // still be called meanwhile and must check _closing.
    Tween::create(this)->track(this, "opacity", 0.0, FADE_SEC)->on_finished([this] { UiTree::remove_item(this); });
}

void CodeEntryDialogController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps Escape from travelling on to the parent items.
        event->accept();
        cancel();
        return;
    }
    ScreenBase::keyPressEvent(event);
}
