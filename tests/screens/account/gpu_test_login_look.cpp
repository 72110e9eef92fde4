#include "account_steps.h"

#include "screens/account/auth_panel.h"
#include "screens/account/code_entry_dialog_controller.h"
#include "core/network/network_client.h"
#include "shared/ui/callable.h"
#include "shared/ui/ui_motion.h"
#include "support/window_fixture.h"

#include <QQuickItem>
#include <QTest>

// The account screens as drawn (under Xvfb, the GPU path) at a phone's 360 x 800 and a
// landscape 1280 x 720: each picture kept in TORVA_SCREENSHOT_DIR, and each checked for
// what a look must hold: the card inside the window, every text inside its card and none
// of it elided, the card standing out from the cave behind it.
class TestLoginLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    std::unique_ptr<AccountSteps> steps;
    QString size_name;

    static QRectF scene_rect(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    // Every visible text below `root` lies inside `frame` (scene coordinates) and is
    // neither elided nor cut by a line limit.
    void texts_fit(QQuickItem *root, const QRectF &frame, const QString &where)
    {
        const QList<QQuickItem *> items = items_below<QQuickItem>(root);
        int seen = 0;
        for (QQuickItem *item : items) {
            if (!UiTree::visible_on_screen(item) || item->opacity() <= 0.01)
                continue;
            const QVariant truncated = item->property("truncated");
            if (!truncated.isValid() || item->property("text").toString().isEmpty())
                continue;
            if (!item->inherits("QQuickText"))
                continue;
            ++seen;
            const QString text = item->property("text").toString();
            QVERIFY2(!truncated.toBool(), qPrintable(QStringLiteral("%1: cut: %2").arg(where, text)));
            const QRectF r = scene_rect(item);
            const double w = item->property("contentWidth").toDouble() * (r.width() / std::max(1.0, item->width()));
            // The painted run, centred or aligned inside its box: the box is what must fit.
            QVERIFY2(frame.adjusted(-1, -1, 1, 1).contains(r) || w <= frame.width(),
                     qPrintable(QStringLiteral("%1: outside its card: %2").arg(where, text)));
            // A button's label stays on its face.
            UiButton *button = nullptr;
            for (QQuickItem *up = item->parentItem(); up && !button && up != root; up = up->parentItem())
                button = qobject_cast<UiButton *>(up);
            if (button)
                QVERIFY2(scene_rect(button).adjusted(-1, -1, 1, 1).contains(r),
                         qPrintable(QStringLiteral("%1: wider than its button: %2").arg(where, text)));
        }
        QVERIFY2(seen > 0, qPrintable(where));
    }

    // The card inside the window, its texts inside it, and brighter than the cave.
    void check_card(QQuickItem *card, const QString &where)
    {
        QVERIFY2(card, qPrintable(where));
        fx->settle();
        const QRectF r = scene_rect(card);
        const QRectF window(0, 0, fx->window->width(), fx->window->height());
        QVERIFY2(window.adjusted(-1, -1, 1, 1).contains(r), qPrintable(QStringLiteral("%1: card %2,%3 %4x%5 outside %6x%7")
                                                                        .arg(where).arg(r.x()).arg(r.y()).arg(r.width())
                                                                        .arg(r.height()).arg(window.width()).arg(window.height())));
        texts_fit(card, r, where);
        const QImage shot = fx->window->grabWindow();
        const auto luma = [&shot](QPointF p) {
            const QColor c = shot.pixelColor(std::clamp(int(p.x()), 0, shot.width() - 1), std::clamp(int(p.y()), 0, shot.height() - 1));
            return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
        };
        // The card's face (between its texts) against the cave outside the card.
        const double inside = luma(QPointF(r.left() + 6, r.center().y()));
        const double outside = luma(QPointF(std::max(1.0, r.left() - 4), r.center().y()));
        QVERIFY2(inside > outside, qPrintable(QStringLiteral("%1: card %2 not above cave %3").arg(where).arg(inside).arg(outside)));
        QVERIFY2(Screenshot::colourful(shot) > 50, qPrintable(where));
    }

#define CHECK_CARD(card, where)                                                                                    \
    do {                                                                                                           \
        check_card(card, where);                                                                                   \
        if (QTest::currentTestFailed())                                                                            \
            return;                                                                                                \
    } while (false)

    void keep(const QString &name) { fx->shot(QStringLiteral("login_%1_%2.png").arg(name, size_name)); }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        steps = std::make_unique<AccountSteps>(*fx);
        steps->catch_browser();
        UIMotion::set_reduced_motion(true); // still pictures: no animation half done
        fx->add_account("look@example.com", "look-password");
    }
    void cleanupTestCase()
    {
        UIMotion::set_reduced_motion(false);
        steps.reset();
        fx.reset();
    }

    void every_state_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("360x800") << 360 << 800;
        QTest::newRow("1280x720") << 1280 << 720;
    }
    void every_state()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        size_name = QStringLiteral("%1x%2").arg(width).arg(height);
        fx->resize(width, height);
        fx->reset();
        fx->step(1.0);
        // The cave comes after the first frame, then warms up behind its cover.
        QVERIFY(fx->until([&] { return steps->shell()->cave() && !steps->shell()->cave()->is_warming(); }));

        // The login panel over the cave.
        CHECK_CARD(steps->login()->card(), "login");
        keep("panel");

        // A credential error under the password.
        fx->type(steps->input(steps->login(), "UsernameField"), QStringLiteral("look@example.com"));
        fx->type(steps->input(steps->login(), "PasswordField"), QStringLiteral("not-the-password"));
        fx->click(steps->part(steps->login(), "LoginButton"));
        QVERIFY(fx->until([&] { return steps->input(steps->login(), "PasswordField")->error_shown(); }));
        fx->step(0.5);
        CHECK_CARD(steps->login()->card(), "credential error");
        keep("credential_error");

        // The browser's waiting dialog.
        fx->click(steps->part(steps->login(), "GoogleButton"));
        fx->step(0.5);
        QQuickItem *waiting = fx->top_dialog();
        CHECK_CARD(fx->item_in(waiting, "Panel"), "waiting dialog");
        keep("browser_waiting");
        fx->click(fx->item_in(waiting, "CenterButton"));
        QVERIFY(fx->until([&] { return !steps->login()->busy(); }, 5.0));
        fx->step(0.5);

        // Registration, both steps.
        fx->click(steps->part(steps->login(), "RegisterButton"));
        fx->step(0.5);
        RegisterController *reg = steps->registration();
        CHECK_CARD(reg->card(), "registration step 1");
        keep("register_step1");
        fx->type(steps->input(reg, "EmailField"), QStringLiteral("fresh.look@example.com"));
        fx->type(steps->input(reg, "PasswordField"), QStringLiteral("fresh-password"));
        fx->click(steps->part(reg, "NextButton"));
        fx->step(0.5);
        CHECK_CARD(reg->card(), "registration step 2");
        keep("register_step2");

        // Recovery and its success box.
        fx->back();
        fx->back();
        fx->step(0.5);
        fx->click(steps->part(steps->login(), "ForgotButton"));
        fx->step(0.5);
        CHECK_CARD(steps->forgot()->card(), "recovery");
        keep("recovery");
        fx->type(steps->input(steps->forgot(), "EmailField"), QStringLiteral("look@example.com"));
        fx->click(steps->part(steps->forgot(), "SendButton"));
        QVERIFY(fx->until([&] { return steps->forgot()->succeeded(); }));
        fx->step(0.5);
        CHECK_CARD(steps->forgot()->card(), "recovery sent");
        keep("recovery_sent");

        // The code dialog counting down.
        QQuickItem *code = DialogManager::Instance()->show_code_entry(
            QStringLiteral("تأیید ایمیل"), QStringLiteral("look@example.com"), Callable::of([] {}), Callable::of([] {}), 60, {});
        fx->step(3.2);
        fx->type(fx->item_in(code, "CodeField"), QStringLiteral("۱۲۳"));
        fx->click(fx->item_in(code, "ConfirmButton"));
        fx->step(0.2);
        QCOMPARE(qobject_cast<CodeEntryDialogController *>(code)->resend_text(), QStringLiteral("ارسال دوباره (۵۷)"));
        CHECK_CARD(fx->item_in(code, "Panel"), "code dialog");
        keep("code_dialog");
        DialogManager::remove_dialog(code);

        // A guest's upgrade, once the connection popup of the sign-in has gone.
        QVERIFY(!fx->sign_in_as_guest().isEmpty());
        QVERIFY(fx->until([&] { return fx->gm->Network->state() == NetworkClient::AUTHENTICATED; }, 30.0));
        fx->open(routes::REGISTER);
        fx->step(3.0);
        CHECK_CARD(steps->registration()->card(), "upgrade");
        keep("upgrade");
        fx->gm->logout();
    }
};

QTEST_MAIN(TestLoginLook)
#include "gpu_test_login_look.moc"
