#pragma once

#include <QObject>
#include <QString>
#include <QVector>

// The mixer's bus list. Qt Multimedia has no buses, so we keep our own: bus 0 is
// "Master", every other bus sends to one bus by name. A bus's volume is in decibels and
// may be above 0 dB; the mixer applies it as a plain gain.
class AudioBuses : public QObject
{
    Q_OBJECT
public:
    static constexpr double SILENT_DB = -80.0;

    explicit AudioBuses(QObject *parent = nullptr);
    // The app's bus list, shared by the audio service and the mixer.
    static AudioBuses *Instance();

    int bus_count() const { return int(_buses.size()); }
    // -1 when there is no bus of that name.
    Q_INVOKABLE int get_bus_index(const QString &name) const;
    Q_INVOKABLE QString get_bus_name(int index) const;
    // Appends a bus and returns its index.
    int add_bus();
    void set_bus_name(int index, const QString &name);
    void set_bus_send(int index, const QString &send);
    QString get_bus_send(int index) const;
    void set_bus_volume_db(int index, double db);
    Q_INVOKABLE double get_bus_volume_db(int index) const;

    // The linear gain a sound on this bus gets, following its sends up to Master.
    // 0 for a bus at or below SILENT_DB anywhere on the way; an unknown bus plays on Master.
    double effective_gain(const QString &name) const;

    static double db_to_linear(double db);
    // -80 for 0 or less, else 20 log10(value).
    static double linear_to_db(double linear);

    // Back to the bare Master bus (tests).
    void reset();

signals:
    void changed();

private:
    struct Bus
    {
        QString name;
        QString send;
        double volume_db = 0.0;
    };
    QVector<Bus> _buses;
};
