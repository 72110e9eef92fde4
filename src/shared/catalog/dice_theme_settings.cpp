/*
 * Keeps one process-wide theme number, tells listeners about it, and turns a theme and face into
 * an image path. The setters write the shared state first and then call notify(), so a listener
 * that reads get_current() already sees the new theme. Listeners are kept as an object and a
 * method name, checked against the object's meta-object when they are added. The image functions
 * work from their arguments and don't read the current theme.
 */
#include "shared/catalog/dice_theme_settings.h"

#include "core/asset_resolver.h"

#include <QMetaMethod>
#include <vector>

namespace {

struct Listener
{
    // Goes null by itself when the object is destroyed, which is what notify() tests; key is only
    // compared, never dereferenced.
    QPointer<QObject> owner;
    const QObject *key; // identity even after the owner is gone
    QByteArray method;
};

struct State
{
    int current = DiceTheme::RED;
    bool explicit_choice = false;
    std::vector<Listener> listeners;
};

State &state()
{
    static State s;
    return s;
}

bool callable(QObject *owner, const char *method)
{
    if (!owner || !method || !*method)
        return false;
    const QMetaObject *mo = owner->metaObject();
    // methodCount() and method(i) cover inherited methods too, so a slot of a base class is
    // accepted. Only an overload without parameters matches, since notify() passes no arguments.
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() == method && m.parameterCount() == 0)
            return true;
    }
    return false;
}

void notify()
{
    // A listener may add or remove listeners while it runs: walk a copy.
    const std::vector<Listener> copy = state().listeners;
    for (const Listener &l : copy) {
        // An earlier listener in the same round may have deleted this object, hence the check
        // right before the call.
        if (l.owner)
            // by-name: a listener is registered as an object and its method's name.
            QMetaObject::invokeMethod(l.owner, l.method.constData(), Qt::DirectConnection);
    }
}

QString colour_segment(int theme)
{
    switch (theme) {
    case DiceTheme::RED_ALT: return QStringLiteral("red_alt");
    case DiceTheme::GREEN: return QStringLiteral("green");
    case DiceTheme::GREEN_ALT: return QStringLiteral("green_alt");
    case DiceTheme::MAGENTA: return QStringLiteral("magenta");
    case DiceTheme::MAGENTA_ALT: return QStringLiteral("magenta_alt");
    case DiceTheme::GOLD: return QStringLiteral("gold");
    // Kinds without a case of their own, such as KHATAM, and numbers outside the enum get the red
    // pictures.
    default: return QStringLiteral("red");
    }
}

} // namespace

int DiceThemeSettings::get_current()
{
    return state().current;
}

bool DiceThemeSettings::has_explicit_choice()
{
    return state().explicit_choice;
}

void DiceThemeSettings::set_theme(int theme)
{
    state().current = theme;
    state().explicit_choice = true;
    notify();
}

void DiceThemeSettings::use_classic()
{
    state().explicit_choice = false;
    state().current = DiceTheme::RED;
    notify();
}

void DiceThemeSettings::cycle_theme()
{
    // Adding COUNT before the second remainder keeps the result in 0 to 9 even after a negative
    // theme, which set_theme() doesn't refuse: 9 gives 10 % 10 = 0, and -4 gives (-3 + 10) % 10 =
    // 7.
    const int next = ((state().current + 1) % DiceTheme::COUNT + DiceTheme::COUNT) % DiceTheme::COUNT;
    set_theme(next);
}

void DiceThemeSettings::add_theme_changed_listener(QObject *owner, const char *method)
{
    if (!callable(owner, method))
        return;
    for (const Listener &l : state().listeners) {
        if (l.key == owner && l.method == method)
            return;
    }
    state().listeners.push_back(Listener{owner, owner, QByteArray(method)});
}

void DiceThemeSettings::remove_theme_changed_listener(QObject *owner, const char *method)
{
    auto &ls = state().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it) {
        if (it->key == owner && it->method == method) {
            // A pair is stored once at most, so the first match is the only one.
            ls.erase(it);
            return;
        }
    }
}

QString DiceThemeSettings::get_face_path(int theme, int face)
{
    // The magenta_alt set has no face 5 of its own: it shares the plain magenta one.
    const QString segment = theme == DiceTheme::MAGENTA_ALT && face == 5 ? QStringLiteral("magenta") : colour_segment(theme);
    return QStringLiteral("assets/ui/dice/dice_%1_%2.png").arg(segment).arg(face);
}

QList<QImage> DiceThemeSettings::load_theme(int theme)
{
    QList<QImage> faces;
    for (int face = 1; face <= 6; ++face) {
        const QString path = get_face_path(theme, face);
        faces.append(AssetResolver::exists(path) ? QImage(AssetResolver::resolve(path)) : QImage());
    }
    return faces;
}

void DiceThemeSettings::reset_for_test()
{
    state() = State{};
}
