/*
 * Turns avatar strings into look names, and look folders into checked sheet records and shader
 * materials. resolve() picks a name, dir() makes its folder path, load_sheet() reads and checks
 * that folder, and tint() copies the calibration from the resulting record to a material. Names
 * pass through valid() before a file is looked up under them, and unknown input leads to the
 * default look or the blue seat instead of failing.
 */
#include "living/looks.h"

#include "core/asset_resolver.h"
#include "core/log.h"
#include "living/look_material.h"
#include "living/sheet_check.h"

#include <QFile>
#include <QImageReader>
#include <QJsonArray>

namespace {

QString first_part(const QString &avatar)
{
    return avatar.section(QLatin1Char('|'), 0, 0).trimmed().toLower();
}

QVector3D triple(const QJsonValue &v, const QVector3D &fallback)
{
    // A list of the wrong length takes the fallback; an element that is not a number becomes 0.
    const QJsonArray a = v.toArray();
    if (a.size() != 3)
        return fallback;
    return QVector3D(float(a.at(0).toDouble()), float(a.at(1).toDouble()), float(a.at(2).toDouble()));
}

// A folder name that may appear in a log line: short, and only as much as is printable.
QString shown(const QString &folder)
{
    QString s = folder.left(120);
    for (QChar &c : s)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return folder.size() > 120 ? s + QStringLiteral("...") : s;
}

QSize image_size(const QString &path)
{
    // The reader takes the size from the file header without decoding the picture; an unreadable
    // file gives an invalid size.
    QImageReader r(AssetResolver::resolve(path));
    return r.canRead() ? r.size() : QSize();
}

// The sheet record of a folder that names a valid look, or the reason it cannot be played.
LookSheet read_folder(const QString &folder)
{
    LookSheet s;
    s.folder = folder;
    s.tex = folder + QStringLiteral("sheet.png");
    s.mask = folder + QStringLiteral("sheet_mask.png");
    QFile f(AssetResolver::resolve(folder + QStringLiteral("sheet.json")));
    if (!f.open(QIODevice::ReadOnly)) {
        s.error = QStringLiteral("no sheet.json");
        return s;
    }
    // Tested before readAll(), so an oversized file is not loaded into memory.
    if (f.size() > SheetCheck::MAX_JSON_BYTES) {
        s.error = QStringLiteral("sheet.json is larger than %1 bytes").arg(SheetCheck::MAX_JSON_BYTES);
        return s;
    }
    QString error;
    const QJsonObject meta = SheetCheck::parse(f.readAll(), &error);
    if (!error.isEmpty()) {
        s.error = QStringLiteral("sheet.json is ") + error;
        return s;
    }
    const QStringList problems =
        SheetCheck::problems(meta, image_size(s.tex), image_size(s.mask), {QStringLiteral("idle")});
    if (!problems.isEmpty()) {
        s.error = problems.join(QStringLiteral("; "));
        return s;
    }
    // meta is filled once every check has passed, so a failed record carries an empty one.
    s.meta = meta;
    s.ok = true;
    return s;
}

} // namespace

QVariantMap LookSheet::to_variant() const
{
    return {{QStringLiteral("folder"), folder}, {QStringLiteral("tex"), tex},   {QStringLiteral("mask"), mask},
            {QStringLiteral("meta"), meta.toVariantMap()}, {QStringLiteral("ok"), ok}, {QStringLiteral("error"), error}};
}

QString Looks::resolve(const QString &avatar)
{
    const QString first = first_part(avatar);
    // A name that is already complete, tier included, wins if its folder has a sheet.
    if (valid(first) && has_folder(first))
        return first;
    QString look = first;
    for (const QString &prefix : PREFIXES) {
        if (look.startsWith(prefix)) {
            look = look.mid(prefix.size());
            break;
        }
    }
    if (!ALL.contains(look))
        return DEFAULT;
    // The tier counts only as the third part of a full configuration.
    if (avatar.count(QLatin1Char('|')) >= 2 && look != DEFAULT) {
        // For a known look L and tier T, "L|x|T" gives L_T if that folder has a sheet and plain L
        // otherwise.
        const QString tier = avatar.section(QLatin1Char('|'), 2, 2).trimmed().toLower();
        if (TIERS.contains(tier) && has_folder(look + QLatin1Char('_') + tier))
            return look + QLatin1Char('_') + tier;
    }
    // The base look is returned without checking for its folder; load_sheet() handles one that
    // cannot be read.
    return look;
}

QString Looks::base(const QString &look)
{
    for (const QString &tier : TIERS) {
        const QString suffix = QLatin1Char('_') + tier;
        if (look.endsWith(suffix))
            return look.left(look.size() - suffix.size());
    }
    return look;
}

bool Looks::valid(const QString &look)
{
    const QString b = base(look);
    if (!ALL.contains(b))
        return false;
    // The default look has no tiers, so its name with a tier suffix is refused.
    return look == b || b != DEFAULT;
}

bool Looks::has_folder(const QString &look)
{
    return valid(look) && AssetResolver::exists(DIR + look + QStringLiteral("/sheet.png"));
}

QString Looks::dir(const QString &look)
{
    return DIR + (valid(look) ? look : DEFAULT) + QLatin1Char('/');
}

LookSheet Looks::load_sheet(const QString &folder)
{
    const QString def = dir(DEFAULT);
    // Only folders of known looks are read: a name from outside never reaches the files.
    const QString name = folder.startsWith(DIR) && folder.endsWith(QLatin1Char('/'))
                             ? folder.mid(DIR.size(), folder.size() - DIR.size() - 1)
                             : QString();
    QString problem;
    if (!valid(name)) {
        problem = QStringLiteral("not a look folder");
    } else {
        LookSheet s = read_folder(folder);
        if (s.ok)
            return s;
        problem = s.error;
    }
    Log::warn(QStringLiteral("Looks: {folder} cannot be played ({problem}); the default look stands in"),
              {{QStringLiteral("folder"), shown(folder)}, {QStringLiteral("problem"), problem}});
    // The default folder itself failed, so reading it again would gain nothing.
    if (folder == def) {
        LookSheet empty;
        empty.folder = def;
        empty.error = problem;
        return empty;
    }
    LookSheet fallback = read_folder(def);
    if (!fallback.ok) {
        Log::warn(QStringLiteral("Looks: {folder} cannot be played ({problem}) either"),
                  {{QStringLiteral("folder"), def}, {QStringLiteral("problem"), fallback.error}});
        fallback.meta = {};
    }
    // ok tells whether the requested folder could be used, not whether the record can be drawn:
    // here the default's textures and meta are filled in while ok is false and error explains the
    // original failure. An empty meta marks that the default failed too.
    fallback.ok = false;
    fallback.error = problem;
    return fallback;
}

QColor Looks::seat_colour(const QString &seat)
{
    return SEATS.value(seat, SEATS.value(QStringLiteral("blue")));
}

LookMaterial *Looks::seat_material(const QString &seat, QObject *parent)
{
    auto *m = new LookMaterial(LookMaterial::Seat, parent);
    // Seat materials take their colour from CLOAKS, while stands use the SEATS table.
    m->set_team(CLOAKS.value(seat, CLOAKS.value(QStringLiteral("blue"))));
    return m;
}

LookMaterial *Looks::stand_material(const QString &seat, QObject *parent)
{
    auto *m = new LookMaterial(LookMaterial::Stand, parent);
    m->set_team(seat_colour(seat));
    return m;
}

void Looks::tint(LookMaterial *m, const LookSheet &sheet)
{
    if (!m)
        return;
    // A sheet without a tint entry yields the values a new LookMaterial starts with, so
    // calibration left from an earlier look is overwritten.
    const QJsonObject t = sheet.meta.value(QLatin1String("tint")).toObject();
    m->set_mask_tex(sheet.mask);
    m->set_grey(t.value(QLatin1String("grey")).toDouble(0.65));
    m->set_mask_max(t.value(QLatin1String("mask_max")).toDouble(1.0));
    m->set_lin(triple(t.value(QLatin1String("lin")), QVector3D(1, 1, 1)));
    m->set_quad(triple(t.value(QLatin1String("quad")), QVector3D(0, 0, 0)));
}
