#include "singletons/audio/audio_actions.h"

#include <QDebug>

QVariant AudioActions::run(const QString &action, const QVariant &payload, AudioManager *audio)
{
    Q_UNUSED(payload);
    Q_UNUSED(audio);
    qWarning().noquote() << QStringLiteral("AudioActions: action '%1' not handled").arg(action);
    return {};
}
