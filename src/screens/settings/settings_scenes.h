#pragma once

// The settings screen and the privacy overlay in the scene table.
namespace settings_scenes {
void install();
} // namespace settings_scenes
