#pragma once

#include "screens/progression/achievement_def.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <QJsonObject>
#include <QList>

// The rows of the achievements list: one definition each, with the row model the row is
// set up from (stat value, current level, pending level).
class AchievementListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
public:
    enum Role { IdRole = Qt::UserRole + 1, DefRole, StatValueRole, CurrentLevelRole, PendingLevelRole };

    using QAbstractListModel::QAbstractListModel;

    struct Row
    {
        _AchDef def;
        QJsonObject json;
        qint64 stat_value = 0;
        int current_level = 0;
        int pending_level = 0;
    };

    void reset(QList<Row> rows);
    // New pending levels from `pending_of(id)`; only the rows that changed are announced.
    void update_pending(const std::function<int(const QString &)> &pending_of);
    int index_of(const QString &achievement_id) const;
    const Row &at(int i) const { return _rows.at(i); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Row> _rows;
};
