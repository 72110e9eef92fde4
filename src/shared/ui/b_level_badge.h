#pragma once

#include "shared/ui/ui_control.h"

// The player's level in a badge.
class BLevelBadge : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BLevelBadgeBase)
    Q_PROPERTY(int level READ level WRITE set_level NOTIFY level_changed)
    // The label's text; until the badge is shown it is the scene's.
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY text_changed)

public:
    explicit BLevelBadge(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }
    int level() const { return _level; }
    QString text() const { return _text; }
    Q_INVOKABLE void set_level(int v);
    Q_INVOKABLE void set_text(const QString &t);

signals:
    void level_changed();
    void text_changed();

private:
    int _level = 1;
    QString _text = QStringLiteral("1");
};
