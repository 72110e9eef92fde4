// Draws every character look the living boards dress their pieces in, and the props the
// actors share, seeded so every build draws the same pictures:
//   scenes/match/living/looks/<look>/sheet.png, sheet_mask.png, sheet.json
//     for the 20 base looks and the "_vip" and "_premium" variants of each but the default
//   scenes/match/living/props/*.png, scenes/match/living/star.png, two badge icons
// and then checks what it wrote (every clip the program plays, frames within the grid,
// the mask the sheet's size, the foot inside the frame).
//   torva_living_art <output dir>        draw, then check
//   torva_living_art check <output dir>  check only

#include "characters.h"
#include "clips.h"
#include "props.h"

#include "living/looks.h"
#include "living/sheet_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace living_art;

namespace {

// One frame in design units, and design units per sheet pixel.
constexpr double FRAME_W = 96, FRAME_H = 112;
// At 1.0 a frame is exactly 96 by 112 pixels. The cell size is truncated to int, so a value that
// doesn't divide both evenly would make cells smaller than the area drawn into them.
constexpr double PX = 1.0;
// Where the rig's origin lands in a frame. Poses have negative y above the ground, so 106 units
// are free above the foot and 6 below it.
constexpr QPointF FOOT{48, 106};
constexpr double CELL_W_AT_CUT = 84;
// Frames per row, filled left to right and then down. The sheet is 9 * 96 = 864 pixels wide and
// only its height varies with the number of frames.
constexpr int COLS = 9;

// One folder to draw. look is borrowed from the list behind all_looks(), so that list must stay in
// place until the workers have finished.
struct Job
{
    const LookDef *look;
    int tier; // 0 base, 1 vip, 2 premium
    QString folder;
};

// Tiers count from 1 in the list, so tier 1 reads TIERS.at(0) and tier 0 adds no suffix. Drawing
// and checking both build their paths here and so agree on them.
QString folder_of(const QString &look, int tier)
{
    return tier == 0 ? look : look + QLatin1Char('_') + Looks::TIERS.at(tier - 1);
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
// leaves the previous file whole. commit() also reports an earlier failed write, which is why the
// result of write() isn't tested.
bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

// Rounds to two decimals, so 47.128 is stored as 47.13.
QJsonArray pt(QPointF p)
{
    return QJsonArray{qRound(p.x() * 100) / 100.0, qRound(p.y() * 100) / 100.0};
}

// Draws one look's sheet and mask and writes its three files.
QString draw_look(const QString &root, const Job &job, const std::vector<Clip> &clips)
{
    int frames = 0;
    for (const Clip &c : clips)
        frames += int(c.frames.size());
    // Rounds up so a partly filled last row still gets its space: 20 frames give (20 + 8) / 9 = 3
    // rows.
    const int rows = (frames + COLS - 1) / COLS;
    const int fw = int(FRAME_W / PX), fh = int(FRAME_H / PX);
    QImage sheet(COLS * fw, rows * fh, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    // Black means no team cloth, so whatever draw_character leaves unpainted in the mask stays
    // untinted.
    QImage mask(sheet.size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter pc(&sheet), pm(&mask);
    pc.setRenderHint(QPainter::Antialiasing);
    pm.setRenderHint(QPainter::Antialiasing);

    QJsonObject clip_table;
    int index = 0;
    for (const Clip &c : clips) {
        QJsonArray lantern;
        const int start = index;
        for (const Pose &pose : c.frames) {
            // Frame 10 is column 1, row 1, so its cell starts at (96, 112) and its foot lands at
            // (144, 218).
            const QPointF cell((index % COLS) * fw, (index / COLS) * fh);
            // Both painters get the same clip and transform, which keeps each mask pixel over its
            // sheet pixel.
            for (QPainter *p : {&pc, &pm}) {
                p->save();
                // Set before the transforms because the rectangle is in sheet pixels. It stops a
                // wide pose from spilling into the neighbouring frames.
                p->setClipRect(QRectF(cell, QSizeF(fw, fh)));
                p->translate(cell);
                p->scale(1 / PX, 1 / PX);
                p->translate(FOOT);
            }
            draw_character(pc, pm, *job.look, job.tier, pose);
            pc.restore();
            pm.restore();
            // One point per frame, in design units from the frame's top left corner, so held light
            // can follow the pose.
            lantern.append(pt(FOOT + lantern_point(*job.look, pose)));
            ++index;
        }
        clip_table.insert(c.name, QJsonObject{{"start", start},
                                               {"n", int(c.frames.size())},
                                               {"secs", c.secs},
                                               {"loop", c.loop},
                                               {"flip", false},
                                               {"lantern", lantern}});
    }
    // Both painters must let go of their images before the pixels are read and saved below.
    pc.end();
    pm.end();

    // The character's size from the first idle frame, and the cloth's mean grey, which the
    // seat shader maps onto the pure team paint.
    int top = fh, left = fw, right = 0;
    double grey_sum = 0, grey_n = 0, mask_max = 0;
    // Only the top left cell is scanned, so the size and grey describe the idle pose only while
    // make_clips() puts that clip first.
    for (int y = 0; y < fh; ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(sheet.constScanLine(y));
        const QRgb *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < fw; ++x) {
            // The threshold keeps faint edge pixels from widening the measured figure.
            if (qAlpha(s[x]) > 60) {
                top = std::min(top, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
            const double mv = qRed(m[x]) / 255.0;
            mask_max = std::max(mask_max, mv);
            // At full alpha a premultiplied colour equals the plain one, so the grey needs no
            // division. Soft mask edges are left out because they mix in other paint.
            if (mv > 0.9 && qAlpha(s[x]) == 255) {
                grey_sum += qGray(s[x]) / 255.0;
                grey_n += 1;
            }
        }
    }
    const double h = (FOOT.y() / PX - top) * PX;
    // Takes 80% of the drawn span, but at least 40: columns 20 to 75 are 56 wide, giving 44.8,
    // stored as 45.
    const double w = std::max(40.0, (right - left + 1) * PX * 0.8);
    // A look without solid cloth has nothing to average, so it gets a fixed grey instead of a
    // division by zero.
    const double grey = grey_n > 0 ? grey_sum / grey_n : 0.65;
    // The single lantern point is the idle clip's first, beside the per-frame lists under clips.
    // mask_max has a floor of 0.01, so an empty mask doesn't store zero.
    QJsonObject meta{{"foot", pt(FOOT)},
                     {"lantern", clip_table.value("idle").toObject().value("lantern").toArray().at(0)},
                     {"cell_w_at_cut", CELL_W_AT_CUT},
                     {"w", qRound(w)},
                     {"h", qRound(h)},
                     {"px", PX},
                     {"cols", COLS},
                     {"rows", rows},
                     {"clips", clip_table},
                     {"tint", QJsonObject{{"grey", qRound(grey * 1000) / 1000.0},
                                          {"mask_max", qRound(std::max(mask_max, 0.01) * 1000) / 1000.0},
                                          {"lin", QJsonArray{1.0, 1.0, 1.0}},
                                          {"quad", QJsonArray{0.22, 0.22, 0.22}}}}};
    // Pieces are joined without separators: main() adds the slash to root, and DIR has to bring
    // its own.
    const QString dir = root + Looks::DIR + job.folder + QLatin1Char('/');
    QDir().mkpath(dir);
    if (!sheet.save(dir + "sheet.png", "PNG"))
        return QStringLiteral("cannot write %1sheet.png").arg(dir);
    if (!mask.convertToFormat(QImage::Format_Grayscale8).save(dir + "sheet_mask.png", "PNG"))
        return QStringLiteral("cannot write %1sheet_mask.png").arg(dir);
    // Written last, so a new sheet.json appears only once both images are saved.
    if (!write_bytes(dir + "sheet.json", QJsonDocument(meta).toJson(QJsonDocument::Indented)))
        return QStringLiteral("cannot write %1sheet.json").arg(dir);
    return {};
}

// Pairs each listed look with its drawing. One missing drawing empties the whole list, which
// main() takes as failure before anything is written.
std::vector<Job> jobs()
{
    std::vector<Job> out;
    const std::vector<LookDef> &defs = all_looks();
    for (const QString &name : Looks::ALL) {
        const LookDef *def = nullptr;
        for (const LookDef &d : defs)
            if (d.name == name)
                def = &d;
        if (!def) {
            std::fprintf(stderr, "torva_living_art: no drawing for the look %s\n", qPrintable(name));
            return {};
        }
        // Runs up to and including size(), since tier 0 is the base. With 20 looks and two tiers
        // this makes 20 + 19 * 2 = 58 jobs.
        for (int tier = 0; tier <= Looks::TIERS.size(); ++tier) {
            if (tier > 0 && name == Looks::DEFAULT)
                continue;
            out.push_back({def, tier, folder_of(name, tier)});
        }
    }
    return out;
}

// Walks the same looks and tiers as jobs() but reads everything back from disk, so it also works
// without drawing first. Returns the process exit code.
int check(const QString &root)
{
    int bad = 0;
    int folders = 0;
    for (const QString &name : Looks::ALL) {
        for (int tier = 0; tier <= Looks::TIERS.size(); ++tier) {
            if (tier > 0 && name == Looks::DEFAULT)
                continue;
            ++folders;
            const QString dir = root + Looks::DIR + folder_of(name, tier) + QLatin1Char('/');
            QFile f(dir + "sheet.json");
            QStringList problems;
            QJsonObject meta;
            if (!f.open(QIODevice::ReadOnly)) {
                problems << QStringLiteral("no sheet.json");
            } else {
                QString error;
                meta = SheetCheck::parse(f.read(SheetCheck::MAX_JSON_BYTES), &error);
                if (!error.isEmpty())
                    problems << error;
            }
            // size() reads the image header without decoding the pixels. A file that can't be read
            // gives an invalid size, which is passed on to the sheet check.
            const QSize sheet = QImageReader(dir + "sheet.png").size();
            const QSize mask = QImageReader(dir + "sheet_mask.png").size();
            if (problems.isEmpty())
                problems = SheetCheck::problems(meta, sheet, mask, SheetCheck::PLAYED_CLIPS);
            for (const QString &p : problems)
                std::fprintf(stderr, "torva_living_art: %s: %s\n", qPrintable(folder_of(name, tier)), qPrintable(p));
            // Counts folders with problems, not single problems.
            bad += problems.isEmpty() ? 0 : 1;
        }
    }
    for (const QString &prop : {Looks::STANDS}) {
        const QSize s = QImageReader(root + prop).size();
        // The strip has to divide into equal frames.
        if (!s.isValid() || s.width() % Looks::STAND_FRAMES != 0) {
            std::fprintf(stderr, "torva_living_art: %s is missing or not %d frames wide\n", qPrintable(prop), Looks::STAND_FRAMES);
            ++bad;
        }
    }
    if (bad)
        return 1;
    std::printf("torva_living_art: %d look folders checked\n", folders);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Needs both arguments: "check" on its own is taken as an output directory of that name.
    if (args.size() == 2 && args.at(0) == QLatin1String("check"))
        return check(args.at(1) + QLatin1Char('/'));
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: torva_living_art <output dir> | torva_living_art check <output dir>\n");
        return 2;
    }
    const QString root = args.at(0) + QLatin1Char('/');
    const std::vector<Job> all = jobs();
    if (all.empty())
        return 1;
    // Built once and only read by the workers, so it needs no lock.
    const std::vector<Clip> clips = make_clips();
    std::atomic<size_t> next{0};
    std::mutex lock;
    QStringList errors;
    // A few looks at a time: the build runs beside other work.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < n; ++i)
        workers.emplace_back([&] {
            // next++ hands out each index once, so no two workers write the same folder. An index
            // past the end stops the worker.
            for (size_t j = next++; j < all.size(); j = next++) {
                const QString e = draw_look(root, all[j], clips);
                if (!e.isEmpty()) {
                    // The error list is the only thing the workers change together. After the
                    // joins the main thread uses it without the lock.
                    std::lock_guard<std::mutex> g(lock);
                    errors << e;
                }
            }
        });
    for (std::thread &t : workers)
        t.join();
    QStringList props;
    if (!write_props(root, &props))
        errors << QStringLiteral("cannot write the props");
    for (const QString &e : errors)
        std::fprintf(stderr, "torva_living_art: %s\n", qPrintable(e));
    // The check runs only after every write succeeded, as leftovers from an earlier run could
    // otherwise pass for new files.
    return errors.isEmpty() ? check(root) : 1;
}
