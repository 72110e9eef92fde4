#pragma once

#include <QString>
#include <QStringList>

// Developer switches from the command line, parsed once per run.
class DevFlags
{
public:
    static QString client_id();
    static QString user();
    static bool auto_login();
    static bool auto_restore();
    static int phase();
    static QString game_type();
    static QString session_id();
    static bool is_active();
    // The user arguments the switches were read from, and the build kind they were read for.
    static QStringList user_args();
    static bool debug_build();

    // Tests: parse these user arguments (as if after "--") instead of the command line,
    // with the given build kind. Resets the parsed state.
    static void reset_for_test(const QStringList &user_args, bool debug_build);
};
