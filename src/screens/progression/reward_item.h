/*
 * Holds one row's display data and animation values for a QML scene to bind to. Writing the
 * definition refreshes the texts, icon and chips and also sets the claim state; writing the claim
 * state drives the button and starts the animations. Bindings are split over three notify signals,
 * so a tween step re-reads the motion values without touching texts or chips.
 */
#pragma once

#include "shared/ui/tween.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One claimable reward of the inbox (delegate of RewardListModel): icon, texts, level,
// pack chips and the claim button in the claim state the inbox gives it.
class RewardItem : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RewardItemBase)
    Q_PROPERTY(QVariant definition READ definition WRITE set_data NOTIFY data_changed)
    Q_PROPERTY(int claim_state READ get_state WRITE set_claim_state NOTIFY state_changed)
    Q_PROPERTY(QString reward_id READ get_reward_id NOTIFY data_changed)
    Q_PROPERTY(QString title READ title NOTIFY data_changed)
    Q_PROPERTY(QString description READ description NOTIFY data_changed)
    Q_PROPERTY(QString level_text READ level_text NOTIFY data_changed)
    Q_PROPERTY(bool level_visible READ level_visible NOTIFY data_changed)
    Q_PROPERTY(QUrl icon READ icon NOTIFY data_changed)
    // {"icon", "amount"} per pack entry, in order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY data_changed)
    Q_PROPERTY(QString button_text READ button_text NOTIFY state_changed)
    Q_PROPERTY(bool button_enabled READ button_enabled NOTIFY state_changed)
    Q_PROPERTY(bool glow_visible READ glow_visible NOTIFY state_changed)
    Q_PROPERTY(double row_opacity MEMBER _row_opacity NOTIFY motion_changed)
    Q_PROPERTY(double check_opacity MEMBER _check_opacity NOTIFY motion_changed)
    Q_PROPERTY(double check_scale MEMBER _check_scale NOTIFY motion_changed)
    Q_PROPERTY(double button_red MEMBER _button_red NOTIFY motion_changed)
    Q_PROPERTY(double chip_pop MEMBER _chip_pop NOTIFY motion_changed)
public:
    // RewardListModel stores these as plain ints and starts its rows at 0, so IDLE has to stay 0.
    enum ClaimState { IDLE = 0, CLAIMING = 1, CLAIMED = 2, FAILED = 3 };
    Q_ENUM(ClaimState)

    explicit RewardItem(QQuickItem *parent = nullptr);

    void set_data(const QVariant &def);
    void set_claim_state(int state);
    QString get_reward_id() const { return _id; }
    int get_state() const { return _state; }
    // Found by its name in the scene, so the QML button must keep the name "ClaimButton".
    QQuickItem *get_claim_button() const { return required_item(QStringLiteral("ClaimButton")); }
    // The claim button's press.
    Q_INVOKABLE void press_claim();

    QVariant definition() const { return _def; }
    QString title() const { return _title; }
    QString description() const { return _description; }
    // Gives the number even when the level does not apply; level_visible tells whether to show it.
    QString level_text() const { return QString::number(_level); }
    bool level_visible() const { return _level_visible; }
    QUrl icon() const { return _icon; }
    QVariantList chips() const { return _chips; }
    QString button_text() const;
    // FAILED counts as enabled so that a claim can be tried again after an error.
    bool button_enabled() const { return _state == IDLE || _state == FAILED; }
    bool glow_visible() const { return _state == IDLE || _state == FAILED; }

signals:
    // Emitted by press_claim only while the button is enabled.
    void claimed(const QString &reward_id);
    void data_changed();
    void state_changed();
    // Qt emits this itself when a MEMBER property is written through the property system, as a
    // scene or tween does; code that assigns the fields directly must emit it by hand.
    void motion_changed();

private:
    void play_claimed();
    void play_failed();

    QVariant _def;
    QString _id, _title, _description, _source;
    int _level = 1;
    bool _level_visible = false;
    QUrl _icon;
    QVariantList _chips;
    int _state = IDLE;
    // These defaults are the idle look and must match the IDLE branch of set_data.
    double _row_opacity = 1.0, _check_opacity = 0.0, _check_scale = 0.6, _button_red = 0.0, _chip_pop = 1.0;
};
