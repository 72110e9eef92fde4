/*
 * Keeps the inbox rows in order and tells the view about each change through the Qt model signals.
 * Rows are addressed by reward id, which index_of finds by a linear search, so with equal ids the
 * first row wins.
 */
#include "screens/progression/reward_list_model.h"

void RewardListModel::reset(const QList<_RewardDef> &defs)
{
    beginResetModel();
    _rows.clear();
    // Each new row starts at 0, RewardItem::IDLE, so a reset forgets claims shown as running or
    // failed.
    for (const _RewardDef &d : defs)
        _rows.append({d, 0});
    endResetModel();
}

int RewardListModel::index_of(const QString &reward_id) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows[i].def.Id == reward_id)
            return i;
    return -1;
}

void RewardListModel::set_state(const QString &reward_id, int state)
{
    const int i = index_of(reward_id);
    if (i < 0 || _rows[i].state == state)
        return;
    _rows[i].state = state;
    // Naming only StateRole keeps the definition from being announced as changed; writing that
    // again would make the row reset its own state.
    emit dataChanged(index(i), index(i), {StateRole});
}

int RewardListModel::state_of(const QString &reward_id) const
{
    const int i = index_of(reward_id);
    return i < 0 ? -1 : _rows[i].state;
}

void RewardListModel::remove(const QString &reward_id)
{
    const int i = index_of(reward_id);
    if (i < 0)
        return;
    beginRemoveRows({}, i, i);
    _rows.removeAt(i);
    endRemoveRows();
}

int RewardListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant RewardListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Row &r = _rows[index.row()];
    switch (role) {
    case IdRole: return r.def.Id;
    case DefRole: return r.def.to_variant();
    case StateRole: return r.state;
    default: return {};
    }
}

QHash<int, QByteArray> RewardListModel::roleNames() const
{
    return {{IdRole, "reward_id"}, {DefRole, "definition"}, {StateRole, "claim_state"}};
}
