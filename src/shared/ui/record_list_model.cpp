/*
 * Stores each row as a map cut down to the role keys, with an invalid QVariant where the source
 * lacked a key. A role's number is Qt::UserRole + 1 plus its position in _roles; set_value(),
 * data() and roleNames() must agree on it.
 */
#include "shared/ui/record_list_model.h"

RecordListModel::RecordListModel(QStringList roles, QObject *parent) : QAbstractListModel(parent), _roles(std::move(roles)) {}

void RecordListModel::reset(const QList<QVariantMap> &rows)
{
    const int before = count();
    beginResetModel();
    _rows.clear();
    _rows.reserve(rows.size());
    for (const QVariantMap &r : rows) {
        QVariantMap kept;
        for (const QString &key : _roles)
            kept.insert(key, r.value(key));
        _rows.append(kept);
    }
    endResetModel();
    // Three rows replaced by three others emit no count_changed; the model reset alone refreshes
    // the views.
    if (count() != before)
        emit count_changed();
}

void RecordListModel::append(const QVariantMap &row)
{
    QVariantMap kept;
    for (const QString &key : _roles)
        kept.insert(key, row.value(key));
    const int at = count();
    // With 2 rows the new one is row 2, first and last alike; _rows may grow only between the
    // begin and end calls.
    beginInsertRows({}, at, at);
    _rows.append(kept);
    endInsertRows();
    emit count_changed();
}

void RecordListModel::set_value(int row, const QString &role, const QVariant &value)
{
    const int r = int(_roles.indexOf(role));
    if (row < 0 || row >= count() || r < 0)
        return;
    _rows[row].insert(role, value);
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::UserRole + 1 + r});
}

QVariantMap RecordListModel::row(int index) const
{
    return index >= 0 && index < count() ? _rows.at(index) : QVariantMap();
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    // Qt::UserRole + 2 gives 1, the second role; built-in roles such as Qt::DisplayRole come out
    // negative and yield an invalid QVariant.
    const int r = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= count() || r < 0 || r >= _roles.size())
        return {};
    return _rows.at(index.row()).value(_roles.at(r));
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < _roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, _roles.at(i).toUtf8());
    return names;
}
