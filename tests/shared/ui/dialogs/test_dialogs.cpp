/*
 * Exercises the dialog manager from C++ and from QML: which buttons appear, which callback runs,
 * how dialogs close, and how async flows report failure. init() starts the manager on a new window
 * and cleanup() stops it before that window is destroyed. Dialogs are found as children of the
 * manager's overlay, with the newest last, and their parts are looked up by name. A pressed button
 * runs its callback at once, while the dialog fades for up to 0.2 s and is then deleted, so tests
 * step the clock and pump the loop before expecting it gone.
 */
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_root.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/dialogs/dialog_styles.h"
#include "shared/ui/dialogs/dialog_texts.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/box_style.h"
#include "support/log_capture.h"
#include "support/window_fixture.h"
#include "support/task_runner.h"

#include "core/clock.h"
#include "shared/ui/navigation/routes.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init();
    void cleanup();

    void button_slots_data();
    void button_slots();
    void confirm_defaults();
    void closing_runs_no_callback_data();
    void closing_runs_no_callback();
    void press_during_fade_acts_once();
    void early_removal_fires_nothing();
    void dialogs_stack_in_order_opened();
    void texts_are_plain();
    void input_dialog_submits_trimmed_text();
    void input_dialog_options();
    void missing_scene_fails_softly();
    void style_roles_data();
    void style_roles();
    void qml_callers();
    void async_safe_waits_for_the_flow();
    void async_safe_reports_invalid_flow();

private:
    QQuickItem *part(QQuickItem *dialog, const char *name) const
    {
        return UiParts::find_item(dialog, QString::fromLatin1(name));
    }
    void click(QQuickItem *item) { ui->click(item); }
    // A dialog that is fading out is still in this list, so tests take last() to reach the one
    // just opened and do not rely on the list being empty after a click.
    QList<QQuickItem *> open_dialogs() const { return dm->Overlay()->childItems(); }

    std::unique_ptr<WindowFixture> ui;
    // Not owned here: set by start() in init() and not to be used after stop().
    DialogManager *dm = nullptr;
};

void TestDialogs::init()
{
    ui = std::make_unique<WindowFixture>();
    dm = DialogManager::start(ui->window);
    QVERIFY(dm);
    QCOMPARE(dm->Overlay(), ui->layer("DialogLayer"));
}

void TestDialogs::cleanup()
{
    // The overlay is a layer of the window, so the manager has to let go of it before the window
    // is destroyed.
    DialogManager::stop();
    ui.reset();
}

void TestDialogs::button_slots_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("expected"); // text per slot: left, centre, right ("" hidden)
    // With no buttons given, the dialog supplies a single centred OK, so it can still be closed by
    // a button.
    QTest::newRow("none") << 0 << QStringList{"", DialogTexts::OK, ""};
    QTest::newRow("one") << 1 << QStringList{"", "b0", ""};
    // Two buttons take the outer slots and leave the centre hidden.
    QTest::newRow("two") << 2 << QStringList{"b0", "", "b1"};
    QTest::newRow("three") << 3 << QStringList{"b0", "b1", "b2"};
    // There are three slots, so the fourth button is dropped and the first three keep their
    // places.
    QTest::newRow("four") << 4 << QStringList{"b0", "b1", "b2"};
}

void TestDialogs::button_slots()
{
    QFETCH(int, count);
    QFETCH(QStringList, expected);

    QVariantList buttons;
    QVariantList callbacks;
    // Shared with the callbacks, which hold their own reference. The list stays valid even if a
    // failed check leaves this function while the dialog still holds them.
    auto calls = std::make_shared<QStringList>();
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("b%1").arg(i);
        buttons << DialogManager::_button(name, QStringLiteral("green"));
        callbacks << Callable::of([calls, name] { calls->append(name); });
    }
    QQuickItem *dialog = dm->show_dialog(QStringLiteral("t"), QStringLiteral("m"), buttons, callbacks);
    QVERIFY(dialog);
    TestLoop::pump(1);

    const char *names[3] = {"LeftButton", "CenterButton", "RightButton"};
    for (int s = 0; s < 3; ++s) {
        QQuickItem *b = part(dialog, names[s]);
        QCOMPARE(b->isVisible(), !expected[s].isEmpty());
        if (!expected[s].isEmpty()) {
            QCOMPARE(b->property("text").toString(), expected[s]);
            // Green maps to the primary role, while the OK button that the dialog adds itself has
            // the secondary one.
            QCOMPARE(b->property("role").toString(), count == 0 ? DialogStyles::SECONDARY : DialogStyles::PRIMARY);
        }
    }

    // Each used slot runs the callback of the same index, then the dialog closes.
    int last_used = 2;
    // Walks back from the right to the last filled slot: index 1 for zero or one button, index 2
    // for two or more. It ends because every row fills at least one slot.
    while (expected[last_used].isEmpty())
        --last_used;
    click(part(dialog, names[last_used]));
    // With two buttons the right slot has to run b1, not b2: callbacks follow the order of the
    // buttons, not the slot position. With four, the right slot still runs b2. The built-in OK
    // runs nothing.
    QCOMPARE(*calls, count == 0 ? QStringList() : QStringList{count == 1 ? "b0" : (count == 2 ? "b1" : "b2")});
    QPointer<QQuickItem> guard(dialog);
    // Covers the whole fade. The pump then lets a deferred deletion happen, and the QPointer turns
    // null.
    TestLoop::step(0.2);
    TestLoop::pump(1);
    QVERIFY(!guard);
}

void TestDialogs::confirm_defaults()
{
    int confirmed = 0;
    dm->show_confirm(QStringLiteral("t"), QStringLiteral("m"), DialogTexts::YES, DialogTexts::NO,
                     Callable::of([&] { ++confirmed; }));
    QQuickItem *dialog = open_dialogs().last();
    QQuickItem *left = part(dialog, "LeftButton");
    QQuickItem *right = part(dialog, "RightButton");
    // Compared with the literal words, so a change to the text constants fails here too. The yes
    // text is passed first but belongs on the right.
    QCOMPARE(left->property("text").toString(), QStringLiteral("خیر"));
    QCOMPARE(left->property("role").toString(), DialogStyles::TERTIARY);
    QCOMPARE(right->property("text").toString(), QStringLiteral("بله"));
    QCOMPARE(right->property("role").toString(), DialogStyles::SECONDARY);
    QVERIFY(!part(dialog, "CenterButton")->isVisible());
    // Left and right on screen, although the layers read right to left.
    ui->settle();
    // Positions mean something only after layout has settled. The left button has to end before
    // the right one begins.
    QVERIFY(left->mapToScene(QPointF()).x() + left->width() <= right->mapToScene(QPointF()).x());
    // Declining closes the dialog without touching the callback. That dialog is still fading when
    // the next one opens, which is why the next lookup takes last().
    click(left);
    QCOMPARE(confirmed, 0);

    dm->show_confirm(QStringLiteral("t"), QStringLiteral("m"), DialogTexts::YES, DialogTexts::NO,
                     Callable::of([&] { ++confirmed; }));
    TestLoop::pump(1);
    click(part(open_dialogs().last(), "RightButton"));
    QCOMPARE(confirmed, 1);

    // An alert: one centred button that only closes.
    dm->show_alert(QStringLiteral("t"), QStringLiteral("m"));
    QQuickItem *alert = open_dialogs().last();
    QVERIFY(part(alert, "CenterButton")->isVisible());
    QCOMPARE(part(alert, "CenterButton")->property("text").toString(), DialogTexts::OK);
    QVERIFY(!part(alert, "LeftButton")->isVisible());
}

void TestDialogs::closing_runs_no_callback_data()
{
    QTest::addColumn<QString>("how");
    // The row names choose a branch in the test below, where "scrim" is the final else.
    QTest::newRow("close button") << "close";
    QTest::newRow("back") << "back";
    QTest::newRow("cancel action") << "cancel";
    QTest::newRow("scrim") << "scrim";
}

void TestDialogs::closing_runs_no_callback()
{
    QFETCH(QString, how);
    int called = 0;
    QQuickItem *dialog = dm->show_dialog(QStringLiteral("t"), QStringLiteral("m"),
                                         {DialogManager::_button("a", "blue")},
                                         {Callable::of([&] { ++called; })});
    QPointer<QQuickItem> guard(dialog);
    TestLoop::pump(1);
    if (how == "close") {
        click(part(dialog, "CloseButton"));
    } else if (how == "back") {
        SceneHooks::call(dialog, "handle_back");
        SceneHooks::call(dialog, "handle_back"); // safe twice while it fades
    } else if (how == "cancel") {
        // The key goes to whichever item has focus, so focus is confirmed first. Otherwise a
        // failure would not tell a focus problem from an ignored Escape.
        QVERIFY(dialog->hasActiveFocus());
        QTest::keyClick(ui->window, Qt::Key_Escape);
    } else {
        // A point near the window's corner, clear of the dialog's card, so the press lands on the
        // backdrop.
        QTest::mouseClick(ui->window, Qt::LeftButton, {}, QPoint(5, 5));
    }
    // The closing flag is set at once, before any of the fade has run.
    QVERIFY(dialog->property("closing").toBool());
    TestLoop::step(0.1);
    QVERIFY(guard);
    // Halfway through the 0.2 s fade the dialog has to exist and be partly transparent. An instant
    // close would fail here.
    QVERIFY(dialog->opacity() < 1.0 && dialog->opacity() > 0.0);
    TestLoop::step(0.1);
    TestLoop::pump(1);
    QVERIFY(!guard);
    QCOMPARE(called, 0);
}

void TestDialogs::press_during_fade_acts_once()
{
    int called = 0;
    QQuickItem *dialog = dm->show_dialog(QStringLiteral("t"), QStringLiteral("m"),
                                         {DialogManager::_button("a", "blue")},
                                         {Callable::of([&] { ++called; })});
    TestLoop::pump(1);
    QQuickItem *button = part(dialog, "CenterButton");
    click(button);
    // A quarter of the way through the fade: the button is still on screen and can be hit, but a
    // second press must not run the callback again.
    TestLoop::step(0.05);
    click(button);
    QCOMPARE(called, 1);
}

void TestDialogs::early_removal_fires_nothing()
{
    int called = 0;
    QQuickItem *dialog = dm->show_dialog(QStringLiteral("t"), QStringLiteral("m"),
                                         {DialogManager::_button("a", "blue")},
                                         {Callable::of([&] { ++called; })});
    QSignalSpy gone(dialog, &QObject::destroyed);
    DialogManager::remove_dialog(dialog);
    // Removal takes the dialog out of the overlay at once, with no fade. The object itself has to
    // be destroyed by the time the loop has been pumped, and exactly once.
    QVERIFY(open_dialogs().isEmpty());
    TestLoop::pump(1);
    QCOMPARE(gone.count(), 1);
    QCOMPARE(called, 0);
}

void TestDialogs::dialogs_stack_in_order_opened()
{
    QQuickItem *a = dm->show_dialog(QStringLiteral("a"), QString());
    dm->show_input(QStringLiteral("b"), QString(), QString());
    QQuickItem *c = dm->show_dialog(QStringLiteral("c"), QString());
    QCOMPARE(open_dialogs().size(), 3);
    QCOMPARE(open_dialogs().first(), a);
    QCOMPARE(open_dialogs().last(), c);
    // Opening a dialog moves the focus to it, so keys such as Escape reach the topmost one.
    QVERIFY(c->hasActiveFocus());
}

void TestDialogs::texts_are_plain()
{
    // Read as rich text this would turn bold and try to load an image. The labels have to keep the
    // characters as typed.
    const QString markup = QStringLiteral("<b>نام</b> <img src='x'>");
    QQuickItem *dialog = dm->show_dialog(markup, markup, {DialogManager::_button(markup, "blue")});
    for (const char *name : {"TitleLabel", "MessageLabel"}) {
        QQuickItem *label = part(dialog, name);
        QCOMPARE(label->property("text").toString(), markup);
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    }
}

void TestDialogs::input_dialog_submits_trimmed_text()
{
    QStringList got;
    dm->show_input(QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("p"), QString(), DialogTexts::CONFIRM,
                   QStringLiteral("green"), false,
                   Callable::of_args([&](const QVariantList &a) { got << a.value(0).toString(); return QVariant(); }));
    QPointer<QQuickItem> dialog = open_dialogs().last();
    QQuickItem *field = part(dialog, "InputField");
    TestLoop::pump(1);
    // The field takes focus without a click. The Return key sent further down depends on that.
    QVERIFY(field->hasActiveFocus());

    // Spaces alone trim to an empty string, so confirming neither runs the callback nor starts to
    // close the dialog.
    field->setProperty("text", QStringLiteral("   "));
    click(part(dialog, "ConfirmButton"));
    QVERIFY(got.isEmpty());
    QVERIFY(!dialog->property("closing").toBool());

    // Enter in the field submits too.
    field->setProperty("text", QStringLiteral("  علی رضا  "));
    QTest::keyClick(ui->window, Qt::Key_Return);
    QCOMPARE(got, QStringList{QStringLiteral("علی رضا")});
    QVERIFY(dialog->property("closing").toBool());
    TestLoop::step(0.2);
    TestLoop::pump(1);
    QVERIFY(!dialog);
}

void TestDialogs::input_dialog_options()
{
    dm->show_input(QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("رمز"), QStringLiteral("abc"),
                   QStringLiteral("ورود"), QStringLiteral("red"), true);
    QQuickItem *dialog = open_dialogs().last();
    QQuickItem *field = part(dialog, "InputField");
    QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("رمز"));
    // 2 is TextInput.Password, and 0, checked for the second dialog, is TextInput.Normal.
    QCOMPARE(field->property("echoMode").toInt(), 2);
    // The cursor sits after the three characters of the prefilled "abc", so typing continues from
    // its end.
    QCOMPARE(field->property("cursorPosition").toInt(), 3);
    QQuickItem *confirm = part(dialog, "ConfirmButton");
    QCOMPARE(confirm->property("text").toString(), QStringLiteral("ورود"));
    QCOMPARE(confirm->property("role").toString(), DialogStyles::DANGER);

    // Defaults: confirm "تایید" in the primary look, typed text shown.
    dm->show_input(QStringLiteral("t"), QStringLiteral("m"), QString());
    QQuickItem *plain = open_dialogs().last();
    QCOMPARE(part(plain, "InputField")->property("echoMode").toInt(), 0);
    QCOMPARE(part(plain, "ConfirmButton")->property("text").toString(), QStringLiteral("تایید"));
    QCOMPARE(part(plain, "ConfirmButton")->property("role").toString(), DialogStyles::PRIMARY);
}

void TestDialogs::missing_scene_fails_softly()
{
    // No scene is registered for these dialogs in this test, so the calls have to return null
    // instead of a half-built dialog.
    QVERIFY(!dm->show_code_entry(QStringLiteral("t"), QStringLiteral("a@b.c"), {}, {}));
    QVERIFY(!dm->show_restore_game({}, {}, {}));
    // This call gives nothing to check directly, so the empty overlay below stands for it.
    dm->show_report({});
    QVERIFY(open_dialogs().isEmpty());

    // A later dialog scene registered by its module opens and is configured in the tree.
    ui->add_scene(routes::RESTORE_GAME_DIALOG, R"(import QtQuick
Item {
    property var prompt
    property bool in_tree: false
    property var join
    function configure(p, on_join, on_resign) { prompt = p; join = on_join; in_tree = parent !== null }
    function handle_back() {}
})");
    int joined = 0;
    // The scene stores what configure() receives. Its in_tree flag is true only if the dialog
    // already had a parent when configure() ran, so the manager has to parent it first.
    QQuickItem *dialog = dm->show_restore_game({{QStringLiteral("GameType"), 1}}, Callable::of([&] { ++joined; }), {});
    QVERIFY(dialog);
    QVERIFY(dialog->property("in_tree").toBool());
    QCOMPARE(dialog->property("prompt").toMap().value("GameType").toInt(), 1);
    // The callback reaches QML as an object with a call method, so the test triggers it the way
    // the scene would, with an empty argument list.
    QMetaObject::invokeMethod(dialog->property("join").value<QObject *>(), "call", Q_ARG(QVariantList, {}));
    QCOMPARE(joined, 1);
    // The registry is reached without the fixture, so the entry is taken out here to keep it from
    // carrying over into later tests.
    SceneRegistry::remove(routes::RESTORE_GAME_DIALOG);
}

void TestDialogs::style_roles_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("disabled");
    const QString p = DialogStyles::PRIMARY, s = DialogStyles::SECONDARY, d = DialogStyles::DANGER,
                  t = DialogStyles::TERTIARY;
    QTest::newRow("gold") << "gold" << p << "b_btn_primary" << "b_btn_primary_disabled";
    QTest::newRow("green") << "green" << p << "b_btn_primary" << "b_btn_primary_disabled";
    QTest::newRow("primary") << "primary" << p << "b_btn_primary" << "b_btn_primary_disabled";
    // The danger role has its own normal box but borrows the disabled box of the secondary role.
    QTest::newRow("red") << "red" << d << "b_btn_danger" << "b_btn_secondary_disabled";
    QTest::newRow("danger") << "danger" << d << "b_btn_danger" << "b_btn_secondary_disabled";
    QTest::newRow("gray") << "gray" << t << "b_btn_tertiary" << "b_btn_tertiary_disabled";
    QTest::newRow("grey") << "grey" << t << "b_btn_tertiary" << "b_btn_tertiary_disabled";
    QTest::newRow("tertiary") << "tertiary" << t << "b_btn_tertiary" << "b_btn_tertiary_disabled";
    QTest::newRow("blue") << "blue" << s << "b_btn_secondary" << "b_btn_secondary_disabled";
    QTest::newRow("purple") << "purple" << s << "b_btn_secondary" << "b_btn_secondary_disabled";
    // An empty or unknown style falls back to secondary. Matching is exact, so "Gold" does not
    // count as "gold".
    QTest::newRow("empty") << "" << s << "b_btn_secondary" << "b_btn_secondary_disabled";
    QTest::newRow("case matters") << "Gold" << s << "b_btn_secondary" << "b_btn_secondary_disabled";
}

void TestDialogs::style_roles()
{
    QFETCH(QString, style);
    QFETCH(QString, role);
    QFETCH(QString, normal);
    QFETCH(QString, disabled);
    QCOMPARE(DialogStyles::role_for(style), role);
    QQuickItem *button = ui->make("import QtQuick\nimport Torva.Ui.Dialogs\nDialogActionButton {}", ui->layer("FxLayer"));
    DialogStyles::apply_button_style(button, style);
    // Gives an empty name when the slot holds no box style, so the comparison fails with a
    // readable message instead of following a null pointer.
    auto box = [button](const char *slot) {
        auto *style = button->property(slot).value<BoxStyle *>();
        return style ? style->name() : QString();
    };
    QCOMPARE(box("normal_style"), normal);
    // Hovering changes nothing: both hover slots repeat the box of the state below them. For "red"
    // that makes b_btn_danger and b_btn_danger_pressed.
    QCOMPARE(box("hover_style"), normal);
    QCOMPARE(box("pressed_style"), normal + "_pressed");
    QCOMPARE(box("hover_pressed_style"), normal + "_pressed");
    QCOMPARE(box("disabled_style"), disabled);
    QCOMPARE(button->property("font_color").value<QColor>(), DialogStyles::look_for_role(role).font);
    QCOMPARE(button->property("outline_color").value<QColor>(), DialogStyles::look_for_role(role).outline);
    // The disabled font colour is the same for every role, unlike the normal font and outline
    // colours, which come from the role's look.
    QCOMPARE(button->property("font_disabled_color").value<QColor>().name(), QStringLiteral("#8a94a0"));
    QCOMPARE(button->property("outline_size").toInt(), role == DialogStyles::TERTIARY ? 5 : 6);
    delete button;
}

void TestDialogs::qml_callers()
{
    // Screens call the manager from QML with plain functions.
    QQuickItem *caller = ui->make(R"(import QtQuick
import Torva.Ui.Dialogs
Item {
    property int confirmed: 0
    property string typed: ""
    function ask() { DialogManager.show_confirm("t", "m", "بله", "خیر", function() { confirmed++ }) }
    function input() { DialogManager.show_input("t", "m", "p", "", "تایید", "green", false, function(t) { typed = t }) }
    function say() { DialogManager.toast("سلام", DialogManager.SUCCESS) }
})", ui->layer("FxLayer"));
    QVERIFY(caller);
    QMetaObject::invokeMethod(caller, "ask");
    TestLoop::pump(1);
    // The yes button. The click has to reach the plain JavaScript function passed as the callback.
    click(part(open_dialogs().last(), "RightButton"));
    QCOMPARE(caller->property("confirmed").toInt(), 1);

    QMetaObject::invokeMethod(caller, "input");
    // The confirm dialog may still be fading in the overlay, so the input dialog is taken as the
    // last one.
    QQuickItem *dialog = open_dialogs().last();
    part(dialog, "InputField")->setProperty("text", QStringLiteral(" x "));
    TestLoop::pump(1);
    click(part(dialog, "ConfirmButton"));
    // The function receives the trimmed text itself as its argument, not a list.
    QCOMPARE(caller->property("typed").toString(), QStringLiteral("x"));

    QMetaObject::invokeMethod(caller, "say");
    QCOMPARE(dm->toast_stack()->toasts().size(), 1);
    // 1 is the value behind DialogManager.SUCCESS in the QML above.
    QCOMPARE(dm->toast_stack()->toasts().first()->property("type").toInt(), 1);
    delete caller;
}

void TestDialogs::async_safe_waits_for_the_flow()
{
    int steps = 0;
    auto done = TaskRunner::start([&]() -> QCoro::Task<bool> {
        co_await AsyncSafe::run(Callable::of_async([&](QVariantList) -> QCoro::Task<QVariant> {
            ++steps;
            co_await Clock::sleep(1.0);
            ++steps;
            co_return QVariant();
        }));
        co_return true;
    }());
    // The flow starts straight away and runs up to its first wait, before any time is stepped.
    QCOMPARE(steps, 1);
    // 0.9 s is short of the one second sleep, so run() must not have returned yet. The next step
    // brings the total to 1.1 s and lets both coroutines finish.
    TestLoop::step(0.9);
    QVERIFY(!done->has_value());
    TestLoop::step(0.2);
    QVERIFY(done->has_value());
    QCOMPARE(steps, 2);
    // A flow that ends normally opens no error dialog.
    QVERIFY(open_dialogs().isEmpty());
}

void TestDialogs::async_safe_reports_invalid_flow()
{
    LogCapture log;
    QStringList errors;
    auto done = TaskRunner::start([&]() -> QCoro::Task<bool> {
        // An empty QVariant stands in for the work, so there is nothing to call and the error path
        // runs instead.
        co_await AsyncSafe::run(QVariant(), Callable::of_args([&](const QVariantList &a) {
            errors << a.value(0).toString();
            return QVariant();
        }), QStringLiteral("خرید"));
        co_return true;
    }());
    // Finished without a step of the clock, since there was no work to wait for.
    QVERIFY(done->has_value());
    // The error callback runs exactly once, with an empty message. The same empty message appears
    // in the alert below.
    QCOMPARE(errors, QStringList{QString()});
    QCOMPARE(log.count(QStringLiteral("[AsyncSafe] خرید: work callable is invalid")), 1);
    // Counting the bare prefix as well shows that no second line was logged under this title.
    QCOMPARE(log.count(QStringLiteral("[AsyncSafe] خرید: ")), 1);
    // The alert opens even though an error callback was given: the callback adds to it and does
    // not replace it.
    QCOMPARE(open_dialogs().size(), 1);
    QQuickItem *alert = open_dialogs().first();
    QCOMPARE(part(alert, "TitleLabel")->property("text").toString(), QStringLiteral("خرید"));
    QCOMPARE(part(alert, "MessageLabel")->property("text").toString(), QString());
    QCOMPARE(part(alert, "CenterButton")->property("text").toString(), DialogTexts::OK);

    // From QML, with the default title.
    QQuickItem *caller = ui->make("import QtQuick\nimport Torva.Ui\nItem { function go() { AsyncSafe.run(null) } }",
                                  ui->layer("FxLayer"));
    QMetaObject::invokeMethod(caller, "go");
    // The first alert was never closed, so the second joins it on the overlay. A null from QML is
    // treated as invalid work just like the empty QVariant.
    QCOMPARE(open_dialogs().size(), 2);
    QCOMPARE(part(open_dialogs().last(), "TitleLabel")->property("text").toString(), AsyncSafe::ERROR_TITLE);
    delete caller;
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
