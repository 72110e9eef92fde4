#pragma once

#include "screens/screen_base.h"

#include <QList>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QString>

#include "living/cave/b_background.h"
#include "screens/account/auth_panel.h"
class Tween;

// The login screen (scene "scenes/login/login"), the app's first screen and where it
// returns when a login ends. It holds the login, registration and recovery panels in one
// place and shows one at a time, answers the back key, carries the screen's reduced-motion
// switch and animates the screen away for the router once the player has signed in. It
// sends no request of its own.
class AuthShell : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AuthShellBase)
    // Parts the scene hands over.
    Q_PROPERTY(AuthPanel *login_panel READ login_panel WRITE set_login_panel NOTIFY parts_changed)
    Q_PROPERTY(AuthPanel *register_panel READ register_panel WRITE set_register_panel NOTIFY parts_changed)
    Q_PROPERTY(AuthPanel *forgot_panel READ forgot_panel WRITE set_forgot_panel NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *logo READ logo WRITE set_logo NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *footer READ footer WRITE set_footer NOTIFY parts_changed)
    Q_PROPERTY(QQuickItem *motion_plate READ motion_plate WRITE set_motion_plate NOTIFY parts_changed)
    Q_PROPERTY(BBackground *cave READ cave WRITE set_cave NOTIFY parts_changed)
    // What the scene shows.
    Q_PROPERTY(bool reduced_motion READ reduced_motion NOTIFY reduced_motion_changed)
    Q_PROPERTY(QString active_key READ active_key NOTIFY state_changed)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    // The registration and recovery panels and the cave are made after the first frame, or
    // at once when a change asks for one: the first frame shows only what it draws.
    Q_PROPERTY(bool all_panels_wanted READ all_panels_wanted NOTIFY all_panels_wanted_changed)

public:
    static constexpr double BRIEF_SEC = 0.08;
    static constexpr double EXIT_SEC = 0.18;
    static constexpr double EXIT_RISE_PX = 18.0;
    // True until the first showing of the login screen in this run.
    static inline bool _first_since_launch = true;

    explicit AuthShell(QQuickItem *parent = nullptr);

    AuthPanel *login_panel() const { return _login; }
    void set_login_panel(AuthPanel *p);
    AuthPanel *register_panel() const { return _register; }
    void set_register_panel(AuthPanel *p);
    AuthPanel *forgot_panel() const { return _forgot; }
    void set_forgot_panel(AuthPanel *p);
    QQuickItem *logo() const { return _logo; }
    void set_logo(QQuickItem *i) { if (assign_part(_logo, i)) emit parts_changed(); }
    QQuickItem *footer() const { return _footer; }
    void set_footer(QQuickItem *i) { if (assign_part(_footer, i)) emit parts_changed(); }
    QQuickItem *motion_plate() const { return _plate; }
    void set_motion_plate(QQuickItem *i) { if (assign_part(_plate, i)) emit parts_changed(); }
    // The cave backdrop, once made (with the other panels).
    BBackground *cave() const { return _cave; }
    void set_cave(BBackground *c) { if (assign_part(_cave, c)) emit parts_changed(); }

    bool reduced_motion() const;
    QString active_key() const { return _active; }
    AuthPanel *active_panel() const { return panel(_active); }
    AuthPanel *panel(const QString &key) const;
    bool switching() const { return _switching; }
    bool leaving() const { return _leaving; }
    QVariant texts() const;
    bool all_panels_wanted() const { return _all_panels_wanted; }
    // Makes the panels that are not made yet (the scene's loaders follow at once).
    void want_all_panels();

    // Makes the panel of that table key ("login", "register", "forgot") the current one.
    Q_INVOKABLE void switch_to(const QString &target);
    // The motion switch was flipped by the player.
    Q_INVOKABLE void set_reduced_motion(bool on);

    bool handle_back() override;
    double transition_out(bool brief) override;
    void restore_transition() override;

signals:
    void parts_changed();
    void reduced_motion_changed();
    void state_changed();
    void all_panels_wanted_changed();

protected:
    void _ready() override;

private:
    void play_intro();
    void ask_exit();
    // A panel joins the table: its navigation is connected, it starts, it waits hidden.
    void adopt(AuthPanel *panel);

    QPointer<AuthPanel> _login, _register, _forgot;
    QPointer<QQuickItem> _logo, _footer, _plate;
    QPointer<BBackground> _cave;
    QString _active = QStringLiteral("login");
    bool _switching = false;
    bool _leaving = false;
    bool _shell_started = false;
    bool _all_panels_wanted = false;
    QPointer<Tween> _intro;
    QPointer<Tween> _exit;
    QList<QPair<QPointer<QQuickItem>, QPointF>> _exit_positions;
};
