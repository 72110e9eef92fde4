#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Tween;

// A speech bubble over a campfire character: its card takes the size of its text, centred
// above the bubble's origin; it pops up, stays, fades and removes itself.
class BHangoutBubble : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BHangoutBubbleBase)
    Q_PROPERTY(QString text READ text NOTIFY text_changed)

public:
    explicit BHangoutBubble(QQuickItem *parent = nullptr);

    Q_INVOKABLE void pop(const QString &text, double secs = 2.3);
    // The card's rectangle in the parent's coordinates (the pop's scale left out).
    Q_INVOKABLE QRectF card_rect() const;
    Q_INVOKABLE QString text() const { return _text; }

    // The actor it speaks for.
    QPointer<QObject> speaker;
    bool removing() const { return _removing; }
    // Takes it away now, without its fade.
    void drop();

signals:
    void text_changed();

private:
    QString _text;
    bool _removing = false;
    QPointer<Tween> _tween;
};
