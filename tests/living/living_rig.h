#pragma once

// Shared by the living tests: a look dressed on an actor the way boards and the preview do
// it, and an installed pack of real files that replaces single packaged files (a patch
// pack may replace a look's pictures and its description).

#include "core/asset_resolver.h"
#include "living/actor.h"
#include "living/look_material.h"
#include "living/looks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

namespace LivingRig {

// A sheet piece of `look` in `seat`, with its seat material, as the board dresses one.
inline void dress(Actor *a, const QString &look, const QString &seat = QStringLiteral("blue"))
{
    const LookSheet s = Looks::load_sheet(Looks::dir(look));
    LookMaterial *m = Looks::seat_material(seat, a);
    Looks::tint(m, s);
    a->setup_sheet(seat, s.tex, s.meta, Looks::seat_colour(seat), m);
}

// The packaged description of a look, as an object to change.
inline QJsonObject packaged_meta(const QString &look)
{
    QFile f(QStringLiteral(":/") + Looks::dir(look) + QStringLiteral("sheet.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

class Pack
{
public:
    Pack() { AssetResolver::set_pack_layer([this](const QString &l) { asked << l; return _files.value(l); }); }
    ~Pack() { AssetResolver::reset(); }

    void put(const QString &logical, const QByteArray &bytes)
    {
        const QString to = _dir.filePath(logical);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile f(to);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        _files.insert(logical, to);
    }
    void put_image(const QString &logical, const QImage &img)
    {
        const QString to = _dir.filePath(logical);
        QDir().mkpath(QFileInfo(to).absolutePath());
        img.save(to, "PNG");
        _files.insert(logical, to);
    }
    // The logical path answers with a file that is not there.
    void remove(const QString &logical) { _files.insert(logical, _dir.filePath(QStringLiteral("gone/") + logical)); }

    QStringList asked;

private:
    QTemporaryDir _dir;
    QHash<QString, QString> _files;
};

} // namespace LivingRig
