/*
 * Checks a sprite sheet's JSON description against the pixel sizes of the sheet and its mask, and
 * answers with readable messages instead of a plain yes or no. parse() turns bytes into an object,
 * and problems() walks that object, testing a value's type with the small predicates before it
 * computes with it. Faults are gathered so that one run reports as many as it can; only a clips
 * value that is not an object ends the walk early.
 */
#include "living/sheet_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace SheetCheck {

namespace {

// Accepts a JSON number without a fraction inside lo..hi, both ends included: 3.0 passes, 3.5 and
// the string "3" do not. The range also keeps the later toInt() calls and sums well within an int.
bool whole(const QJsonValue &v, double lo, double hi)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi;
}

bool positive(const QJsonValue &v)
{
    return v.isDouble() && std::isfinite(v.toDouble()) && v.toDouble() > 0;
}

// toArray() gives an empty array for any other type, and the size test comes before the elements
// are read, so a malformed value simply fails.
bool point(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return v.isArray() && a.size() == 2 && a.at(0).isDouble() && a.at(1).isDouble() && std::isfinite(a.at(0).toDouble())
           && std::isfinite(a.at(1).toDouble());
}

bool triple(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 3)
        return false;
    for (const QJsonValue &x : a)
        if (!x.isDouble() || !std::isfinite(x.toDouble()))
            return false;
    return true;
}

} // namespace

// An empty object is also what a valid {} yields, so a caller tells failure from an empty
// description by the error text. error may be null, and it is left untouched on success.
QJsonObject parse(const QByteArray &bytes, QString *error)
{
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &e);
    if (e.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("not JSON (%1 at %2)").arg(e.errorString()).arg(e.offset);
        return {};
    }
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("not a JSON object");
        return {};
    }
    return doc.object();
}

QStringList problems(const QJsonObject &meta, QSize sheet, QSize mask, const QStringList &required)
{
    QStringList out;
    if (!point(meta.value(QLatin1String("foot"))))
        out << QStringLiteral("foot is not a point");
    if (!positive(meta.value(QLatin1String("cell_w_at_cut"))))
        out << QStringLiteral("cell_w_at_cut is not a positive number");
    for (const char *k : {"w", "h"})
        if (!positive(meta.value(QLatin1String(k))))
            out << QStringLiteral("%1 is not a positive number").arg(QLatin1String(k));
    // px is optional: absent is fine and counts as 1 in the foot test below, but a value that is
    // present has to be positive.
    if (meta.contains(QLatin1String("px")) && !positive(meta.value(QLatin1String("px"))))
        out << QStringLiteral("px is not a positive number");
    const bool grid = whole(meta.value(QLatin1String("cols")), 1, MAX_GRID) && whole(meta.value(QLatin1String("rows")), 1, MAX_GRID);
    if (!grid)
        out << QStringLiteral("cols and rows are not whole numbers from 1 to %1").arg(MAX_GRID);
    // A bad grid counts as 1 x 1 from here on, which keeps the divisions defined and lets the clip
    // checks go on against a single frame.
    const int cols = grid ? meta.value(QLatin1String("cols")).toInt() : 1;
    const int rows = grid ? meta.value(QLatin1String("rows")).toInt() : 1;
    const int frames = cols * rows;
    // The division is whole-number, as the frame size is: 100 pixels over 64 columns gives 1 and
    // is refused. The grid test comes first so that a bad grid is not reported twice.
    if (!sheet.isValid() || sheet.isEmpty())
        out << QStringLiteral("no sheet image");
    else if (grid && (sheet.width() / cols < 2 || sheet.height() / rows < 2))
        out << QStringLiteral("a sheet of %1 x %2 pixels is too small for a %3 x %4 grid")
                   .arg(sheet.width()).arg(sheet.height()).arg(cols).arg(rows);
    if (!mask.isValid())
        out << QStringLiteral("no mask image");
    else if (mask != sheet)
        out << QStringLiteral("the mask is %1 x %2, the sheet %3 x %4")
                   .arg(mask.width()).arg(mask.height()).arg(sheet.width()).arg(sheet.height());
    // The foot lies inside one frame.
    if (grid && point(meta.value(QLatin1String("foot"))) && sheet.isValid() && !sheet.isEmpty()) {
        // The foot is measured in frame pixels times px. A 1024 wide sheet with 8 columns and px 2
        // allows x from 0 to 256, edges included.
        const double px = positive(meta.value(QLatin1String("px"))) ? meta.value(QLatin1String("px")).toDouble() : 1.0;
        const QJsonArray f = meta.value(QLatin1String("foot")).toArray();
        const double fw = sheet.width() / cols * px, fh = sheet.height() / rows * px;
        if (f.at(0).toDouble() < 0 || f.at(0).toDouble() > fw || f.at(1).toDouble() < 0 || f.at(1).toDouble() > fh)
            out << QStringLiteral("the foot lies outside the frame");
    }
    const QJsonValue clips_v = meta.value(QLatin1String("clips"));
    // The remaining checks need the clips, so missing required clips and a bad tint are not
    // reported in this case.
    if (!clips_v.isObject()) {
        out << QStringLiteral("clips is not an object");
        return out;
    }
    const QJsonObject clips = clips_v.toObject();
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        const QString &name = it.key();
        if (!it.value().isObject()) {
            out << QStringLiteral("clip %1 is not an object").arg(name);
            continue;
        }
        const QJsonObject c = it.value().toObject();
        // Both numbers have to be sound before they are added or printed; otherwise the clip gets
        // one message and its other fields are skipped.
        const bool sound = whole(c.value(QLatin1String("start")), 0, MAX_GRID * MAX_GRID)
                           && whole(c.value(QLatin1String("n")), 1, MAX_GRID * MAX_GRID);
        if (!sound) {
            out << QStringLiteral("clip %1 has no whole start and n").arg(name);
            continue;
        }
        const int start = c.value(QLatin1String("start")).toInt(), n = c.value(QLatin1String("n")).toInt();
        // Frames count from 0, so a 4 x 4 grid has 0 to 15: start 12 with n 4 just fits, n 5 does
        // not.
        if (start + n > frames)
            out << QStringLiteral("clip %1 runs past the grid (%2 + %3 > %4)").arg(name).arg(start).arg(n).arg(frames);
        const QJsonValue secs = c.value(QLatin1String("secs"));
        // A missing or null secs is accepted. The loop and flip flags below are stricter, and a
        // null there is a fault.
        if (!secs.isUndefined() && !secs.isNull() && !positive(secs))
            out << QStringLiteral("clip %1 has secs that are not a positive number").arg(name);
        for (const char *k : {"loop", "flip"})
            if (c.contains(QLatin1String(k)) && !c.value(QLatin1String(k)).isBool())
                out << QStringLiteral("clip %1 has %2 that is not true or false").arg(name, QLatin1String(k));
        if (c.contains(QLatin1String("lantern"))) {
            const QJsonArray l = c.value(QLatin1String("lantern")).toArray();
            // The list must match n exactly, one point per frame. A value that is not an array
            // reads as empty and fails, since n is at least 1.
            bool ok = c.value(QLatin1String("lantern")).isArray() && l.size() == n;
            for (const QJsonValue &p : l)
                ok = ok && point(p);
            if (!ok)
                out << QStringLiteral("clip %1 has no lantern point for each of its %2 frames").arg(name).arg(n);
        }
    }
    // Only presence is tested; a clip that exists but is broken was already reported in the loop
    // above.
    for (const QString &name : required)
        if (!clips.contains(name))
            out << QStringLiteral("clip %1 is missing").arg(name);
    if (meta.contains(QLatin1String("tint"))) {
        // A tint that is not an object reads as an empty one, so it fails on its missing keys with
        // the same message.
        const QJsonObject t = meta.value(QLatin1String("tint")).toObject();
        if (!positive(t.value(QLatin1String("grey"))) || !positive(t.value(QLatin1String("mask_max")))
            || !triple(t.value(QLatin1String("lin"))) || !triple(t.value(QLatin1String("quad"))))
            out << QStringLiteral("tint is not {grey, mask_max, lin, quad}");
    }
    return out;
}

} // namespace SheetCheck
