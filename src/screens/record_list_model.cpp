/*
 * Stores keyed records as list rows and reports each change as narrowly as it can, so a delegate
 * can live on while its record changes. Setters edit a row in place and go through changed(),
 * which names the single role touched; reset_records and append alter the rows themselves and
 * report the count.
 */
#include "screens/record_list_model.h"

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Row &r = _rows.at(index.row());
    if (role == RecordRole)
        return r.record;
    if (role == ShownRole)
        return r.shown;
    return {};
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    return {{RecordRole, "record"}, {ShownRole, "shown"}};
}

void RecordListModel::reset_records(const QVector<QVariantMap> &records)
{
    const int before = count();
    beginResetModel();
    _rows.clear();
    _rows.reserve(records.size());
    for (const QVariantMap &r : records)
        _rows.append(Row{r, true});
    endResetModel();
    // The reset signals cover the rows; the count is announced only if it differs, so replacing 5
    // records by 5 others emits no count_changed.
    if (before != count())
        emit count_changed();
}

void RecordListModel::append(const QVariantMap &record, bool shown)
{
    const int at = count();
    beginInsertRows({}, at, at);
    _rows.append(Row{record, shown});
    endInsertRows();
    emit count_changed();
}

// Does not check the row; the setters do so before calling it.
void RecordListModel::changed(int row, int role)
{
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {role});
}

void RecordListModel::set_record(int row, const QVariantMap &record)
{
    if (row < 0 || row >= _rows.size())
        return;
    // Not compared with the old record, so an equal one is announced too, unlike in set_field.
    _rows[row].record = record;
    changed(row, RecordRole);
}

void RecordListModel::set_field(int row, const QString &key, const QVariant &value)
{
    // A missing key reads as an invalid QVariant, so storing an invalid value under it changes
    // nothing.
    if (row < 0 || row >= _rows.size() || _rows[row].record.value(key) == value)
        return;
    _rows[row].record.insert(key, value);
    changed(row, RecordRole);
}

void RecordListModel::set_shown(int row, bool shown)
{
    if (row < 0 || row >= _rows.size() || _rows[row].shown == shown)
        return;
    _rows[row].shown = shown;
    changed(row, ShownRole);
}

int RecordListModel::find(const QString &key, const QVariant &value) const
{
    // For the same reason, searching for an invalid value matches the first record that lacks the
    // key.
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows[i].record.value(key) == value)
            return i;
    return -1;
}
