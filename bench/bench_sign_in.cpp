#include "benches.h"

#include <QProcess>
#include <cstdio>

// Guest sign-in to home's first frame over a slow loopback service: the client's start-up
// runs in a process of its own (torva_bench_sign_in), which times its rounds beside a
// bare request to the same service and prints the figures.
void bench_sign_in()
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    p.start(QStringLiteral(TORVA_BENCH_SIGN_IN));
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        std::printf("bench_sign_in: no figure (exit %d)\n", p.exitCode());
}
