/*
 * Gives screens their neutral defaults and their shared view state. The hooks do nothing, or
 * return zero or false, until a screen overrides them. The show_* methods all go through
 * set_view(), which is the one place that changes the state and emits view_changed.
 */
#include "screens/screen_base.h"

#include "screens/screen_texts.h"
#include "shared/ui/dialogs/dialog_manager.h"

ScreenBase::ScreenBase(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

double ScreenBase::transition_out(bool)
{
    return 0.0;
}

void ScreenBase::restore_transition() {}

double ScreenBase::transition_in(bool)
{
    return 0.0;
}

bool ScreenBase::transition_keeps_view()
{
    return false;
}

bool ScreenBase::handle_back()
{
    return false;
}

void ScreenBase::apply_motion_preference() {}

void ScreenBase::on_keyboard_fit_changed(bool) {}

void ScreenBase::refresh() {}

void ScreenBase::configure(const QVariant &a0, const QVariant &a1, const QVariant &a2, const QVariant &a3,
                           const QVariant &a4, const QVariant &a5)
{
    // Packs the arguments into the list form, which is virtual, so a dialog's override receives
    // them; the list has six entries even when fewer were given.
    configure(QVariantList{a0, a1, a2, a3, a4, a5});
}

void ScreenBase::configure(const QVariantList &) {}

void ScreenBase::set_view(View view, const QString &title, const QString &body, bool retry)
{
    // An identical state emits nothing. Otherwise all four fields are set before the single
    // signal, so a listener does not see a new view with an old title.
    if (_view == view && _view_title == title && _view_body == body && _view_retry == retry)
        return;
    _view = view;
    _view_title = title;
    _view_body = body;
    _view_retry = retry;
    emit view_changed();
}

void ScreenBase::show_loading()
{
    set_view(Loading, {}, {}, false);
}

void ScreenBase::show_ready()
{
    // Also clears the title, body and retry flag left by an earlier empty or message view.
    set_view(Ready, {}, {}, false);
}

void ScreenBase::show_empty(const QString &title, const QString &body)
{
    set_view(Empty, title, body, false);
}

void ScreenBase::show_message(const QString &title, const QString &body, bool retry)
{
    set_view(Message, title, body, retry);
}

QString ScreenBase::retry_text() const
{
    return ScreenTexts::RETRY;
}

QVariant ScreenBase::screen_texts() const
{
    return ScreenTexts::all();
}

void ScreenBase::toast(const QString &text, int type)
{
    // Without a dialog manager the toast is silently dropped.
    if (DialogManager *dm = DialogManager::Instance())
        dm->toast(text, type);
}
