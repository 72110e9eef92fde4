#pragma once

// Shared by the living tests: a look dressed on an actor the way boards and the preview do
// it, and an installed pack of real files that replaces single packaged files (a patch
// pack may replace a look's pictures and its description).

#include "core/asset_resolver.h"
#include "living/actor.h"
#include "living/living_board.h"
#include "living/look_material.h"
#include "living/looks.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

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

// A board made from `scene` in the fixture's window and owned by its host (none when the
// scene does not make a `Board`).
template <class Board>
inline Board *make_board(WindowFixture &w, const QByteArray &scene)
{
    auto *board = qobject_cast<Board *>(w.make(scene, w.host));
    if (board)
        board->setParent(w.host);
    return board;
}

// Steps time in frames until `board` has shown all it was given; false after `max` seconds.
inline bool settle(LivingBoard *board, double max, double frame = 1.0 / 60)
{
    return TestLoop::step_until([board] { return board->is_settled(); }, max, frame);
}
// Shows `first` at once, then plays to `next`; false when either does not settle in `max`.
inline bool play(LivingBoard *board, const QJsonObject &first, const QJsonObject &next, double max)
{
    board->follow(first, true);
    if (!settle(board, max))
        return false;
    board->follow(next);
    return settle(board, max);
}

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
