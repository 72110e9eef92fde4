/*
 * Navigates to home with a version check as the prepare step, then hands the result to the update
 * prompts. The step and the waiting coroutine exchange data through one shared record.
 */
#include "screens/account/auth_navigation.h"

#include "core/backend/backend_version_check.h"
#include "core/updates/asset_cache.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "singletons/game_manager.h"
#include "singletons/update_flow.h"

#include <QJsonArray>
#include <QPointer>
#include <memory>

QCoro::Task<bool> AuthNavigation::to_home(QObject *from, bool silent)
{
    // What the prepare step finds, for the routing after arrival.
    struct Shared
    {
        QVariantMap check;
        bool prepared = false;
    };
    // Held jointly by the prepare lambda and this coroutine, because the lambda is moved into the
    // router's call.
    auto shared = std::make_shared<Shared>();

    SceneRouter::Prepare prepare = [shared]() -> QCoro::Task<> {
        // Set before the check is awaited: it says that the step ran, not that the check
        // succeeded. Without a version checker the empty result is passed on.
        shared->prepared = true;
        GameManager *gm = GameManager::Instance();
        QJsonObject check = BackendVersionCheck::empty_result();
        if (gm && gm->VersionCheck) {
            QPointer<BackendVersionCheck> version_check(gm->VersionCheck);
            check = co_await version_check->check();
        }
        for (auto it = check.constBegin(); it != check.constEnd(); ++it)
            shared->check.insert(it.key(), it.value().toVariant());
        const QJsonArray assets = check.value(QLatin1String("PatchManifest")).toObject().value(QLatin1String("assets")).toArray();
        // Mirrored in the background: the navigation does not wait for the art.
        if (!assets.isEmpty())
            if (AssetCache *cache = AssetCache::Instance())
                cache->ensure_assets(assets.toVariantList());
    };

    const bool arrived = co_await SceneRouter::go(from, routes::HOME, std::move(prepare), silent);
    // No prompt is routed if home was not reached, or if it was reached without the prepare step.
    if (arrived && shared->prepared)
        UpdateFlow::route(shared->check, true);
    co_return arrived;
}
