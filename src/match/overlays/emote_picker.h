/*
 * Declares the emote chip and the picker grid that offers the emotes. A chip derives its id,
 * tooltip, icon and price from one emote map, and a single configured signal refreshes them
 * together. The picker keeps the target player and exposes its model to the scene, which reports a
 * press through choose().
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QUrl>
#include <QVariantMap>

class EmoteListModel;

// One emote with its price (scene routes::EMOTE_PICKER_ITEM): a chip of
// the chat dock or an item of the picker; drawn faded and disabled when not affordable.
class EmotePickerItem : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(EmotePickerItemBase)
    Q_PROPERTY(QVariantMap emote READ emote WRITE set_emote NOTIFY configured)
    Q_PROPERTY(bool affordable READ affordable WRITE set_affordable NOTIFY configured)
    Q_PROPERTY(QString emote_id READ emote_id NOTIFY configured)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY configured)
    Q_PROPERTY(QUrl icon READ icon NOTIFY configured)
    Q_PROPERTY(bool gem_shown READ gem_shown NOTIFY configured)
    Q_PROPERTY(QString price_text READ price_text NOTIFY configured)
    Q_PROPERTY(double item_opacity READ item_opacity NOTIFY configured)
public:
    // Applied by item_opacity(); an affordable item is drawn at 1.0.
    static constexpr double UNAFFORDABLE_OPACITY = 0.45;

    explicit EmotePickerItem(QQuickItem *parent = nullptr);
    Q_INVOKABLE void configure(const QVariantMap &emote, bool affordable);

    QVariantMap emote() const { return _emote; }
    // Both setters go through configure(), which keeps the other value, updates the enabled state
    // and emits configured. Setting the two properties separately therefore emits twice, even if
    // nothing changed.
    void set_emote(const QVariantMap &e) { configure(e, _affordable); }
    bool affordable() const { return _affordable; }
    void set_affordable(bool a) { configure(_emote, a); }
    QString emote_id() const { return _emote.value(QStringLiteral("id")).toString(); }
    QString tooltip() const { return _emote.value(QStringLiteral("display_name")).toString(); }
    QUrl icon() const;
    // A missing gem price converts to 0, so the gem stays hidden for emotes priced in coins alone.
    bool gem_shown() const { return _emote.value(QStringLiteral("gem_price")).toInt() > 0; }
    QString price_text() const;
    double item_opacity() const { return _affordable ? 1.0 : UNAFFORDABLE_OPACITY; }

signals:
    void configured();
    void chosen(const QString &emote_id);

private:
    QVariantMap _emote;
    bool _affordable = true;
};

// The grid of emotes opened on an opponent's seat card (scene routes::EMOTE_PICKER).
class EmotePicker : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(EmotePickerBase)
    Q_PROPERTY(QString target_player_id MEMBER target_player_id NOTIFY target_changed)
    Q_PROPERTY(QObject *emotes READ emotes CONSTANT)
public:
    explicit EmotePicker(QQuickItem *parent = nullptr);

    Q_INVOKABLE void open(const QString &player_id);
    Q_INVOKABLE void open_for(const QString &player_id) { open(player_id); }
    Q_INVOKABLE void close();
    // An item was pressed.
    Q_INVOKABLE void choose(const QString &emote_id);
    QObject *emotes() const;

    // Bound with MEMBER: a QML write that changes it emits target_changed by itself, but a plain
    // C++ assignment does not, which is why open() emits the signal explicitly.
    QString target_player_id;

signals:
    void emote_chosen(const QString &emote_id);
    void target_changed();

protected:
    void _ready() override;

private:
    // Created in the constructor with the picker as its QObject parent, which deletes it; it lives
    // as long as the picker, so emotes can be CONSTANT.
    EmoteListModel *_model;
};
