#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Numbers shown to the player in Persian digits: each ASCII digit becomes the digit of the
// same value in U+06F0..U+06F9; everything else is left as it is.
class PersianDigits : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PersianDigits(QObject *parent = nullptr) : QObject(parent) {}
    static QString from_ascii(const QString &text);
    Q_INVOKABLE QString convert(const QString &text) const { return from_ascii(text); }
};
