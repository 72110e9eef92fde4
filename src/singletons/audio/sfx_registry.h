#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The sound-event tables: event name -> sound files (one picked at random per play),
// the interface clicks and the music tracks. Built in, and replaceable table by table
// by the packaged registry file.
class SfxRegistry
{
public:
    // Event tables keep the order of the built-in list for listing; lookups go by name.
    struct Events
    {
        QStringList names;
        QHash<QString, QStringList> files;
        bool contains(const QString &event) const { return files.contains(event); }
    };

    static Events builtin_events();
    static QStringList builtin_ui_clicks();
    // `MusicTrack` records: "key", "display_name", "path".
    static QVariantList builtin_music_tracks();
    static QVariantMap music_track(const QString &key, const QString &display_name, const QString &path);

    // Starts from the built-in tables.
    SfxRegistry();

    // Reads the registry file at `path` (a package path or a local one). A missing,
    // unreadable or malformed file keeps the built-in tables with one warning; each
    // well-typed, non-empty key of a good file replaces its whole table.
    void load(const QString &path);

    const Events &events() const { return _events; }
    const QStringList &ui_clicks() const { return _ui_clicks; }
    const QVariantList &music_tracks() const { return _music_tracks; }

private:
    Events _events;
    QStringList _ui_clicks;
    QVariantList _music_tracks;
};
