#pragma once

// The report dialog and the testers' report button in the scene table.
namespace report_scenes {
void install();
} // namespace report_scenes
