#pragma once

#include "shared/ui/ui_button.h"

// A square menu tile: icon, label and a red count badge.
class BTileButton : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BTileButtonBase)
    // UiButton's icon is the button face's; this is the tile's own picture.
    Q_PROPERTY(QUrl tile_icon READ tile_icon WRITE set_icon NOTIFY tile_changed)
    Q_PROPERTY(QString label READ label WRITE set_label NOTIFY tile_changed)
    Q_PROPERTY(int badge_count READ badge_count WRITE set_badge_count NOTIFY tile_changed)

public:
    explicit BTileButton(QQuickItem *parent = nullptr) : UiButton(parent) { mark_scene_root(); }
    QUrl tile_icon() const { return _icon; }
    QString label() const { return _label; }
    int badge_count() const { return _badge_count; }
    Q_INVOKABLE void set_icon(const QUrl &texture);
    Q_INVOKABLE void set_label(const QString &text_value);
    Q_INVOKABLE void set_badge_count(int count);

signals:
    void tile_changed();

private:
    QUrl _icon;
    QString _label;
    int _badge_count = 0;
};
