#pragma once

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;

// The client's start-up, in order: main() runs these steps, and the start-up test runs
// the same ones, so a service or module left out of the app fails there too.
namespace AppStart {

// The application-wide services that need no window, in their order.
void start_services(QGuiApplication &app);

// Loads the application window into the engine and starts the services that need it
// before its first frame. Null when the window did not load.
QQuickWindow *start_window(QQmlApplicationEngine &engine);

// Puts the first screen, the login screen, into the window (a plain scene change), with
// the fonts its texts need on the first frame. Nothing when that scene is not there.
void open_first_screen(QQuickWindow *window);

// What the first frame does not show starts right after it (at once without a window):
// the packaged fonts (unless the first screen loaded them), the connection watcher with
// its popup, the sounds.
void start_after_first_frame(QQuickWindow *window);

} // namespace AppStart
