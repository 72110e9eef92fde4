#pragma once

#include "shared/ui/ui_button.h"

// A row of a list (friends, leaderboards); the player's own row has its own look.
class BListRow : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BListRowBase)
    Q_PROPERTY(bool is_me READ is_me WRITE set_is_me NOTIFY is_me_changed)

public:
    explicit BListRow(QQuickItem *parent = nullptr) : UiButton(parent) { mark_scene_root(); }

    bool is_me() const { return _is_me; }
    void set_is_me(bool v);

    Q_INVOKABLE void set_title(const QString &t);
    Q_INVOKABLE void set_subtitle(const QString &t);
    Q_INVOKABLE void set_value(const QString &t);
    Q_INVOKABLE void set_icon(const QUrl &texture);

signals:
    void is_me_changed();

protected:
    void _ready() override;

private:
    void apply_look();
    bool _is_me = false;
};
