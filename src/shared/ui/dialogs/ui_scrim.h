/*
 * Declares a backdrop item whose opacity and tap behaviour can be bound from QML. Its colour is
 * read-only and derived from dim, so both share one change signal.
 */
#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The dim backdrop of modal frames. Stops every pointer event; a press emits
// `dismissed` when tap_dismiss is on.
class UIScrim : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double dim READ dim WRITE set_dim NOTIFY dim_changed)
    Q_PROPERTY(bool tap_dismiss READ tap_dismiss WRITE set_tap_dismiss NOTIFY tap_dismiss_changed)
    Q_PROPERTY(QColor color READ color NOTIFY dim_changed)
public:
    // Opaque base tint; color() replaces its alpha with dim.
    static const QColor B_SCRIM_TINT;

    explicit UIScrim(QQuickItem *parent = nullptr);

    double dim() const { return _dim; }
    // Clamps to 0..1 and rounds to hundredths, so dim() may differ from the value passed in.
    void set_dim(double dim);
    bool tap_dismiss() const { return _tap_dismiss; }
    void set_tap_dismiss(bool on);
    QColor color() const;

signals:
    // Only a request: the scrim neither hides nor removes itself, and the receiver decides what
    // closes.
    void dismissed();
    void dim_changed();
    void tap_dismiss_changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    double _dim = 0.62;
    // When off, presses are still swallowed but nothing is emitted.
    bool _tap_dismiss = true;
};
