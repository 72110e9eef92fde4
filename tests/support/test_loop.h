#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Steps the manual clock and the frame ticker together, letting real loopback I/O
// happen in between. Time in the system under test moves only when a test steps it.
namespace TestLoop {

// Switches Clock to manual time and isolates the app data directory.
void init_test_env();

// Lets queued socket and timer events through without moving time, then runs one
// frame of zero length so queued socket events are handled.
void pump(int real_ms = 5);

// Lets real socket I/O through for real_ms without running a frame, so what arrives
// waits in the queues of the system under test until the next tick.
void let_io_through(int real_ms);

// Advances `seconds` of manual time in frames of `dt`, pumping between frames.
void step(double seconds, double dt = 0.05);

// Pumps (without moving time) until cond() holds; false after real_timeout_ms.
bool wait_for(const std::function<bool()> &cond, int real_timeout_ms = 3000);

// Steps time in frames of dt until cond() holds or `max_seconds` of manual time passed.
bool step_until(const std::function<bool()> &cond, double max_seconds, double dt = 0.05);

} // namespace TestLoop
