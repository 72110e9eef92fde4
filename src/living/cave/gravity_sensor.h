#pragma once

#include <QObject>
#include <QPointer>
#include <QVector3D>

class QAccelerometer;

// The phone's gravity, for the cave's tilt: Qt Sensors' accelerometer in its gravity mode
// where the platform has one, started on first use; a still phone (zero) where it has none,
// as on the desktop. The reading is as the sensor gives it (m/s², or g on some phones).
class GravitySensor : public QObject
{
    Q_OBJECT
public:
    explicit GravitySensor(QObject *parent = nullptr);
    ~GravitySensor() override;

    bool present() const { return !_sensor.isNull(); }
    QVector3D read() const;

private:
    QPointer<QAccelerometer> _sensor;
};
