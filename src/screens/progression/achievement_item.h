/*
 * Holds the state of one list row and exposes it to QML in two directions. Four writable
 * properties take the definition, stat value, current level and pending level, while the read-only
 * getters answer from the stored members, chiefly _def, _view and _pending. Change notices are
 * split three ways on the output side: visuals_changed for the row, reward_changed for the reward
 * shown and motion_changed for the animated numbers, so a step of an animation does not
 * re-evaluate the text and badge bindings. The tweens are held through guarded pointers, as they
 * can end and be deleted apart from the row.
 */
#pragma once

#include "screens/progression/achievement_def.h"
#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A forward declaration is enough here, since the class is used only as a pointer return type;
// code that calls the service needs its full header.
class AchievementNetService;
#include "shared/ui/tween.h"

// One row of the achievements list (delegate of AchievementListModel): the level in view
// with its badge, bar and rotating rewards, and the claim of a pending level, which it
// sends itself and whose answer it hears from the achievement service.
class AchievementItem : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AchievementItemBase)
    // From the model.
    Q_PROPERTY(QVariant definition READ definition WRITE set_definition NOTIFY inputs_changed)
    Q_PROPERTY(double stat_value READ stat_value WRITE set_stat_value NOTIFY inputs_changed)
    Q_PROPERTY(int current_level READ current_level WRITE set_current_level NOTIFY inputs_changed)
    Q_PROPERTY(int pending_level READ pending_level WRITE set_pending_level NOTIFY inputs_changed)
    // What the scene shows.
    Q_PROPERTY(QString achievement_id READ achievement_id NOTIFY visuals_changed)
    Q_PROPERTY(QString title READ title NOTIFY visuals_changed)
    Q_PROPERTY(QString description READ description NOTIFY visuals_changed)
    Q_PROPERTY(int badge_level READ badge_level NOTIFY visuals_changed)
    Q_PROPERTY(QUrl badge_frame READ badge_frame NOTIFY visuals_changed)
    Q_PROPERTY(double bar_max READ bar_max NOTIFY visuals_changed)
    Q_PROPERTY(double bar_value READ bar_value NOTIFY visuals_changed)
    Q_PROPERTY(QString progress_text READ progress_text NOTIFY visuals_changed)
    Q_PROPERTY(QString fill_style READ fill_style NOTIFY visuals_changed)
    Q_PROPERTY(QUrl reward_icon READ reward_icon NOTIFY reward_changed)
    Q_PROPERTY(QString reward_amount READ reward_amount NOTIFY reward_changed)
    Q_PROPERTY(int reward_count READ reward_count NOTIFY visuals_changed)
    Q_PROPERTY(bool claim_visible READ claim_visible NOTIFY visuals_changed)
    Q_PROPERTY(bool claim_in_flight READ claim_in_flight NOTIFY visuals_changed)
    Q_PROPERTY(double reward_opacity MEMBER _reward_opacity NOTIFY motion_changed)
    Q_PROPERTY(double claim_scale MEMBER _claim_scale NOTIFY motion_changed)
    Q_PROPERTY(double badge_scale MEMBER _badge_scale NOTIFY motion_changed)
    Q_PROPERTY(double row_opacity MEMBER _row_opacity NOTIFY motion_changed)

public:
    static constexpr double ROTATION_SEC = 2.0;
    static constexpr double ROTATION_FADE_SEC = 0.3;
    // As the service's refresh watchdog: an answer that never comes frees the button.
    static constexpr double CLAIM_DEADLINE_SEC = 10.0;
    static constexpr double TAP_SLOP_PX = 12.0;

    explicit AchievementItem(QQuickItem *parent = nullptr);

    void setup(const _AchDef &def, qint64 current_stat_value, int current_level, bool has_pending_claim,
               int pending_level = 0);
    void update_claim_state(bool has_pending_claim, int pending_level = 0);
    void on_claim_response_received(bool success);
    // The claim button's press.
    Q_INVOKABLE void claim();

    // AchievementListModel supplies this as a variant map made from the row's JSON, not as an
    // _AchDef, which is why the parsed form is kept separately in _def.
    QVariant definition() const { return _definition; }
    void set_definition(const QVariant &v);
    // QML numbers are doubles, so the 64-bit stat crosses as one. Whole numbers stay exact up to
    // 2^53, and larger ones may be rounded.
    double stat_value() const { return double(_stat); }
    void set_stat_value(double v);
    int current_level() const { return _current; }
    void set_current_level(int v);
    int pending_level() const { return _pending; }
    void set_pending_level(int v);

    QString achievement_id() const { return _def.Id; }
    QString title() const { return _def.FarsiTitle; }
    QString description() const { return _def.FarsiDescription; }
    int badge_level() const { return _view.level; }
    QUrl badge_frame() const;
    double bar_max() const { return double(_view.bar_max); }
    double bar_value() const { return double(_view.bar_value); }
    QString progress_text() const { return _view.label; }
    QString fill_style() const;
    QUrl reward_icon() const;
    QString reward_amount() const;
    int reward_count() const { return int(_view.rewards.size()); }
    int reward_index() const { return _reward_index; }
    // Levels above 0 count as pending, so 0 doubles as "nothing to claim": a pending level of 3
    // shows the button, 0 hides it.
    bool claim_visible() const { return _pending > 0; }
    bool claim_in_flight() const { return _in_flight; }
    // True for as long as the tween object exists. The QPointer turns null by itself when the
    // tween is deleted, so no separate flag has to be kept in step.
    bool rotating() const { return _rotation != nullptr; }

signals:
    void tapped(const QString &achievement_id);
    // Shared by all four inputs: setting one also re-evaluates QML bindings that read the other
    // three.
    void inputs_changed();
    void visuals_changed();
    // The reward shown changed (every rotation), apart from the rest of the row.
    void reward_changed();
    void motion_changed();
    void claimed_transition_played();

protected:
    void _ready() override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    // Qt calls this when the mouse grab is lost, for instance to a list that starts to scroll. No
    // release event follows then, so a press has to be ended here as well.
    void mouseUngrabEvent() override;

private:
    void apply_inputs();
    void apply_level_visuals();
    void start_rotation();
    void stop_rotation();
    void set_pulse(bool on);
    void play_claimed_transition();
    void end_flight();

    AchievementNetService *service() const;

    QVariant _definition;
    _AchDef _def;
    bool _has_def = false;
    qint64 _stat = 0;
    int _current = 0;
    int _pending = 0;
    // Single source for badge_level, bar_max, bar_value, progress_text and reward_count. Fill it
    // before emitting visuals_changed, or the bindings read the previous level again.
    AchievementLevelView _view;
    bool _in_flight = false;
    int _reward_index = 0;
    // This and the next three back MEMBER properties. A write through the property system emits
    // motion_changed when the value differs; a plain C++ assignment does not, and needs the signal
    // emitted by hand.
    double _reward_opacity = 1.0;
    double _claim_scale = 1.0;
    double _badge_scale = 1.0;
    double _row_opacity = 1.0;
    QPointer<Tween> _rotation;
    QPointer<Tween> _pulse;
    QPointer<Tween> _deadline;
    QPointF _press;
    bool _pressing = false;
};
