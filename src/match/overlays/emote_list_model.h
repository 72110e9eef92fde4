#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QUrl>

// The enabled emotes of the catalog with whether the player can pay for each: the emote
// chips of the chat dock and the items of the emote picker.
class EmoteListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { EmoteRole = Qt::UserRole + 1, AffordableRole };

    using QAbstractListModel::QAbstractListModel;

    // Rebuilds from the catalog against the player state's balance (0 when none).
    void rebuild();
    // "Affordable": coins and gems both cover the emote's prices.
    static bool affordable(const QJsonObject &emote, qint64 coins, qint64 gems);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        QVariantMap emote;
        bool affordable = true;
    };
    QList<Row> _rows;
};
