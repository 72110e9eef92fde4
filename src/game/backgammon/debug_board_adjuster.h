#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Development aid: edits the anchors of the board's two halves live (fractions of the
// board), with a slider and a number box per anchor, and prints them for the scene.
class DebugBoardAdjuster : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DebugBoardAdjusterBase)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rows_changed)
    Q_PROPERTY(double range READ range WRITE set_range NOTIFY rows_changed)
    Q_PROPERTY(bool bound READ bound NOTIFY rows_changed)

public:
    static constexpr int ROW_COUNT = 6;
    static constexpr int IDX_LEFT_L = 0;
    static constexpr int IDX_LEFT_R = 1;
    static constexpr int IDX_RIGHT_L = 2;
    static constexpr int IDX_RIGHT_R = 3;
    static constexpr int IDX_TOP = 4;
    static constexpr int IDX_BOTTOM = 5;
    static inline const QStringList LABELS = {QStringLiteral("Left  L"), QStringLiteral("Left  R"), QStringLiteral("Right L"),
                                              QStringLiteral("Right R"), QStringLiteral("Top"), QStringLiteral("Bottom")};
    static inline const QList<double> DEFAULTS = {0.1544, 0.4884, 0.5535, 0.8895, 0.0608, 0.9186};
    static inline const QString HEADER = QStringLiteral("Zone Adjust (debug) — Top/Bottom shared");
    static constexpr double RANGE_MIN = 0.001;
    static constexpr double RANGE_MAX = 1.0;
    static constexpr double RANGE_DEFAULT = 0.1;
    static constexpr double VALUE_STEP = 0.0001;

    explicit DebugBoardAdjuster(QQuickItem *parent = nullptr);

    Q_INVOKABLE void bind(QQuickItem *left_side, QQuickItem *right_side);
    QVariantList rows() const;
    double range() const { return _range; }
    void set_range(double r);
    bool bound() const { return _left && _right; }

    double value(int index) const;
    // The slider's span of a row: its anchor at the last recentring ± half the range, in 0..1.
    QPair<double, double> span(int index) const;
    Q_INVOKABLE void set_value(int index, double v);
    Q_INVOKABLE void recenter();
    Q_INVOKABLE void reset_defaults();
    Q_INVOKABLE void print_values() const;

signals:
    void rows_changed();

private:
    QPointer<QQuickItem> _left;
    QPointer<QQuickItem> _right;
    double _range = RANGE_DEFAULT;
    double _centres[ROW_COUNT] = {};
};
