/*
 * Decides what to offer after a version check and leads the user through it. check_and_prompt
 * obtains a check record, route picks the full update, the patch or a toast, and the dialogs start
 * AppUpdater or run_patch when accepted. run_patch downloads and stages the patch, then offers a
 * restart. Without a DialogManager the dialogs and toasts are skipped.
 */
#include "singletons/update_flow.h"

#include "core/json_read.h"

#include "core/backend/backend_version_check.h"
#include "core/log.h"
#include "core/updates/patch_manager.h"
#include "core/updates/patch_manifest.h"
#include "core/updates/update_platform.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/app_updater.h"
#include "singletons/game_manager.h"
#include "singletons/update_texts.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// A static inside a function is built at first use, so the order in which static objects are
// initialised does not matter. An empty function means that none was set.
UpdateFlow::VersionCheck &version_check()
{
    static UpdateFlow::VersionCheck check;
    return check;
}

void toast(const QString &text)
{
    if (DialogManager *dm = DialogManager::Instance())
        dm->toast(text, DialogManager::INFO);
}

} // namespace

// Passing an empty function brings back the game manager's check.
void UpdateFlow::set_version_check(VersionCheck check)
{
    version_check() = std::move(check);
}

QVariantMap UpdateFlow::empty_check()
{
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("ShouldPrompt"), false},
            {QStringLiteral("BelowMinimum"), false},
            {QStringLiteral("LatestVersion"), QString()},
            {QStringLiteral("CurrentVersion"), QString()},
            {QStringLiteral("ApkDownloadUrl"), QString()},
            {QStringLiteral("IosUpdateUrl"), QString()},
            {QStringLiteral("PatchManifest"), QVariantMap()}};
}

QCoro::Task<> UpdateFlow::check_and_prompt(bool silent_if_current)
{
    // Remains the record when there is no check to run, and then leads to no full update.
    QVariantMap check = empty_check();
    if (version_check()) {
        // The first pair of brackets fetches the stored function, the second calls it.
        check = co_await version_check()();
    } else if (GameManager *gm = GameManager::Instance(); gm && gm->VersionCheck) {
        QPointer<BackendVersionCheck> vc = gm->VersionCheck;
        const QJsonObject answer = co_await vc->check();
        // Converted so that route gets the same kind of map from either source.
        check = answer.toVariantMap();
    }
    route(check, silent_if_current);
}

void UpdateFlow::route(const QVariantMap &check, bool silent_if_current)
{
    // The full update comes before the patch: with ShouldPrompt true, an eligible manifest is not
    // looked at. A missing key reads as false.
    if (check.value(QStringLiteral("ShouldPrompt")).toBool()) {
        show_update_dialog(check);
        return;
    }
    const QVariantMap manifest = check.value(QStringLiteral("PatchManifest")).toMap();
    if (PatchManager *pm = PatchManager::Instance(); pm && pm->is_patch_eligible(manifest)) {
        show_patch_dialog(manifest);
        return;
    }
    // Silence covers only this toast; a due update or patch is offered all the same.
    if (!silent_if_current)
        toast(UpdateTexts::UP_TO_DATE);
}

QString UpdateFlow::update_title(const QVariantMap &check)
{
    return check.value(QStringLiteral("BelowMinimum")).toBool() ? UpdateTexts::REQUIRED_TITLE
                                                                : UpdateTexts::OPTIONAL_TITLE;
}

QString UpdateFlow::update_message(const QVariantMap &check)
{
    const bool required = check.value(QStringLiteral("BelowMinimum")).toBool();
    const QString latest = JsonRead::shown_text(check.value(QStringLiteral("LatestVersion")));
    const QString current = JsonRead::shown_text(check.value(QStringLiteral("CurrentVersion")));
    // With latest "1.4.0" and current "1.3.2" this gives the line naming 1.4.0, the line naming
    // 1.3.2, a blank line and the closing sentence. Each arg() fills its own line before they are
    // joined, since every template uses %1.
    return (required ? UpdateTexts::REQUIRED_LINE1 : UpdateTexts::OPTIONAL_LINE1).arg(latest) + u'\n' +
           UpdateTexts::CURRENT_LINE.arg(current) + QStringLiteral("\n\n") +
           (required ? UpdateTexts::REQUIRED_LAST : UpdateTexts::OPTIONAL_LAST);
}

QString UpdateFlow::patch_message(const QVariantMap &manifest)
{
    // The number is taken from the parsed manifest: patchVersion 7 puts "7" in place of %1.
    return UpdateTexts::PATCH_LINE1.arg(QString::number(PatchManifest::from(manifest).patchVersion)) + u'\n' +
           UpdateTexts::PATCH_LINE2;
}

void UpdateFlow::show_update_dialog(const QVariantMap &check)
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return;
    // Taken out as texts for the lambda to copy, because the user may answer long after the check
    // record is gone.
    const QString apk = JsonRead::shown_text(check.value(QStringLiteral("ApkDownloadUrl")));
    const QString ios = JsonRead::shown_text(check.value(QStringLiteral("IosUpdateUrl")));
    // Cancel only closes, also for a required update: nothing else blocks the app.
    dm->show_confirm(update_title(check), update_message(check), UpdateTexts::UPDATE, UpdateTexts::LATER,
                     Callable::of([apk, ios] {
                         // With neither address there is nothing to start, and accepting merely
                         // closes the question.
                         if (apk.isEmpty() && ios.isEmpty())
                             return;
                         AppUpdater::Instance()->start_full_update(apk, ios);
                     }),
                     QStringLiteral("green"));
}

void UpdateFlow::show_patch_dialog(const QVariantMap &manifest)
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return;
    // The lambda owns a copy of the manifest, and the task it starts runs on unawaited.
    dm->show_confirm(UpdateTexts::PATCH_TITLE, patch_message(manifest), UpdateTexts::UPDATE, UpdateTexts::LATER,
                     Callable::of([manifest] { run_patch(manifest); }), QStringLiteral("green"));
}

// The manifest is passed by value so that the coroutine keeps its own copy across the download,
// whatever becomes of the dialog's lambda.
QCoro::Task<> UpdateFlow::run_patch(QVariantMap manifest)
{
    toast(UpdateTexts::DOWNLOADING);
    PatchManager *pm = PatchManager::Instance();
    QVariantMap result;
    if (pm)
        result = co_await pm->download_and_stage(manifest);
    // Without a patch manager the result is still empty, "ok" reads as false, and that case shares
    // the failure path; only the logged reason differs.
    if (!result.value(QStringLiteral("ok")).toBool()) {
        Log::info(QStringLiteral("[UpdateFlow] patch download failed: %1")
                      .arg(pm ? result.value(QStringLiteral("error")).toString() : QStringLiteral("no patch manager")));
        toast(UpdateTexts::PATCH_FAILED);
        co_return;
    }
    // Looked up only now, after the download; if it is missing, the pack stays staged without a
    // question.
    if (DialogManager *dm = DialogManager::Instance()) {
        // Cancel keeps the staged pack for the next start.
        dm->show_confirm(UpdateTexts::STAGED_TITLE, UpdateTexts::STAGED_MESSAGE, UpdateTexts::RESTART,
                         UpdateTexts::LATER, Callable::of([] { UpdatePlatform::current()->restart_and_quit(); }),
                         QStringLiteral("green"));
    }
}
