#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

// The parameters of one of the two piece shaders, kept on the GUI side and read by the
// actor when it draws: the seat shader paints a sheet's masked cloth in the seat's colour
// (calibrated by the look's tint), the stand shader paints a stand's grey band. One
// material may dress several actors (a board keeps one per seat); frost is per actor.
class LookMaterial : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the looks catalogue")
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QColor team READ team WRITE set_team NOTIFY changed)
    Q_PROPERTY(double team_keep READ team_keep WRITE set_team_keep NOTIFY changed)
    Q_PROPERTY(QString mask_tex READ mask_tex WRITE set_mask_tex NOTIFY changed)
    Q_PROPERTY(double grey READ grey WRITE set_grey NOTIFY changed)
    Q_PROPERTY(double mask_max READ mask_max WRITE set_mask_max NOTIFY changed)
    Q_PROPERTY(QVector3D lin READ lin WRITE set_lin NOTIFY changed)
    Q_PROPERTY(QVector3D quad READ quad WRITE set_quad NOTIFY changed)

public:
    enum Kind { Seat, Stand };
    Q_ENUM(Kind)

    static inline const QString SEAT_SHADER = QStringLiteral("scenes/match/living/seat");
    static inline const QString STAND_SHADER = QStringLiteral("scenes/match/living/stand");

    explicit LookMaterial(Kind kind, QObject *parent = nullptr) : QObject(parent), _kind(kind) {}

    Kind kind() const { return _kind; }
    QString shader() const { return _kind == Seat ? SEAT_SHADER : STAND_SHADER; }
    QColor team() const { return _team; }
    void set_team(const QColor &c) { put(_team, c); }
    double team_keep() const { return _team_keep; }
    void set_team_keep(double v) { put(_team_keep, v); }
    QString mask_tex() const { return _mask_tex; }
    void set_mask_tex(const QString &path) { put(_mask_tex, path); }
    double grey() const { return _grey; }
    void set_grey(double v) { put(_grey, v); }
    double mask_max() const { return _mask_max; }
    void set_mask_max(double v) { put(_mask_max, v); }
    QVector3D lin() const { return _lin; }
    void set_lin(const QVector3D &v) { put(_lin, v); }
    QVector3D quad() const { return _quad; }
    void set_quad(const QVector3D &v) { put(_quad, v); }

    // Bumped by every change, so a drawing side sees whether to upload again.
    quint64 serial() const { return _serial; }

signals:
    void changed();

private:
    template <typename T> void put(T &field, const T &v)
    {
        if (field == v)
            return;
        field = v;
        ++_serial;
        emit changed();
    }

    Kind _kind;
    QColor _team = Qt::white;
    double _team_keep = 0.0;
    QString _mask_tex;
    double _grey = 0.65;
    double _mask_max = 1.0;
    QVector3D _lin{1, 1, 1};
    QVector3D _quad{0, 0, 0};
    quint64 _serial = 1;
};
