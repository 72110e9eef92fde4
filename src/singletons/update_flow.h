#pragma once

#include <QVariantMap>
#include <functional>
#include <qcoro/qcorotask.h>

// What to offer after a version check: the full app update, else a content patch, else
// (unless silent) word that the app is up to date. Keeps no state.
//
// The check record's keys: "ok", "ShouldPrompt", "BelowMinimum", "LatestVersion",
// "CurrentVersion", "ApkDownloadUrl", "IosUpdateUrl", "PatchManifest".
class UpdateFlow
{
public:
    using VersionCheck = std::function<QCoro::Task<QVariantMap>()>;

    static QCoro::Task<> check_and_prompt(bool silent_if_current = false);
    static void route(const QVariantMap &check, bool silent_if_current = false);
    static void show_update_dialog(const QVariantMap &check);
    static void show_patch_dialog(const QVariantMap &manifest);

    // The version check that check_and_prompt runs (tests); without one it asks the game
    // manager's VersionCheck, and without that sees the empty result.
    static void set_version_check(VersionCheck check);
    // Both flags false, empty texts and an empty manifest.
    static QVariantMap empty_check();

    // The dialog texts, as shown.
    static QString update_title(const QVariantMap &check);
    static QString update_message(const QVariantMap &check);
    static QString patch_message(const QVariantMap &manifest);

private:
    static QCoro::Task<> run_patch(QVariantMap manifest);
};
