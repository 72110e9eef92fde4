#pragma once

#include "shared/ui/ui_button.h"

// A row of a list (friends, leaderboards); the player's own row has its own look.
class BListRow : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BListRowBase)
    Q_PROPERTY(bool is_me READ is_me WRITE set_is_me NOTIFY is_me_changed)
    Q_PROPERTY(QString title READ title WRITE set_title NOTIFY texts_changed)
    Q_PROPERTY(QString subtitle READ subtitle WRITE set_subtitle NOTIFY texts_changed)
    // The subtitle line stands as the scene has it until a subtitle is given; an empty one hides it.
    Q_PROPERTY(bool subtitle_shown READ subtitle_shown NOTIFY texts_changed)
    Q_PROPERTY(QString value READ value WRITE set_value NOTIFY texts_changed)
    // UiButton's icon is the button face's; this is the row's own picture.
    Q_PROPERTY(QUrl row_icon READ row_icon WRITE set_icon NOTIFY texts_changed)

public:
    explicit BListRow(QQuickItem *parent = nullptr) : UiButton(parent) { mark_scene_root(); }

    bool is_me() const { return _is_me; }
    void set_is_me(bool v);
    QString title() const { return _title; }
    QString subtitle() const { return _subtitle; }
    bool subtitle_shown() const { return _subtitle_shown; }
    QString value() const { return _value; }
    QUrl row_icon() const { return _icon; }

    Q_INVOKABLE void set_title(const QString &t);
    Q_INVOKABLE void set_subtitle(const QString &t);
    Q_INVOKABLE void set_value(const QString &t);
    Q_INVOKABLE void set_icon(const QUrl &texture);

signals:
    void is_me_changed();
    void texts_changed();

protected:
    void _ready() override;

private:
    void apply_look();
    bool _is_me = false;
    QString _title, _subtitle, _value;
    bool _subtitle_shown = true;
    QUrl _icon;
};
