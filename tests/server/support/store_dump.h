#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// Every row of every table of a store file, as text, through a connection of its own:
// two dumps that are equal mean nothing was written in between.
inline QString dump_store(const QString &path)
{
    QString out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("store_dump"));
        db.setDatabaseName(path);
        if (!db.open())
            return QStringLiteral("<cannot open>");
        QSqlQuery tables(db);
        tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        QStringList names;
        while (tables.next())
            names.append(tables.value(0).toString());
        for (const QString &name : names) {
            out += QStringLiteral("[%1]\n").arg(name);
            QSqlQuery rows(db);
            rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name));
            while (rows.next()) {
                QStringList cells;
                for (int i = 0; i < rows.record().count(); ++i)
                    cells.append(rows.value(i).toString());
                out += cells.join(u'|') + u'\n';
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store_dump"));
    return out;
}
