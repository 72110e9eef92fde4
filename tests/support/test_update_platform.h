#pragma once

#include "core/updates/update_platform.h"

#include <QStringList>

// The update flow's system calls, recorded; acts as whichever system a test asks for.
// Installs itself while it lives.
class TestUpdatePlatform final : public UpdatePlatform
{
public:
    TestUpdatePlatform() { UpdatePlatform::set_current(this); }
    ~TestUpdatePlatform() override { UpdatePlatform::set_current(nullptr); }

    System as = System::Other;
    bool plugin_present = false;
    QStringList opened;      // URLs handed to the system
    QStringList installed;   // paths handed to installApk
    QStringList plugins;     // plugin names asked to install
    int restarts = 0;

    System system() const override { return as; }
    bool has_plugin(const QString &name) const override { return plugin_present && !name.isEmpty(); }
    void install_apk(const QString &plugin, const QString &path) override
    {
        plugins << plugin;
        installed << path;
    }
    bool open_url(const QUrl &url) override
    {
        opened << url.toString();
        return true;
    }
    void restart_and_quit() override { ++restarts; }
};
