#pragma once

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class LookMaterial;
class QObject;

// One look's sprite sheet as loaded: the sheet and mask pictures (resource paths, decoded
// once per window when drawn) and the parsed description. `ok` false (with `error`) when
// the folder's files could not be played; the record then holds the fallback that was
// loaded in their place, or nothing.
struct LookSheet
{
    QString folder;
    QString tex;
    QString mask;
    QJsonObject meta;
    bool ok = false;
    QString error;

    bool has_clips() const { return !meta.value(QLatin1String("clips")).toObject().isEmpty(); }
    QVariantMap to_variant() const;
};

// The catalogue of character looks: avatar configurations to look folders, the folders'
// sheets, and the materials that paint a piece in its seat's colours. Static only.
class Looks
{
public:
    static inline const QString DIR = QStringLiteral("scenes/match/living/looks/");
    static inline const QString DEFAULT = QStringLiteral("explorer");
    static inline const QStringList ALL{
        QStringLiteral("explorer"),  QStringLiteral("assassin"),     QStringLiteral("astronaut"),   QStringLiteral("desert"),
        QStringLiteral("druid"),     QStringLiteral("gunslinger"),   QStringLiteral("knight"),      QStringLiteral("legionnaire"),
        QStringLiteral("masked"),    QStringLiteral("necromancer"),  QStringLiteral("ninja"),       QStringLiteral("phantom"),
        QStringLiteral("pirate"),    QStringLiteral("samurai"),      QStringLiteral("shieldmaiden"), QStringLiteral("sorceress"),
        QStringLiteral("spy"),       QStringLiteral("stranger"),     QStringLiteral("viking"),      QStringLiteral("witch")};
    static inline const QStringList TIERS{QStringLiteral("vip"), QStringLiteral("premium")};
    // Bead skins that stand the piece on a stand; the index is the stand's frame.
    static inline const QStringList SKINS{QStringLiteral("gem"), QStringLiteral("pearl")};
    static inline const QMap<QString, QColor> SEATS{{QStringLiteral("red"), QColor(0xE5, 0x39, 0x2F)},
                                                    {QStringLiteral("blue"), QColor(0x2D, 0x6F, 0xD6)},
                                                    {QStringLiteral("yellow"), QColor(0xF4, 0xC2, 0x0D)},
                                                    {QStringLiteral("green"), QColor(0x46, 0xA7, 0x42)}};
    // The team paint of the cloth.
    static inline const QMap<QString, QColor> CLOAKS{{QStringLiteral("red"), QColor(0xC2, 0x3A, 0x30)},
                                                     {QStringLiteral("blue"), QColor(0x3A, 0x6E, 0xB8)},
                                                     {QStringLiteral("yellow"), QColor(0xE0, 0xA9, 0x2F)},
                                                     {QStringLiteral("green"), QColor(0x4F, 0x94, 0x40)}};
    // Two stand frames side by side: gem, pearl.
    static inline const QString STANDS = QStringLiteral("scenes/match/living/props/stands.png");
    static inline const QStringList PREFIXES{QStringLiteral("female_"), QStringLiteral("male_"), QStringLiteral("neutral_")};
    static constexpr int STAND_FRAMES = 2;

    // The look folder name for an avatar configuration string ("character|expr|tier").
    static QString resolve(const QString &avatar);
    // The look without its tier suffix (at most one removed).
    static QString base(const QString &look);
    static bool valid(const QString &look);
    // A sheet.png exists in the look's folder (false for a name that is no look).
    static bool has_folder(const QString &look);
    // DIR + look + "/" for a valid look, else the default look's folder.
    static QString dir(const QString &look);
    // The sheet record of a look folder (a path ending in "/"). A folder outside DIR or
    // whose files cannot be played logs a line naming it and gives the default look's
    // record (ok false); when even that fails, an empty record.
    static LookSheet load_sheet(const QString &folder);

    // New materials (owned by `parent`): the seat shader with "team" the seat's cloak paint,
    // the stand shader with "team" the seat's colour. An unknown seat paints blue.
    static LookMaterial *seat_material(const QString &seat, QObject *parent = nullptr);
    static LookMaterial *stand_material(const QString &seat, QObject *parent = nullptr);
    // The sheet's mask and cloth calibration onto a seat material.
    static void tint(LookMaterial *m, const LookSheet &sheet);

    static QColor seat_colour(const QString &seat);
};
