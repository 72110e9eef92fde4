#pragma once

#include <QByteArray>
#include <QCoroTask>

class QQuickWindow;

// The screen as a JPEG for a bug report.
class ScreenshotCapture
{
public:
    // Waits two frames so that changes made just before are drawn, grabs the whole window,
    // scales it down to max_width and encodes it at jpg_quality (0 to 1). Without a window
    // the application's Qt Quick window is used. Empty bytes on any failure.
    static QCoro::Task<QByteArray> capture_async(QQuickWindow *tree = nullptr, int max_width = 1280,
                                                 double jpg_quality = 0.7);
};
