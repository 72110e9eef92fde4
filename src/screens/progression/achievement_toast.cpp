/*
 * Shows a short-lived notice in one of two variants, earned or claimed, and reports when it is
 * over. A configure call stores texts, amounts and callbacks; _ready() then plays entrance, hold
 * and exit. An earned toast can be tapped, which runs its callback and starts a fade of its own.
 * _dismissed decides which of the two fades ends the toast, and _completed makes the completion
 * callback run once, whether from finish() or from the destructor.
 */
#include "screens/progression/achievement_toast.h"

#include "screens/progression/progression_texts.h"
#include "shared/ui/callable.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"

#include <QMouseEvent>
#include <QQmlEngine>

AchievementToast::AchievementToast(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setAcceptedMouseButtons(Qt::LeftButton);
}

AchievementToast::~AchievementToast()
{
    // A toast freed early still releases whoever waits for it.
    if (!_completed && _on_complete) {
        // The callback is still alive if the toast owns it: QObject deletes children in its base
        // destructor, after this body.
        _completed = true;
        _on_complete->call();
    }
}

void AchievementToast::take_complete(const QVariant &v)
{
    _on_complete = Callable::from_variant(v, this, qmlEngine(this));
    // Only a callback without a parent is adopted, to be freed with the toast; one that has an
    // owner stays with it.
    if (_on_complete && !_on_complete->parent())
        _on_complete->setParent(this);
}

void AchievementToast::configure_earned(const QString &title_fa, const QVariant &on_tapped, const QVariant &on_complete)
{
    _variant = EARNED;
    _title = title_fa.isEmpty() ? progression_texts::TOAST_EARNED_TITLE : title_fa;
    _subtitle = progression_texts::TOAST_EARNED_SUBTITLE;
    _coins = _gems = _xp = 0;
    _on_tapped = Callable::from_variant(on_tapped, this, qmlEngine(this));
    take_complete(on_complete);
    _configured = true;
    // Before the control is ready the values are only stored, and _ready() applies them.
    if (is_ready())
        apply();
}

void AchievementToast::configure_claimed(const QString &title_fa, int coins_awarded, int gems_awarded, int xp_awarded,
                                         const QVariant &on_complete)
{
    _variant = CLAIMED;
    _title = title_fa.isEmpty() ? progression_texts::TOAST_CLAIMED_TITLE : title_fa;
    _subtitle = progression_texts::TOAST_CLAIMED_SUBTITLE;
    _coins = coins_awarded;
    _gems = gems_awarded;
    _xp = xp_awarded;
    _on_tapped = nullptr;
    take_complete(on_complete);
    _configured = true;
    if (is_ready())
        apply();
}

void AchievementToast::apply()
{
    _shown = _configured;
    emit applied();
}

void AchievementToast::_ready()
{
    setOpacity(0.0);
    setScale(0.7);
    setTransformOrigin(Center);
    apply();
    // Chosen once, here. Configuring a different variant later changes the texts but not the
    // running hold time.
    const double hold = _variant == EARNED ? EARNED_HOLD_DURATION : HOLD_DURATION;
    Tween::create(this)
        ->track(this, "opacity", 1.0, ENTRANCE_DURATION, QEasingCurve::OutCubic)
        ->track(this, "scale", 1.05, ENTRANCE_DURATION * 0.7, QEasingCurve::OutBack)
        ->track(this, "scale", 1.0, ENTRANCE_DURATION * 0.3, QEasingCurve::OutCubic, ENTRANCE_DURATION * 0.7)
        ->pause(hold)
        ->track(this, "opacity", 0.0, EXIT_DURATION, QEasingCurve::InCubic)
        ->on_finished([this] {
            // After a tap, the tap's own fade calls finish(); this sequence still runs to its end
            // and must not do so as well.
            if (_dismissed)
                return;
            _dismissed = true;
            finish();
        });
}

void AchievementToast::finish()
{
    if (!_completed) {
        // Set before the call, so that deleting the toast from within the callback does not
        // trigger it again.
        _completed = true;
        if (_on_complete)
            _on_complete->call();
    }
    UiTree::remove_item(this);
}

void AchievementToast::tap()
{
    if (_variant != EARNED || _dismissed)
        return;
    _dismissed = true;
    // Taken out of the member before the call, so it can fire only once; the QPointer reads null
    // if the callback object is already gone.
    QPointer<Callable> tapped = _on_tapped;
    _on_tapped = nullptr;
    if (tapped)
        tapped->call();
    Tween::create(this)->track(this, "opacity", 0.0, EXIT_DURATION, QEasingCurve::InCubic)->on_finished([this] { finish(); });
}

void AchievementToast::mousePressEvent(QMouseEvent *e)
{
    // Every press on the toast is its own; only the earned one acts.
    e->accept();
    if (e->button() == Qt::LeftButton)
        tap();
}
