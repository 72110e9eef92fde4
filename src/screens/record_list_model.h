#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QVector>

// The one row model of the screens' lists: each row one keyed record (a QVariantMap) and
// whether it is shown. A delegate with a C++ root binds `record` (and `shown`); a list
// that pools its rows keeps them and hides the ones beyond its data rather than removing
// them. Rows change in place, so a delegate keeps its state across a changed field.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY count_changed)
public:
    enum Roles { RecordRole = Qt::UserRole + 1, ShownRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(_rows.size()); }
    // Every row replaced, all shown.
    void reset_records(const QVector<QVariantMap> &records);
    void clear() { reset_records({}); }
    void append(const QVariantMap &record, bool shown = true);
    // Out-of-range rows are ignored.
    void set_record(int row, const QVariantMap &record);
    void set_field(int row, const QString &key, const QVariant &value);
    void set_shown(int row, bool shown);
    QVariantMap record(int row) const { return row >= 0 && row < _rows.size() ? _rows[row].record : QVariantMap(); }
    bool shown(int row) const { return row >= 0 && row < _rows.size() && _rows[row].shown; }
    // The first row whose record holds `value` under `key`; -1 when none.
    int find(const QString &key, const QVariant &value) const;

signals:
    void count_changed();

private:
    struct Row
    {
        QVariantMap record;
        bool shown = true;
    };
    void changed(int row, int role);
    QVector<Row> _rows;
};
