#pragma once

#include <QHash>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <functional>

// Where an arena's plate, masks and thumbnail are for a game, with fallbacks, its shader
// effect values, and the plate's slide for a screen width.
class ArenaPlates
{
public:
    static inline const QString PLATES_DIR = QStringLiteral("scenes/match/arena/plates/");
    static constexpr double SPLIT_X = 1280.0;
    static constexpr QPointF SLIDE_AT_1920 = QPointF(55, 60);

    static QString game_dir(const QString &game);
    static QString plate_dir(const QString &arena, const QString &game);
    // {plate, mask_a, mask_b, mask_c}, or empty.
    static QVariantMap plate_paths(const QString &arena, const QString &game);
    static QString resolved_arena(const QString &arena, const QString &game);
    static QString thumb_path(const QString &arena);
    static QVariantMap fx(const QString &arena);
    static QPointF slide_for_width(double w);

    // Whether a packaged file exists (the resolver's answer; tests may replace it).
    static inline std::function<bool(const QString &)> exists;
};
