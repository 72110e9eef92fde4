#pragma once

#include "screens/progression/reward_def.h"

#include <QJsonArray>

// What the achievements screen and the rewards inbox show in a debug build while nobody
// is signed in, instead of asking the backend.
namespace progression_samples {
QJsonArray achievements();
// Five rows, one per source, with the keys the reward service's own samples answer to.
QList<_RewardDef> rewards();
} // namespace progression_samples
