#pragma once

#include <QString>
#include <QVariant>

class AudioManager;

// Named audio actions handed over by AudioManager::dispatch. None are defined yet.
class AudioActions
{
public:
    QVariant run(const QString &action, const QVariant &payload, AudioManager *audio);
};
