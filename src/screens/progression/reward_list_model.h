/*
 * Declares the list model that pairs each reward definition with a claim state, so the state can
 * change without rebuilding the definition.
 */
#pragma once

#include "screens/progression/reward_def.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The rows of the rewards inbox: a definition each and its claim state.
class RewardListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
public:
    enum Role { IdRole = Qt::UserRole + 1, DefRole, StateRole };
    using QAbstractListModel::QAbstractListModel;

    void reset(const QList<_RewardDef> &defs);
    void set_state(const QString &reward_id, int state);
    // Gives -1 for an unknown id, which no RewardItem state uses.
    int state_of(const QString &reward_id) const;
    void remove(const QString &reward_id);
    int index_of(const QString &reward_id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        _RewardDef def;
        // Holds a RewardItem::ClaimState value as an int; 0 is IDLE.
        int state = 0;
    };
    QList<Row> _rows;
};
