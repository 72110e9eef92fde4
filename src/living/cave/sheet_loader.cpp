#include "living/cave/sheet_loader.h"

#include "core/asset_resolver.h"
#include "living/looks.h"
#include "living/piece_gpu.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

SheetLoader::Decoder &decoder()
{
    static SheetLoader::Decoder d;
    return d;
}

QImage read(const QString &path)
{
    if (const SheetLoader::Decoder &d = decoder())
        return d(path);
    return QImage(AssetResolver::resolve(path));
}

} // namespace

QStringList SheetLoader::pictures(const QString &look)
{
    const QString dir = Looks::dir(look);
    return {dir + QStringLiteral("sheet.png"), dir + QStringLiteral("sheet_mask.png")};
}

void SheetLoader::set_decoder(Decoder d)
{
    decoder() = std::move(d);
}

void SheetLoader::request(const QString &look)
{
    for (const QString &path : pictures(look)) {
        if (_loading.contains(path) || PieceGpu::SheetImages::has(path) || PieceGpu::SheetTextures::made(path))
            continue;
        QFuture<QImage> f = QtConcurrent::run([path] { return read(path); });
        // A request the pool would not take is left to the render thread's own read.
        if (f.isValid())
            _loading.insert(path, f);
    }
}

bool SheetLoader::loaded(const QString &look) const
{
    for (const QString &path : pictures(look))
        if (_loading.contains(path))
            return false;
    return true;
}

void SheetLoader::poll()
{
    for (auto it = _loading.begin(); it != _loading.end();) {
        if (!it->isFinished()) {
            ++it;
            continue;
        }
        PieceGpu::SheetImages::put(it.key(), it->result());
        it = _loading.erase(it);
    }
}

void SheetLoader::wait_all()
{
    for (QFuture<QImage> &f : _loading)
        f.waitForFinished();
    _loading.clear();
}
