#include "singletons/audio/audio_buses.h"

#include <cmath>

AudioBuses::AudioBuses(QObject *parent)
    : QObject(parent)
{
    reset();
}

AudioBuses *AudioBuses::Instance()
{
    static AudioBuses *buses = new AudioBuses();
    return buses;
}

int AudioBuses::get_bus_index(const QString &name) const
{
    for (int i = 0; i < _buses.size(); ++i) {
        if (_buses[i].name == name)
            return i;
    }
    return -1;
}

QString AudioBuses::get_bus_name(int index) const
{
    return index >= 0 && index < _buses.size() ? _buses[index].name : QString();
}

int AudioBuses::add_bus()
{
    Bus bus;
    bus.name = QStringLiteral("New Bus");
    bus.send = QStringLiteral("Master");
    _buses.push_back(bus);
    emit changed();
    return int(_buses.size()) - 1;
}

void AudioBuses::set_bus_name(int index, const QString &name)
{
    if (index < 0 || index >= _buses.size())
        return;
    _buses[index].name = name;
    emit changed();
}

void AudioBuses::set_bus_send(int index, const QString &send)
{
    if (index <= 0 || index >= _buses.size())
        return; // Master sends nowhere
    _buses[index].send = send;
    emit changed();
}

QString AudioBuses::get_bus_send(int index) const
{
    return index >= 0 && index < _buses.size() ? _buses[index].send : QString();
}

void AudioBuses::set_bus_volume_db(int index, double db)
{
    if (index < 0 || index >= _buses.size())
        return;
    _buses[index].volume_db = db;
    emit changed();
}

double AudioBuses::get_bus_volume_db(int index) const
{
    return index >= 0 && index < _buses.size() ? _buses[index].volume_db : 0.0;
}

double AudioBuses::effective_gain(const QString &name) const
{
    double gain = 1.0;
    int index = get_bus_index(name);
    if (index < 0)
        index = 0; // a player on a bus that does not exist plays on Master
    // A send loop is cut after as many hops as there are buses.
    for (int hops = 0; index >= 0 && hops <= _buses.size(); ++hops) {
        gain *= db_to_linear(_buses[index].volume_db);
        if (index == 0)
            break;
        index = get_bus_index(_buses[index].send);
    }
    return gain;
}

double AudioBuses::db_to_linear(double db)
{
    if (db <= SILENT_DB)
        return 0.0;
    return std::pow(10.0, db / 20.0);
}

double AudioBuses::linear_to_db(double linear)
{
    if (linear <= 0.0)
        return SILENT_DB;
    return 20.0 * std::log10(linear);
}

void AudioBuses::reset()
{
    _buses.clear();
    _buses.push_back(Bus{QStringLiteral("Master"), QString(), 0.0});
    emit changed();
}
