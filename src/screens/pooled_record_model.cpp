/*
 * Stores each record whole under one role and its visibility under another, on top of the general
 * row model. Reads unpack the record from its row, and changing one field means copying the
 * record, altering the copy and writing it back. Hidden rows still count: indexes, count() and
 * find() include them.
 */
#include "screens/pooled_record_model.h"

namespace {
const QString RECORD = QStringLiteral("record");
const QString SHOWN = QStringLiteral("shown");
} // namespace

PooledRecordModel::PooledRecordModel(QObject *parent) : RecordListModel({RECORD, SHOWN}, parent) {}

void PooledRecordModel::reset_records(const QVector<QVariantMap> &records)
{
    QList<QVariantMap> rows;
    rows.reserve(records.size());
    for (const QVariantMap &r : records)
        rows.append({{RECORD, r}, {SHOWN, true}});
    reset(rows);
}

void PooledRecordModel::append_record(const QVariantMap &record, bool shown)
{
    append({{RECORD, record}, {SHOWN, shown}});
}

void PooledRecordModel::set_record(int index, const QVariantMap &record)
{
    set_value(index, RECORD, record);
}

void PooledRecordModel::set_field(int index, const QString &key, const QVariant &value)
{
    // Checked here because the record is read before set_value() sees the index.
    if (index < 0 || index >= count())
        return;
    QVariantMap r = record(index);
    // A missing key reads as an invalid QVariant, so writing an invalid value to it adds no key.
    // Equal values return early and cause no write.
    if (r.value(key) == value)
        return;
    r.insert(key, value);
    set_value(index, RECORD, r);
}

void PooledRecordModel::set_shown(int index, bool shown)
{
    // The range test comes first, so shown() is asked only about rows that exist.
    if (index >= 0 && index < count() && this->shown(index) != shown)
        set_value(index, SHOWN, shown);
}

QVariantMap PooledRecordModel::record(int index) const
{
    return row(index).value(RECORD).toMap();
}

bool PooledRecordModel::shown(int index) const
{
    return row(index).value(SHOWN).toBool();
}

int PooledRecordModel::find(const QString &key, const QVariant &value) const
{
    for (int i = 0; i < count(); ++i)
        if (record(i).value(key) == value)
            return i;
    return -1;
}
