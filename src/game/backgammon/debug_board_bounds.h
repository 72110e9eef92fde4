#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Development aid: outlines the board's two halves (their left and right edges, and
// their common top and bottom across both). Draws nothing while a half is not found.
class DebugBoardBounds : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DebugBoardBounds)
    Q_PROPERTY(QString leftSidePath MEMBER LeftSidePath NOTIFY settings_changed)
    Q_PROPERTY(QString rightSidePath MEMBER RightSidePath NOTIFY settings_changed)
    Q_PROPERTY(QColor leftColor MEMBER LeftColor NOTIFY settings_changed)
    Q_PROPERTY(QColor rightColor MEMBER RightColor NOTIFY settings_changed)
    Q_PROPERTY(QColor horizontalColor MEMBER HorizontalColor NOTIFY settings_changed)
    Q_PROPERTY(double lineWidth MEMBER LineWidth NOTIFY settings_changed)

public:
    explicit DebugBoardBounds(QQuickItem *parent = nullptr);

    QString LeftSidePath;
    QString RightSidePath;
    QColor LeftColor = QColor::fromRgbF(0.2f, 1.0f, 0.4f, 0.85f);
    QColor RightColor = QColor::fromRgbF(0.3f, 0.6f, 1.0f, 0.85f);
    QColor HorizontalColor = QColor::fromRgbF(1.0f, 0.2f, 0.2f, 0.85f);
    double LineWidth = 4.0;

    // The halves, resolved from their paths (from the parent, then up the tree).
    QQuickItem *half(const QString &path) const;
    void paint(QPainter *painter) override;

signals:
    void settings_changed();

private:
    void follow();
    QPointer<QQuickItem> _followed_left, _followed_right, _followed_parent;
};
