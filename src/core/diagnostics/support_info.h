#pragma once

#include <QString>

// Facts about the device and runtime that error reports and structured logs carry.
class SupportInfo
{
public:
    static QString os_name();      // "Android", "Linux", "Windows", "macOS", "iOS"
    static QString os_version();
    static QString device_model(); // "unknown" when the platform does not say
    static QString locale_name();
    static QString engine_version(); // the Qt version
    // UTC in whole seconds: "YYYY-MM-DD HH:MM:SSZ" (a blank between date and time).
    static QString utc_text(qint64 unix_ms);
};
