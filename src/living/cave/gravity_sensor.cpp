#include "living/cave/gravity_sensor.h"

#include <QAccelerometer>
#include <QSensor>

GravitySensor::GravitySensor(QObject *parent) : QObject(parent)
{
    // Qt's "dummy" backend (installed with Qt Sensors on the desktop) reports a phone held
    // still: that is no sensor, and the cave should drift as it does without one.
    QByteArray id;
    for (const QByteArray &candidate : QSensor::sensorsForType(QAccelerometer::sensorType))
        if (!candidate.startsWith("dummy")) {
            id = candidate;
            break;
        }
    if (id.isEmpty())
        return;
    auto *s = new QAccelerometer(this);
    s->setIdentifier(id);
    s->setAccelerationMode(QAccelerometer::Gravity);
    if (!s->connectToBackend() || !s->start()) {
        delete s;
        return;
    }
    _sensor = s;
}

GravitySensor::~GravitySensor()
{
    if (_sensor)
        _sensor->stop();
}

QVector3D GravitySensor::read() const
{
    if (!_sensor)
        return {};
    const QAccelerometerReading *r = _sensor->reading();
    if (!r)
        return {};
    return QVector3D(float(r->x()), float(r->y()), float(r->z()));
}
