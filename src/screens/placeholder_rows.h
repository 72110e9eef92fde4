#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A column of placeholder rows (LeaderboardSkeleton's) that a scene places where a list
// will be: `rows` rows of `row_height`, `spacing` apart, made again when either changes.
class PlaceholderRows : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rows READ rows WRITE set_rows NOTIFY layout_changed)
    Q_PROPERTY(double row_height READ row_height WRITE set_row_height NOTIFY layout_changed)
    Q_PROPERTY(double spacing READ spacing WRITE set_spacing NOTIFY layout_changed)

public:
    explicit PlaceholderRows(QQuickItem *parent = nullptr);

    int rows() const { return _rows; }
    void set_rows(int n);
    double row_height() const { return _row_height; }
    void set_row_height(double h);
    double spacing() const { return _spacing; }
    void set_spacing(double s);

signals:
    void layout_changed();

protected:
    void componentComplete() override;
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void rebuild();

    int _rows = 5;
    double _row_height = 110.0;
    double _spacing = 0.0;
    bool _complete = false;
};
