#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The ten looks of the flat 2D dice faces.
class DiceTheme
{
    Q_GADGET
public:
    enum Kind { RED = 0, RED_ALT, GREEN, GREEN_ALT, MAGENTA, MAGENTA_ALT, GOLD, FIROOZEH, KHATAM, MINAKARI };
    Q_ENUM(Kind)
    static constexpr int COUNT = 10;
};

// The process-wide dice theme: which one is current, whether the player chose it, and
// who hears of a change. A listener is an object and the name of one of its invokable
// methods (or slots); listeners whose object is gone are skipped.
class DiceThemeSettings
{
public:
    static int get_current();
    static bool has_explicit_choice();
    // Always notifies, even when the theme does not change.
    static void set_theme(int theme);
    static void use_classic();
    static void cycle_theme();
    static void add_theme_changed_listener(QObject *owner, const char *method);
    static void remove_theme_changed_listener(QObject *owner, const char *method);
    // "assets/ui/dice/dice_<colour>_<face>.png".
    static QString get_face_path(int theme, int face);
    // Faces 1 to 6 at indexes 0 to 5; a null image where the packaged file is missing.
    static QList<QImage> load_theme(int theme);

    static void reset_for_test();
};
