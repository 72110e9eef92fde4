#pragma once

// The report dialog in the scene table.
namespace report_scenes {
void install();
} // namespace report_scenes
