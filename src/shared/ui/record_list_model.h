#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Rows of keyed records for a delegate view: each key given at construction is a role of
// that name, so a delegate binds `model.caption` or declares `required property string
// caption`. For lists whose rows are plain values; a row with behaviour of its own is a
// delegate with a C++ root reading these roles.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that fills it")
    Q_PROPERTY(int count READ count NOTIFY count_changed)
public:
    explicit RecordListModel(QStringList roles, QObject *parent = nullptr);

    // Replaces every row (one model reset); keys that are not roles are dropped.
    void reset(const QList<QVariantMap> &rows);
    void clear() { reset({}); }
    // One row more at the end (the rows before it and their delegates stay).
    void append(const QVariantMap &row);
    // One value of one row; nothing for a row or role that does not exist.
    void set_value(int row, const QString &role, const QVariant &value);
    QVariantMap row(int index) const;
    int count() const { return int(_rows.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void count_changed();

private:
    QStringList _roles;
    QList<QVariantMap> _rows;
};
