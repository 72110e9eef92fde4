/*
 * Reads and writes the anchor properties of two board halves by row index, so that a QML panel can
 * tune them live. bind hands over the halves; rows then gives each anchor's label, value and
 * slider limits. The anchors themselves live in the halves, while this object keeps the range and
 * the slider centres. Centres move in recenter, not in set_value, and rows_changed tells QML to
 * read the rows again.
 */
#include "game/backgammon/debug_board_adjuster.h"

#include "core/log.h"

#include <QVariantMap>

namespace {

const char *property_of(int index)
{
    switch (index) {
    case DebugBoardAdjuster::IDX_LEFT_L:
    case DebugBoardAdjuster::IDX_RIGHT_L: return "anchor_left";
    case DebugBoardAdjuster::IDX_LEFT_R:
    case DebugBoardAdjuster::IDX_RIGHT_R: return "anchor_right";
    case DebugBoardAdjuster::IDX_TOP: return "anchor_top";
    default: return "anchor_bottom";
    }
}

} // namespace

DebugBoardAdjuster::DebugBoardAdjuster(QQuickItem *parent) : QQuickItem(parent)
{
    // Gives span usable centres before bind is called.
    for (int i = 0; i < ROW_COUNT; ++i)
        _centres[i] = DEFAULTS.at(i);
}

void DebugBoardAdjuster::bind(QQuickItem *left_side, QQuickItem *right_side)
{
    _left = left_side;
    _right = right_side;
    recenter();
}

// Top and bottom are read from the left half, as set_value writes them to both. An unbound or
// destroyed half gives the row's default, an index outside 0..5 gives 0.
double DebugBoardAdjuster::value(int index) const
{
    QQuickItem *half = (index == IDX_RIGHT_L || index == IDX_RIGHT_R) ? _right.data() : _left.data();
    if (!half || index < 0 || index >= ROW_COUNT)
        return index >= 0 && index < ROW_COUNT ? DEFAULTS.at(index) : 0.0;
    return half->property(property_of(index)).toDouble();
}

QPair<double, double> DebugBoardAdjuster::span(int index) const
{
    // With a centre of 0.0608 and a range of 0.1 the span is 0.0108..0.1108; with a range of 1 it
    // is cut to 0..0.5608.
    const double c = _centres[qBound(0, index, ROW_COUNT - 1)];
    return {qMax(0.0, c - _range / 2.0), qMin(1.0, c + _range / 2.0)};
}

QVariantList DebugBoardAdjuster::rows() const
{
    QVariantList out;
    for (int i = 0; i < ROW_COUNT; ++i) {
        const auto s = span(i);
        out.append(QVariantMap{{QStringLiteral("label"), LABELS.at(i)},
                               {QStringLiteral("value"), value(i)},
                               {QStringLiteral("from"), s.first},
                               {QStringLiteral("to"), s.second}});
    }
    return out;
}

void DebugBoardAdjuster::set_range(double r)
{
    _range = qBound(RANGE_MIN, r, RANGE_MAX);
    recenter();
}

// The centres stay put here, so the slider's limits do not shift under a drag.
void DebugBoardAdjuster::set_value(int index, double v)
{
    if (index < 0 || index >= ROW_COUNT)
        return;
    v = qBound(0.0, v, 1.0);
    // The tool edits the board halves it is handed, setting by setting, as a developer drags.
    if (index == IDX_TOP || index == IDX_BOTTOM) {
        for (QQuickItem *half : {_left.data(), _right.data()})
            if (half)
                half->setProperty(property_of(index), v);
    } else {
        QQuickItem *half = (index == IDX_RIGHT_L || index == IDX_RIGHT_R) ? _right.data() : _left.data();
        if (half)
            half->setProperty(property_of(index), v);
    }
    emit rows_changed();
}

void DebugBoardAdjuster::recenter()
{
    for (int i = 0; i < ROW_COUNT; ++i)
        _centres[i] = value(i);
    emit rows_changed();
}

void DebugBoardAdjuster::reset_defaults()
{
    for (int i = 0; i < ROW_COUNT; ++i)
        set_value(i, DEFAULTS.at(i));
    // set_value left the centres alone, so they have to be moved to the defaults here.
    recenter();
}

void DebugBoardAdjuster::print_values() const
{
    Log::info(QStringLiteral("DebugBoardAdjuster: anchors for BackgammonBoard.qml"));
    auto line = [this](const QString &name, int l, int r) {
        Log::info(QStringLiteral("%1 left=%2 top=%3 right=%4 bottom=%5")
                      .arg(name)
                      .arg(value(l), 0, 'f', 4)
                      .arg(value(IDX_TOP), 0, 'f', 4)
                      .arg(value(r), 0, 'f', 4)
                      .arg(value(IDX_BOTTOM), 0, 'f', 4));
    };
    line(QStringLiteral("LeftSide:"), IDX_LEFT_L, IDX_LEFT_R);
    line(QStringLiteral("RightSide:"), IDX_RIGHT_L, IDX_RIGHT_R);
}
