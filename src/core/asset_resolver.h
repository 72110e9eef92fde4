#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The one place that turns a packaged resource path into the file to read.
// Paths are given in any of the forms the tree uses: "assets/ui/x.png",
// ":/assets/ui/x.png" or "qrc:/assets/ui/x.png". Installed layers (a patch pack,
// a mirrored remote copy) are asked first, in that order; the packaged file is
// the answer when neither has it. Installed layers replace data, never code: a pack
// serves pictures, sounds, video and JSON, the mirror pictures and video; scenes,
// scripts, module files and shaders always come packaged.
class AssetResolver
{
public:
    // A layer answers with a readable file path for the logical path, or "".
    using Layer = std::function<QString(const QString &logical)>;

    // "assets/ui/x.png" (or "scenes/...") for every accepted form; "" for a path outside
    // the packaged tree, and for one with a ".." segment.
    static QString logical(const QString &path);
    // A path with a ".." segment, in any form: refused everywhere.
    static bool climbs(const QString &path);
    // folder/logical when it stays inside folder, else "". Layers answer through it.
    static QString file_in(const QString &folder, const QString &logical);
    // ":/assets/ui/x.png": the packaged file of a logical path.
    static QString packaged(const QString &path);

    // A path that QFile, QImage and the decoders open; "" for a path with "..".
    static QString resolve(const QString &path);
    // The same as a URL ("qrc:/..." for packaged files, "file:" for installed ones).
    static QUrl resolve_url(const QString &path);
    static QUrl resolve_url(const QUrl &url);
    static bool exists(const QString &path);

    // What each installed layer may answer for, by file kind.
    static bool pack_may_serve(const QString &logical);
    static bool mirror_may_serve(const QString &logical);
    static bool is_picture(const QString &logical);
    static bool is_video(const QString &logical);

    static void set_pack_layer(Layer layer);
    static void set_mirror_layer(Layer layer);
    // Back to packaged files only (tests).
    static void reset();
};
