#pragma once

#include <QString>
#include <QStringList>

namespace living_art {

// The pictures every actor shares: stands, emote bubbles, shield, ice, star, badges and
// the actor's shadow, ring, glow and arrow. Adds each path (relative to root) to written.
bool write_props(const QString &root, QStringList *written);

} // namespace living_art
