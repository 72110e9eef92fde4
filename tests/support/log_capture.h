#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Records every console line (qDebug/qInfo/qWarning/qCritical) while it lives,
// with the manual clock's time, and still lets them through to stderr.
class LogCapture
{
public:
    struct Line
    {
        QtMsgType type;
        QString text;
        double at; // Clock::monotonic_sec()
    };
    LogCapture();
    ~LogCapture();
    QVector<Line> lines() const;
    QStringList texts(QtMsgType type) const;
    QVector<Line> matching(const QString &prefix) const;
    int count(const QString &text) const;
    void clear();
};
