/*
 * Answers what avatars exist, what they cost and where their images are, from one process-wide
 * State. The first catalog getter loads the manifest, and built-in values stand in for what it
 * lacks. Prices share that State but arrive separately, from the economy record or a direct call.
 * A look string is split into a configuration, can be checked against the catalog's lists, and is
 * turned into an image path.
 */
#include "shared/catalog/avatar_catalog.h"

#include "core/asset_resolver.h"
#include "core/json_read.h"
#include "shared/catalog/catalog_host.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cmath>

namespace {

// The initialisers are the fallback catalog: a default-constructed Manifest is what callers get
// when the file is missing or unusable. They include the default look, so that look stays valid
// then.
struct Manifest
{
    QStringList characters{QStringLiteral("female_astronaut"), QStringLiteral("male_viking")};
    QStringList expressions{QStringLiteral("neutral"), QStringLiteral("angry"), QStringLiteral("thinking")};
    QStringList tiers{QStringLiteral("normal"), QStringLiteral("vip"), QStringLiteral("premium")};
    QHash<QString, QString> names;
    QList<int> sizes{512};
    int canvas_w = 512;
    int canvas_h = 512;
    QRect square{0, 0, 512, 512};
    QRect head{96, 30, 320, 360};
    QRect face{126, 70, 260, 260};
};

struct State
{
    bool loaded = false;
    QString override_path;
    Manifest manifest;
    int default_price = AvatarCatalog::DEFAULT_PREMIUM_PRICE;
    QHash<QString, int> prices;
};

// A function-local static is built on the first call, so use during start-up does not depend on
// the order in which other globals are initialised.
State &state()
{
    static State s;
    return s;
}

// Keeps one entry per array element, turning other values into text: 7 becomes "7". The list is
// therefore empty only if the array is.
QStringList text_list(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        out << (e.isString() ? e.toString() : e.toVariant().toString());
    return out;
}

// Leaves *out untouched on failure, so a caller can put a default there first and ignore the
// result, as configure_from() does.
bool whole_number(const QJsonValue &v, int *out)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return false;
    *out = JsonRead::whole(v);
    return true;
}

// Takes [x, y, width, height] as a whole or not at all: three numbers, or one text among four,
// give the fallback. Signs and sizes are not checked here.
QRect rect_or(const QJsonValue &v, const QRect &fallback)
{
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 4)
        return fallback;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        if (!whole_number(a.at(i), &n[i]))
            return fallback;
    }
    return QRect(n[0], n[1], n[2], n[3]);
}

// The three name lists are required, and one that is missing or empty discards the whole file,
// even if the other two are good. The remaining fields are optional and fall back one by one.
Manifest parse(const QString &label, const QByteArray &text, bool *ok)
{
    *ok = false;
    Manifest m;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        qCritical().noquote() << QStringLiteral("AvatarCatalog: failed to parse %1").arg(label);
        return Manifest{};
    }
    const QJsonObject o = doc.object();
    for (const char *key : {"characters", "expressions", "tiers"}) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isArray() || v.toArray().isEmpty()) {
            qWarning().noquote() << QStringLiteral("AvatarCatalog: %1 parsed but missing required fields; using fallback").arg(label);
            return Manifest{};
        }
    }
    m.characters = text_list(o.value(QLatin1String("characters")));
    m.expressions = text_list(o.value(QLatin1String("expressions")));
    m.tiers = text_list(o.value(QLatin1String("tiers")));
    const QJsonValue names = o.value(QLatin1String("displayNames"));
    if (names.isObject()) {
        const QJsonObject n = names.toObject();
        for (auto it = n.begin(); it != n.end(); ++it) {
            const QJsonValue fa = it.value().toObject().value(QLatin1String("fa"));
            if (fa.isString())
                m.names.insert(it.key(), fa.toString());
        }
    }
    // Collected apart so that a list without a usable size keeps the built-in one: [256, 0, "x"]
    // gives {256}, while [0] leaves {512}. At least one positive size thus remains for
    // pick_size().
    QList<int> sizes;
    for (const QJsonValue &e : o.value(QLatin1String("sizes")).toArray()) {
        int n = 0;
        if (whole_number(e, &n) && n > 0)
            sizes << n;
    }
    if (!sizes.isEmpty())
        m.sizes = sizes;
    int w = 0, h = 0;
    if (whole_number(o.value(QLatin1String("canvasWidth")), &w) && w > 0)
        m.canvas_w = w;
    if (whole_number(o.value(QLatin1String("canvasHeight")), &h) && h > 0)
        m.canvas_h = h;
    const QJsonObject layout = o.value(QLatin1String("layout")).toObject();
    m.square = rect_or(layout.value(QLatin1String("squareCrop")), m.square);
    m.head = rect_or(layout.value(QLatin1String("head")), m.head);
    m.face = rect_or(layout.value(QLatin1String("face")), m.face);
    *ok = true;
    return m;
}

const Manifest &manifest()
{
    State &s = state();
    if (s.loaded)
        return s.manifest;
    // Set before the file is opened, so a failed load is not repeated, nor its warning logged
    // again, on each getter call. Only reset_for_test() makes it load again.
    s.loaded = true;
    const QString label = s.override_path.isEmpty() ? AvatarCatalog::MANIFEST_PATH : s.override_path;
    // An override path is opened as given; only the packaged path goes through the resolver.
    QFile file(s.override_path.isEmpty() ? AssetResolver::resolve(AvatarCatalog::MANIFEST_PATH) : s.override_path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("AvatarCatalog: %1 not found; using fallback.").arg(label);
        s.manifest = Manifest{};
        return s.manifest;
    }
    bool ok = false;
    s.manifest = parse(label, file.readAll(), &ok);
    return s.manifest;
}

// Accepts ASCII letters, digits and underscore. Slashes and dots fail, so a part cannot add a
// folder or an extension to the path built from it. An empty part fails too.
bool plain_name(const QString &part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

} // namespace

// Only empty parts are replaced; unknown names are kept and left for is_valid() to reject.
AvatarConfiguration::AvatarConfiguration(const QString &character, const QString &expression, const QString &tier)
    : Character(character.isEmpty() ? DEFAULT_CHARACTER : character),
      Expr(expression.isEmpty() ? DEFAULT_EXPRESSION : expression),
      Tier(tier.isEmpty() ? DEFAULT_TIER : tier)
{
}

QString AvatarConfiguration::to_config_string() const
{
    return QStringLiteral("%1|%2|%3").arg(Character, Expr, Tier);
}

AvatarConfiguration AvatarConfiguration::from_config_string(const QString &config_string)
{
    if (config_string.isEmpty())
        return AvatarConfiguration();
    // Empty parts have to be kept so that their places still count: "male_viking||vip" has three
    // parts and becomes male_viking, neutral, vip. Two parts are not repaired but give the whole
    // default look.
    const QStringList parts = config_string.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != 3) {
        qWarning().noquote() << QStringLiteral("AvatarConfiguration: invalid config string '%1'").arg(config_string);
        return AvatarConfiguration();
    }
    return AvatarConfiguration(parts.at(0), parts.at(1), parts.at(2));
}

bool AvatarConfiguration::is_valid() const
{
    return AvatarCatalog::characters().contains(Character) && AvatarCatalog::expressions().contains(Expr)
           && AvatarCatalog::tiers().contains(Tier);
}

// Picks character and expression at random, while the tier stays the default. Both lists must be
// non-empty for the index to be valid, which parse() and the fallback ensure; the upper bound is
// exclusive.
AvatarConfiguration AvatarConfiguration::create_random()
{
    const QStringList chars = AvatarCatalog::characters();
    const QStringList exprs = AvatarCatalog::expressions();
    auto *rng = QRandomGenerator::global();
    return AvatarConfiguration(chars.at(int(rng->bounded(quint32(chars.size())))),
                               exprs.at(int(rng->bounded(quint32(exprs.size())))), DEFAULT_TIER);
}

QString AvatarConfiguration::to_string() const
{
    return QStringLiteral("Avatar(%1, %2, %3)").arg(Character, Expr, Tier);
}

QStringList AvatarCatalog::characters() { return manifest().characters; }
QStringList AvatarCatalog::expressions() { return manifest().expressions; }
QStringList AvatarCatalog::tiers() { return manifest().tiers; }
QList<int> AvatarCatalog::sizes() { return manifest().sizes; }
int AvatarCatalog::canvas_width() { return manifest().canvas_w; }
int AvatarCatalog::canvas_height() { return manifest().canvas_h; }
QRect AvatarCatalog::square_crop_rect() { return manifest().square; }
QRect AvatarCatalog::head_rect() { return manifest().head; }
QRect AvatarCatalog::face_rect() { return manifest().face; }

// Without a Persian name the key itself is made readable: "male_viking" becomes "Male Viking".
QString AvatarCatalog::display_name(const QString &character)
{
    const QString name = manifest().names.value(character);
    if (!name.isEmpty())
        return name;
    QStringList words = character.split(QLatin1Char('_'));
    for (QString &w : words) {
        if (!w.isEmpty())
            w = w.left(1).toUpper() + w.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

bool AvatarCatalog::premium_for_sale(const QString &character)
{
    return !character.startsWith(QLatin1String("neutral_"));
}

int AvatarCatalog::premium_price(const QString &character)
{
    manifest();
    const State &s = state();
    // The floor of 1 is applied on reading as well, because the price table can hold zero or
    // negative numbers. A character without an entry costs the default price.
    return qMax(1, s.prices.value(character, s.default_price));
}

void AvatarCatalog::configure_from_economy()
{
    const CatalogHost *host = CatalogHost::current();
    // Without a host the empty record has no "avatars" object, so the current prices stay as they
    // are.
    configure_from(host ? host->economy() : QJsonObject());
}

// A record without "avatars" changes nothing. With it, the default price is set anew, to 100 if
// the field is unusable, but the price table is replaced only if "prices" is an object; otherwise
// the earlier entries remain.
void AvatarCatalog::configure_from(const QJsonObject &economy)
{
    const QJsonValue avatars = economy.value(QLatin1String("avatars"));
    if (!avatars.isObject())
        return;
    const QJsonObject a = avatars.toObject();
    State &s = state();
    int price = DEFAULT_PREMIUM_PRICE;
    whole_number(a.value(QLatin1String("defaultPremiumPrice")), &price);
    s.default_price = qMax(1, price);
    const QJsonValue prices = a.value(QLatin1String("prices"));
    if (prices.isObject()) {
        s.prices.clear();
        const QJsonObject p = prices.toObject();
        for (auto it = p.begin(); it != p.end(); ++it) {
            int n = 0;
            // Prices sent as text are accepted: "250" gives 250. Text that is no number gives 0,
            // which premium_price() reports as 1.
            if (!whole_number(it.value(), &n))
                n = it.value().toVariant().toInt();
            s.prices.insert(it.key(), n);
        }
    }
}

// Adds to or overwrites the table entry by entry; prices for characters not named here stay.
void AvatarCatalog::set_premium_prices(const QHash<QString, int> &prices)
{
    for (auto it = prices.begin(); it != prices.end(); ++it)
        state().prices.insert(it.key(), it.value());
}

void AvatarCatalog::reset_for_test(const QString &manifest_path)
{
    // The whole state is replaced first, since doing it after setting the path would erase the
    // path.
    state() = State{};
    state().override_path = manifest_path;
}

QString AvatarAssetPath::full_body(const AvatarConfiguration &config, int size)
{
    Q_UNUSED(size);
    // Looks arrive from other players and the catalog: only plain names become a path.
    const bool plain = plain_name(config.Character) && plain_name(config.Expr) && plain_name(config.Tier);
    // One odd part replaces the whole look, not just that part. The default look gives
    // "assets/ui/avatar/gemini/female_astronaut/female_astronaut_neutral_normal.png".
    const AvatarConfiguration look = plain ? config : AvatarConfiguration();
    return QStringLiteral("%1%2/%2_%3_%4.png").arg(AVATAR_ROOT, look.Character, look.Expr, look.Tier);
}

// Takes the smallest size that covers the display, or the largest there is if none does. With
// sizes 256, 512 and 1024, an edge of 300 gives 512 and an edge of 2000 gives 1024. The order of
// the list does not matter.
int AvatarAssetPath::pick_size(int display_longest_edge)
{
    int largest = 0;
    int best = 0;
    for (int size : AvatarCatalog::sizes()) {
        largest = qMax(largest, size);
        if (size >= display_longest_edge && (best == 0 || size < best))
            best = size;
    }
    return best > 0 ? best : largest;
}
