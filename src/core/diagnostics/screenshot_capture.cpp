/*
 * Turns a Qt Quick window into JPEG bytes in two stages. The coroutine picks a window, lets it
 * draw and grabs it, then hands the image to a worker that scales and encodes it, and awaits the
 * bytes. Each step that fails ends in an empty byte array.
 */
#include "core/diagnostics/screenshot_capture.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QtConcurrent/QtConcurrentRun>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QQuickWindow>
#include <chrono>
#include <cmath>

namespace {

QQuickWindow *application_window()
{
    // With a plain QCoreApplication, or no application object, there is no window to ask for.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (auto *focused = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()))
        return focused;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(w))
            return quick;
    return nullptr;
}

} // namespace

QCoro::Task<QByteArray> ScreenshotCapture::capture_async(QQuickWindow *tree, int max_width, double jpg_quality)
{
    // The window may be destroyed during a wait, so it is held by QPointer and tested again before
    // each use.
    QPointer<QQuickWindow> window(tree ? tree : application_window());
    if (!window)
        co_return QByteArray();

    // A window that is not exposed draws no frames; grabbing renders it anyway.
    for (int frame = 0; frame < 2 && window && window->isExposed(); ++frame) {
        window->update();
        // The timeout bounds the wait: two frames that never come delay the grab by about two
        // seconds.
        co_await qCoro(window.data(), &QQuickWindow::frameSwapped, std::chrono::milliseconds(1000));
    }
    if (!window)
        co_return QByteArray();

    QImage image = window->grabWindow();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        co_return QByteArray();

    // Scaling and encoding run on a worker: a phone's full-width JPEG takes longer than a
    // frame, and the main thread keeps drawing meanwhile.
    const int quality = qBound(0, int(std::lround(jpg_quality * 100.0)), 100);
    QFuture<QByteArray> encoded = QtConcurrent::run([image = std::move(image), max_width, quality]() mutable {
        if (max_width > 0 && image.width() > max_width) {
            // The product is taken in 64 bits. 2560 x 1440 at max_width 1280 gives 720, and a very
            // flat image still keeps one row.
            const int height = qMax(1, int(qint64(image.height()) * max_width / image.width()));
            image = image.scaled(max_width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return QByteArray();
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
            return QByteArray();
        return bytes;
    });
    co_return co_await encoded;
}
