/*
 * Stores the achievement rows and serves them to QML by role. A full reset replaces the list,
 * while a change of pending levels touches single rows and leaves their delegates in place.
 */
#include "screens/progression/achievement_list_model.h"

void AchievementListModel::reset(QList<Row> rows)
{
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
}

void AchievementListModel::update_pending(const std::function<int(const QString &)> &pending_of)
{
    for (int i = 0; i < _rows.size(); ++i) {
        const int p = pending_of(_rows[i].def.Id);
        if (p == _rows[i].pending_level)
            continue;
        _rows[i].pending_level = p;
        // Naming the one role keeps views from re-reading the definition, whose map is built anew
        // on each request.
        emit dataChanged(index(i), index(i), {PendingLevelRole});
    }
}

int AchievementListModel::index_of(const QString &achievement_id) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows[i].def.Id == achievement_id)
            return i;
    return -1;
}

int AchievementListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant AchievementListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Row &r = _rows[index.row()];
    switch (role) {
    case IdRole: return r.def.Id;
    case DefRole: return r.json.toVariantMap();
    case StatValueRole: return r.stat_value;
    case CurrentLevelRole: return r.current_level;
    case PendingLevelRole: return r.pending_level;
    default: return {};
    }
}

QHash<int, QByteArray> AchievementListModel::roleNames() const
{
    // The last four names match AchievementItem's input properties; rename them on both sides
    // together.
    return {{IdRole, "achievement_id"},
            {DefRole, "definition"},
            {StatValueRole, "stat_value"},
            {CurrentLevelRole, "current_level"},
            {PendingLevelRole, "pending_level"}};
}
