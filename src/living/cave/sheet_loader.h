#pragma once

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// Loads looks' sheet pictures on worker threads so the screen never stalls for them:
// `request` starts a look's two pictures (unless one is already on its way or decoded),
// `poll` (once a frame, on the main thread) hands the finished ones to the pieces' picture
// cache, and a look is `loaded` once none of its pictures is still on its way.
class SheetLoader
{
public:
    // Reads a picture's file (the path the resolver gave) on a worker.
    using Decoder = std::function<QImage(const QString &file)>;

    SheetLoader() = default;
    ~SheetLoader() { wait_all(); }
    SheetLoader(const SheetLoader &) = delete;
    SheetLoader &operator=(const SheetLoader &) = delete;

    // The two pictures of a look, as resource paths.
    static QStringList pictures(const QString &look);

    void request(const QString &look);
    bool loaded(const QString &look) const;
    void poll();
    bool busy() const { return !_loading.isEmpty(); }
    // Waits for every picture still on its way and forgets them.
    void wait_all();

    // How a picture is read on the worker (tests hold it up or watch its thread).
    static void set_decoder(Decoder d);

private:
    QHash<QString, QFuture<QImage>> _loading;
};
