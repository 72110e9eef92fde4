/*
 * Registers the packaged font files with Qt, gathers the family names they yield and makes them
 * the application font's families. The list sits in a function-local static that also records that
 * loading succeeded. font() copies the application font, so load() has to run first for these
 * families to appear in it.
 */
#include "shared/ui/ui_fonts.h"

#include "core/asset_resolver.h"

#include <QDebug>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

namespace {
QStringList &loaded_families()
{
    static QStringList f;
    return f;
}
} // namespace

bool UiFonts::load()
{
    if (!loaded_families().isEmpty())
        return true;
    const QStringList files = {
        QStringLiteral(":/assets/fonts/NotoSansArabic-Regular.ttf"),
        QStringLiteral(":/assets/fonts/NotoSansArabic-Bold.ttf"),
        QStringLiteral(":/assets/fonts/NotoSans-Regular.ttf"),
        QStringLiteral(":/assets/fonts/NotoSans-Bold.ttf"),
    };
    QStringList families;
    for (const QString &file : files) {
        const QString path = AssetResolver::resolve(file);
        // A packaged face is read where it lies (the fonts are stored uncompressed):
        // only the tables text needs become resident, and nothing is copied.
        const QResource packaged(path);
        // The byte array only points at the resource's data, so that data must stay in place while
        // the font is registered.
        const int id = packaged.isValid() && packaged.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                 reinterpret_cast<const char *>(packaged.data()), qsizetype(packaged.size())))
                           : QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            qWarning().noquote() << QStringLiteral("UiFonts: cannot load %1").arg(file);
            continue;
        }
        // Regular and bold files can report the same family, so repeats are dropped; file order
        // becomes the order of preference.
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families.append(family);
    }
    // One loaded file is enough for success; with none, the static list stays empty and a later
    // call tries again.
    if (families.isEmpty())
        return false;
    loaded_families() = families;
    QFont f = QGuiApplication::font();
    f.setFamilies(families);
    f.setPixelSize(28);
    QGuiApplication::setFont(f);
    return true;
}

QStringList UiFonts::families()
{
    return loaded_families();
}

QFont UiFonts::font(int pixel_size, bool bold)
{
    QFont f = QGuiApplication::font();
    // Qt rejects pixel sizes of zero or less, so those become 1.
    f.setPixelSize(qMax(1, pixel_size));
    f.setBold(bold);
    return f;
}
