#pragma once

#include "shared/ui/record_list_model.h"

#include <QVector>

// The kit's row model with two roles, `record` (one keyed record, a QVariantMap) and
// `shown`, for lists whose delegate has a C++ root that reads the record. A list that pools
// its rows keeps them and hides the ones beyond its data rather than removing them; rows
// change in place, so a delegate keeps its state across a changed field.
class PooledRecordModel : public RecordListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit PooledRecordModel(QObject *parent = nullptr);

    // Every row replaced, all shown.
    void reset_records(const QVector<QVariantMap> &records);
    void append_record(const QVariantMap &record, bool shown = true);
    // Out-of-range rows are ignored; an unchanged value changes nothing.
    void set_record(int index, const QVariantMap &record);
    void set_field(int index, const QString &key, const QVariant &value);
    void set_shown(int index, bool shown);
    QVariantMap record(int index) const;
    bool shown(int index) const;
    // The first row whose record holds `value` under `key`; -1 when none.
    int find(const QString &key, const QVariant &value) const;
};
