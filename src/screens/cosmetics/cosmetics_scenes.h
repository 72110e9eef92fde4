#pragma once

// The cosmetics family's scenes in the scene table.
namespace cosmetics_scenes {

void install();

} // namespace cosmetics_scenes
