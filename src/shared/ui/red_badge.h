#pragma once

#include "shared/ui/ui_control.h"

// The small red count badge: hidden at 0 or below, "99+" above its maximum.
class RedBadge : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RedBadgeBase)
    Q_PROPERTY(int count READ Count WRITE set_count NOTIFY count_changed)
    Q_PROPERTY(int maxDisplay READ MaxDisplay WRITE set_MaxDisplay NOTIFY count_changed)
    // The label's text; until the badge is shown it is the scene's.
    Q_PROPERTY(QString text READ text NOTIFY text_changed)

public:
    explicit RedBadge(QQuickItem *parent = nullptr);

    int Count() const { return _count; }
    int MaxDisplay() const { return _max_display; }
    QString text() const { return _text; }
    void set_MaxDisplay(int m);
    Q_INVOKABLE void set_count(int count);
    // The label's text for a count and a maximum.
    static QString text_for(int count, int max_display);

signals:
    void count_changed();
    void text_changed();

protected:
    void _ready() override { update_badge(); }

private:
    void update_badge();
    int _count = 0;
    int _max_display = 99;
    QString _text = QStringLiteral("0");
};
