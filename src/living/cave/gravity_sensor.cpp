#include "living/cave/gravity_sensor.h"

#include <QAccelerometer>
#include <QSensor>

GravitySensor::GravitySensor(QObject *parent) : QObject(parent)
{
    if (QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty())
        return;
    auto *s = new QAccelerometer(this);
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
