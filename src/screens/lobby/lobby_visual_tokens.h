#pragma once

#include <QString>

// The lobby's texts shared by the seat card and the waiting room.
class LobbyVisualTokens
{
public:
    static inline const QString READY_TEXT = QStringLiteral("آماده");
    static inline const QString NOT_READY_TEXT = QStringLiteral("آماده سازی…");
    static inline const QString EMPTY_SLOT_TEXT = QStringLiteral("منتظر بازیکن…");
};
