/*
 * Measures a download through PatchManager on the main thread while a peer in a worker thread
 * serves the pack. Each of three runs first hashes the bytes in memory as its own baseline, then
 * starts the download and spins a local event loop until the result arrives. A zero-interval timer
 * in that loop both records the longest gap between passes and polls for completion. The peer
 * borrows the body by reference, so it's destroyed before the body goes out of scope.
 */
#include "benches.h"

#include "core/app_paths.h"
#include "core/updates/patch_manager.h"
#include "support/backend_peer.h"
#include "support/task_runner.h"
#include "support/test_tls.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

// A 64 MB pack downloaded over HTTPS from a loopback peer (in a thread of its own, so
// its encryption does not count against the client), hashed as it streams; against
// hashing the same bytes in memory, and the longest pause of the main loop meanwhile.
void bench_updates()
{
    constexpr qint64 SIZE = qint64(64) << 20;
    constexpr double FRAME_NS = 16.7e6;
    TestTls::trust();
    QTemporaryDir dir;
    AppPaths::set_data_dir(dir.path());

    QByteArray body(SIZE, Qt::Uninitialized);
    // The fixed seed gives the same bytes, and so the same digest, on every run.
    QRandomGenerator gen(7);
    // The range is counted in 32-bit words, hence SIZE / 4.
    gen.fillRange(reinterpret_cast<quint32 *>(body.data()), SIZE / 4);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());

    QThread worker;
    worker.start();
    auto *peer = new BackendPeer;
    peer->moveToThread(&worker);
    bool listening = false;
    // The peer is set up in its own thread, and the blocking call makes sure listening is written
    // before it's read below. The worker must already be running, or this would wait forever.
    QMetaObject::invokeMethod(
        peer,
        [&] {
            listening = peer->listen_tls();
            peer->route(QStringLiteral("GET"), QStringLiteral("/pack.rcc"),
                        [&body](const BackendPeer::Request &) { return BackendPeer::Answer::bytes(200, body); });
        },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        std::printf("bench_updates: cannot listen on loopback\n");
    } else {
        PatchManager pm(nullptr, QStringLiteral("1.0.0"));
        pm.start();
        // The target version equals the one given to PatchManager above, and the digest and size
        // describe the exact body being served.
        const QVariantMap manifest{{"targetApkVersion", "1.0.0"},
                                   {"patchVersion", 1},
                                   {"pckUrl", peer->base_url() + QStringLiteral("/pack.rcc")},
                                   {"sha256", digest},
                                   {"sizeBytes", SIZE}};
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            (void)QCryptographicHash::hash(body, QCryptographicHash::Sha256);
            const double in_memory = double(t.nsecsElapsed());

            auto result = TaskRunner::start(pm.download_and_stage(manifest));
            QEventLoop loop;
            QElapsedTimer gap;
            qint64 longest = 0;
            QTimer probe; // fires once per pass of the main loop
            probe.setInterval(0);
            // If something holds the main loop for 40 ms, the next timeout sees a gap of about 40
            // ms. Polling the result here also catches a download that finished before exec began.
            QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
                longest = qMax(longest, gap.nsecsElapsed());
                gap.restart();
                if (result->has_value())
                    loop.quit();
            });
            t.restart();
            gap.start();
            probe.start();
            loop.exec();
            const double streamed = double(t.nsecsElapsed());
            if (!(*result)->value(QStringLiteral("ok")).toBool()) {
                std::printf("bench_updates: download failed: %s\n",
                            qPrintable((*result)->value(QStringLiteral("error")).toString()));
                break;
            }
            bench_print(QStringLiteral("SHA-256 of 64 MB in memory"), in_memory);
            bench_print(QStringLiteral("64 MB pack over HTTPS, hashed as it streams"), streamed, in_memory);
            bench_print(QStringLiteral("longest main-loop pause (vs a 16.7 ms frame)"), double(longest), FRAME_NS);
        }
    }
    // The peer is deleted in the thread it lives in, and before quit, since the blocking call
    // needs that thread's event loop to run it. This also happens when listening failed.
    QMetaObject::invokeMethod(peer, [peer] { delete peer; }, Qt::BlockingQueuedConnection);
    worker.quit();
    // A QThread must have finished before its object is destroyed.
    worker.wait();
}
