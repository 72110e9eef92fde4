#include "living/cave/sheet_loader.h"

#include "core/asset_resolver.h"
#include "living/looks.h"
#include "living/piece_gpu.h"

#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QMutex decoder_lock;

SheetLoader::Decoder &decoder()
{
    static SheetLoader::Decoder d;
    return d;
}

// Each load takes its own copy: a worker never reads what the main thread may change.
SheetLoader::Decoder current_decoder()
{
    QMutexLocker l(&decoder_lock);
    if (decoder())
        return decoder();
    return [](const QString &file) { return QImage(file); };
}

} // namespace

QStringList SheetLoader::pictures(const QString &look)
{
    const QString dir = Looks::dir(look);
    return {dir + QStringLiteral("sheet.png"), dir + QStringLiteral("sheet_mask.png")};
}

void SheetLoader::set_decoder(Decoder d)
{
    QMutexLocker l(&decoder_lock);
    decoder() = std::move(d);
}

void SheetLoader::request(const QString &look)
{
    for (const QString &path : pictures(look)) {
        if (_loading.contains(path) || PieceGpu::SheetImages::has(path) || PieceGpu::SheetTextures::made(path))
            continue;
        // Resolved here, on the main thread: the workers only read a file.
        QFuture<QImage> f = QtConcurrent::run([file = AssetResolver::resolve(path), read = current_decoder()] { return read(file); });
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
