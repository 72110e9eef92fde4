// Records the library of dice throws, checks one, and draws a contact sheet of one.
//   torva_dice_throws write <out.json> [seed]   forty one-die and sixty two-dice throws
//   torva_dice_throws check <file.json>         each die ends flat and at rest, its top
//                                               matches the last pose, impacts in order
//   torva_dice_throws strip <file.json> <out.png> [first] [count]
//                                               top-down poses of count throws (20)
// The throws are simulated with Bullet (see record.cpp). Seeded, so a build always writes
// the same file.
#include "library_file.h"
#include "pose.h"
#include "record.h"
#include "strip.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

using namespace throws;

namespace {

// Used here for the tolerance on a throw's duration; the sample rate itself is read from the
// library's own sim_fps.
constexpr double SIM_FPS = 60.0;

int write(const QString &path, unsigned seed)
{
    Tally tally;
    // The whole library is simulated before the file is opened, so an old file is not truncated
    // until its replacement is in memory.
    const std::string out = record_library(seed, tally);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "dice_throws: cannot write %s\n", qPrintable(path));
        return 1;
    }
    f.write(out.data(), qint64(out.size()));
    std::printf("dice_throws: kept %d recordings (%d with the dice meeting, %d off a wall); dropped %d still "
                "moving, %d not flat, %d too far apart, %d thrown back\n",
                tally.kept, tally.dice_met, tally.off_wall, tally.dropped(Outcome::Restless),
                tally.dropped(Outcome::Cocked), tally.dropped(Outcome::Apart), tally.dropped(Outcome::Backward));
    return 0;
}

// Tests the stored numbers without running the physics again. Faults are counted rather than
// ending the run, so one pass lists them all; the exit code is 1 if there was any.
int check(const QString &path)
{
    // A file that opens but is not a JSON object gives an empty root and gets past this test; the
    // count at the end then reports it.
    QJsonObject root;
    if (!read_library(path, root))
        return 1;
    const QJsonArray throws = root.value("throws").toArray();
    // counts is indexed by the number of dice, 1 or 2; slot 0 stays unused.
    int faults = 0, counts[3] = {0, 0, 0};
    auto fault = [&](int i, const char *why) {
        std::fprintf(stderr, "dice_throws: throw %d: %s\n", i, why);
        ++faults;
    };
    for (int i = 0; i < throws.size(); ++i) {
        const QJsonObject t = throws.at(i).toObject();
        const int n = t.value("dice").toInt();
        const QJsonArray die = t.value("die").toArray();
        // Also guards the index into counts below, which has room for no more than 2.
        if ((n != 1 && n != 2) || die.size() != n) {
            fault(i, "dice is not 1 or 2, or not the number of die records");
            continue;
        }
        ++counts[n];
        const double dur = t.value("dur").toDouble();
        for (const QJsonValue &dv : die) {
            const QJsonObject d = dv.toObject();
            const QJsonArray frames = d.value("frames").toArray();
            // The rest test reads the last two frames. The continue moves on to the next die of
            // the same throw.
            if (frames.size() < 3) {
                fault(i, "too few frames");
                continue;
            }
            const QJsonArray a = frames.at(frames.size() - 1).toArray(), b = frames.at(frames.size() - 2).toArray();
            // A frame holds the centre x, y, z, then the quaternion w, x, y, z.
            if (a.size() != 7 || b.size() != 7) {
                fault(i, "a frame is not seven numbers");
                continue;
            }
            // The recorder ends each track with the same pose twice, so a sound file differs by
            // zero here.
            bool still = true;
            for (int k = 0; k < 7; ++k)
                still = still && std::abs(a.at(k).toDouble() - b.at(k).toDouble()) < 1e-4;
            if (!still)
                fault(i, "a die is still moving in its last frame");
            // The die is a unit cube, so its centre rests half an edge above the table.
            if (std::abs(a.at(2).toDouble() - 0.5) > 1e-3)
                fault(i, "a die does not lie on the table at the end");
            // Frames are stored to five decimals, which leaves the quaternion slightly off unit
            // length.
            const Q q = Q{a.at(3).toDouble(), a.at(4).toDouble(), a.at(5).toDouble(), a.at(6).toDouble()}.normed();
            const int top = top_of(q);
            // About 1.8 degrees of tilt, looser than the recorder's 1 degree, so rounding cannot
            // fail a kept die.
            if (q.apply(AXES[std::size_t(top)]).z < 0.9995)
                fault(i, "a die does not end flat");
            // A missing top reads as -1, which matches no axis index.
            if (d.value("top").toInt(-1) != top)
                fault(i, "top does not match the last pose");
            // N frames span N - 1 intervals: 121 frames at 60 per second last 2 s. The slack is
            // three and a half samples, about 0.058 s.
            if (std::abs(double(frames.size() - 1) / root.value("sim_fps").toDouble() - dur) > 3.5 / SIM_FPS)
                fault(i, "dur does not match the frames");
            // Starts at 0 for each die, so a negative time is a fault too; equal times pass.
            double last_t = 0;
            for (const QJsonValue &m : d.value("impacts").toArray()) {
                const double it = m.toArray().at(0).toDouble();
                if (m.toArray().size() != 4 || it < last_t || it > dur)
                    fault(i, "impacts out of time order");
                last_t = it;
            }
        }
    }
    // Throw -1 stands for the library as a whole.
    if (counts[1] == 0 || counts[2] == 0)
        fault(-1, "no recording of one die or of two dice");
    std::printf("dice_throws: %lld throws (%d of one die, %d of two), %d faults\n", qlonglong(throws.size()),
                counts[1], counts[2], faults);
    return faults ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Handled before the QCoreApplication below is made, since a Qt process may hold just one
    // application object.
    if (args.size() >= 4 && args[1] == "strip")
        return draw_strip(argc, argv, args[2], args[3], args.size() >= 5 ? args[4].toInt() : 0,
                          args.size() >= 6 ? args[5].toInt() : 20);
    // Must precede setlocale, or Qt would put the user's locale back and snprintf could write 0,5
    // into the JSON.
    QCoreApplication app(argc, argv);
    // Qt took the user's locale; the numbers are written with a decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    // A seed that is not a number becomes 0, not the default.
    if (args.size() >= 3 && args[1] == "write")
        return write(args[2], args.size() >= 4 ? args[3].toUInt() : 1402u);
    if (args.size() >= 3 && args[1] == "check")
        return check(args[2]);
    std::fprintf(stderr, "usage: torva_dice_throws write <out.json> [seed] | check <file.json> | "
                         "strip <file.json> <out.png> [first] [count]\n");
    return 2;
}
