#pragma once

// The foundation's scenes in the scene table: the home screen's stand-in under
// routes::HOME until the home screen's own module registers it (installed after this).
namespace screen_scenes {
void install();
} // namespace screen_scenes
