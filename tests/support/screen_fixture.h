#pragma once

// The one screen fixture: the app's own window (Main.qml with its layers) and start-up
// services, started through AppStart exactly as main() starts them, against the local
// service (server/) on loopback ephemeral ports with a fresh data folder. Clicks and key
// presses go into the window as a person's would; time is the manual clock, stepped a
// frame at a time while the loopback I/O runs between frames.
//
// The app's services live once per process, so a test executable makes one fixture (in
// initTestCase) and calls reset() between its cases. Its executable links torva_app and
// torva_appplugin.
//
//   ScreenFixture fx;                       // the login screen is the current screen
//   fx.type(fx.item("UsernameField"), "sara@example.com");
//   fx.click(fx.item("LoginButton"));
//   QVERIFY(fx.until([&] { return fx.screen_is("HomeScreen"); }));

#include "app/app_start.h"
#include "backend/backend_service.h"
#include "core/app_paths.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "game/room.h"
#include "http/http_server.h"
#include "service/local_service.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_input.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "singletons/connection_status_manager.h"
#include "singletons/game_manager.h"
#include "store/store.h"
#include "support/screenshot.h"
#include "support/task_runner.h"
#include "support/test_loop.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

class ScreenFixture
{
public:
    // Fast hashes: a sign-in costs a frame, not a tenth of a second.
    static constexpr int PASSWORD_ROUNDS = 1000;

    ScreenFixture()
    {
        TestLoop::init_test_env();
        DevFlags::reset_for_test({}, true);
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV"})
            qunsetenv(name);
        // Reports and logs stay on loopback, where nothing listens.
        qputenv("TORVA_SENTRY_DSN", "http://key@127.0.0.1:9/1");
        qputenv("TORVA_SEQ_URL", "http://127.0.0.1:9");
        // The testers' report button floats over the screens the tests click; its own test
        // starts it.
        qputenv("TORVA_NO_FAB", "1");

        service = std::make_unique<local_service::LocalService>(&local_service::Room::create);
        local_service::LocalService::Options options;
        options.data_dir = _service_dir.filePath(QStringLiteral("service"));
        options.backend_port = 0;
        options.game_port = 0;
        QString why;
        if (!service->start(options, &why))
            qFatal("ScreenFixture: the local service did not start: %s", qPrintable(why));
        service->backend()->config.password_rounds = PASSWORD_ROUNDS;
        service->http()->record = true;
        qputenv("TORVA_BACKEND_URL", QStringLiteral("http://127.0.0.1:%1").arg(service->backend_port()).toUtf8());

        AppStart::start_services(*qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
        engine = std::make_unique<QQmlApplicationEngine>();
        window = AppStart::start_window(*engine);
        if (!window)
            qFatal("ScreenFixture: the application window did not load");
        AppStart::open_first_screen(window);
        AppStart::start_after_first_frame(window);
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("ScreenFixture: window not exposed");
        gm = GameManager::Instance();
        frames(3);
    }

    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    ~ScreenFixture()
    {
        if (gm && gm->IsLoggedIn)
            gm->logout();
        DialogManager::stop();
        engine.reset();
        TestLoop::pump(1);
        service.reset();
        qunsetenv("TORVA_BACKEND_URL");
    }

    // --- time --------------------------------------------------------------------------

    // Frames of the app's ticker with the loopback I/O let through in between.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            TestLoop::pump(1);
            Clock::advance(TaskRunner::FRAME);
            FrameTicker::Instance()->tick(TaskRunner::FRAME);
        }
        TestLoop::pump(1);
    }
    void step(double seconds) { frames(int(seconds / TaskRunner::FRAME + 0.5)); }
    // Frames until cond holds; false after max_seconds of manual time.
    bool until(const std::function<bool()> &cond, double max_seconds = 15.0)
    {
        return TestLoop::step_until(cond, max_seconds, TaskRunner::FRAME);
    }

    // Frames until the sign-in's first connection has come to rest: its popup, which
    // stays up for a minimum time however fast the socket opens, faded out and the
    // toasts it and earlier cases left gone. A picture taken sooner shows them over the
    // screen. False after max_seconds of manual time.
    bool until_at_rest(double max_seconds = 15.0)
    {
        return until([] {
            const ConnectionStatusManager *csm = ConnectionStatusManager::Instance();
            const QQuickItem *popup = csm ? csm->popup() : nullptr;
            const DialogManager *dm = DialogManager::Instance();
            return (!popup || !popup->isVisible()) && (!dm || !dm->toast_stack() || dm->toast_stack()->toasts().isEmpty());
        }, max_seconds);
    }

    // --- the window --------------------------------------------------------------------

    QQuickItem *screen() const { return UiTree::current_screen(window); }
    // The current screen's type: its class name, without the QML suffix.
    bool screen_is(const char *class_prefix) const
    {
        QQuickItem *s = screen();
        return s && QByteArray(s->metaObject()->className()).startsWith(class_prefix);
    }
    template <typename T> T *screen_as() const { return qobject_cast<T *>(screen()); }

    // An item by objectName anywhere in the window (screens, dialogs, toasts).
    QQuickItem *item(const QString &name) const { return find_below(window->contentItem(), name); }
    QQuickItem *item_in(QQuickItem *root, const QString &name) const { return root ? find_below(root, name) : nullptr; }
    // The topmost open dialog on the dialog layer (null when none).
    QQuickItem *top_dialog() const
    {
        DialogManager *dm = DialogManager::Instance();
        if (!dm || !dm->Overlay())
            return nullptr;
        const auto children = dm->Overlay()->childItems();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            if (!UiTree::is_removing(*it) && (*it)->isVisible())
                return *it;
        return nullptr;
    }

    // The messages of the toasts shown now, oldest first.
    QStringList toasts() const
    {
        QStringList out;
        DialogManager *dm = DialogManager::Instance();
        if (dm && dm->toast_stack())
            for (QQuickItem *t : dm->toast_stack()->toasts())
                if (t && !UiTree::is_removing(t))
                    out << t->property("message").toString();
        return out;
    }

    // The connection card of a first sign-in gone, so that a picture shows the screen.
    void quiet()
    {
        until([&] {
            QQuickItem *card = item(QStringLiteral("CardPanel"));
            QQuickItem *status = card ? card->parentItem() : nullptr;
            return !status || !status->isVisible() || status->opacity() < 0.01;
        }, 10);
    }

    // Lays out what changed, so that what is read or clicked next is where it is drawn.
    void settle() { window->grabWindow(); }

    // A left click in the middle of the item, as the window shows it now.
    void click(QQuickItem *target)
    {
        QVERIFY2(target, "click: no item");
        settle();
        const QPointF c = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
        frames(1);
    }
    void double_click(QQuickItem *target)
    {
        settle();
        const QPoint c = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseDClick(window, Qt::LeftButton, {}, c);
        frames(1);
    }

    // Clicks into a text input (a UIInput or a plain field) and types the text; with
    // replace, the field is emptied first by select-all and delete.
    void type(QQuickItem *field, const QString &text, bool replace = true)
    {
        QVERIFY2(field, "type: no field");
        QQuickItem *edit = field;
        if (auto *input = qobject_cast<UIInput *>(field))
            edit = input->edit();
        click(edit);
        if (replace) {
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_Delete);
        }
        type_text(text);
        frames(1);
    }
    // Key presses with these characters, into whatever has the focus.
    void type_text(const QString &text)
    {
        for (const QChar c : text) {
            const int code = c.unicode() < 128 ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(window.data(), &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(window.data(), &release);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(window, k, mods);
        frames(1);
    }
    // The phone's back key (Escape on desktop).
    void back() { key(Qt::Key_Escape); }

    QString text_of(QQuickItem *field) const
    {
        if (auto *input = qobject_cast<UIInput *>(field))
            return input->text();
        return field ? field->property("text").toString() : QString();
    }

    // Resizes the window (the canvas keeps its width and scales) and keeps a picture.
    void resize(int width, int height)
    {
        window->resize(width, height);
        frames(2);
    }
    void shot(const QString &file) { Screenshot::keep(window.data(), file); }

    // --- the local service -------------------------------------------------------------

    local_service::Store &store() { return service->backend()->store(); }
    local_service::HttpServer &http() { return *service->http(); }
    int requests_to(const char *method, const char *path) const
    {
        return service->http()->count(QString::fromLatin1(method), QString::fromLatin1(path));
    }
    QString outbox() const
    {
        QFile f(QDir(service->data_dir()).filePath(QLatin1String(local_service::LocalService::OUTBOX_FILE)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // A person's browser on a sign-in start page: it opens the page (which records the
    // device's challenge), then sends the page's form with a name; true when the service
    // answered both with 200.
    bool finish_browser_sign_in(const QUrl &start, const QString &name)
    {
        QNetworkAccessManager nam;
        QNetworkReply *page = nam.get(QNetworkRequest(start));
        if (!TestLoop::wait_for([&] { return page->isFinished(); }, 10000))
            return false;
        const bool page_ok = page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        page->deleteLater();
        const QString session = QUrlQuery(start).queryItemValue(QStringLiteral("session"));
        QUrl finish = start;
        finish.setPath(start.path().replace(QStringLiteral("/start"), QStringLiteral("/finish")));
        finish.setQuery(QString());
        QNetworkRequest post(finish);
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("session"), session);
        form.addQueryItem(QStringLiteral("name"), name);
        QNetworkReply *done = nam.post(post, form.toString(QUrl::FullyEncoded).toUtf8());
        if (!TestLoop::wait_for([&] { return done->isFinished(); }, 10000))
            return false;
        const bool done_ok = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        done->deleteLater();
        return page_ok && done_ok;
    }

    // A registered account in the service's store; its account id.
    QString add_account(const QString &email, const QString &password, const QString &username = {},
                        const QString &display_name = {})
    {
        local_service::NewAccount n;
        n.email = email;
        n.username = username;
        n.password = password;
        n.display_name = display_name.isEmpty() ? (username.isEmpty() ? email.section(u'@', 0, 0) : username) : display_name;
        const auto made = store().create_account(n, service->backend()->config.starting, PASSWORD_ROUNDS);
        return made ? made->account_id : QString();
    }

    // Signs the game manager in to an account as a finished sign-in does (the login
    // record handed on); the login record, {} when the service refused.
    QJsonObject sign_in(const QString &identifier, const QString &password)
    {
        const auto r = TaskRunner::run(gm->Auth->login(identifier, password), 30.0, TaskRunner::FRAME);
        const QJsonObject login = r.value_or(QJsonObject{}).value(QStringLiteral("login")).toObject();
        if (!login.isEmpty())
            gm->on_logged_in(login, false);
        return login;
    }
    QJsonObject sign_in_as_guest()
    {
        const auto r = TaskRunner::run(gm->Auth->login_as_guest(), 30.0, TaskRunner::FRAME);
        const QJsonObject login = r.value_or(QJsonObject{}).value(QStringLiteral("login")).toObject();
        if (!login.isEmpty())
            gm->on_logged_in(login, true);
        return login;
    }

    // --- between cases -----------------------------------------------------------------

    // Nobody signed in, no saved sign-in or login.cfg, no dialog, the service's fault
    // scripts and added delay gone, and the first screen opened afresh.
    void reset()
    {
        if (gm->IsLoggedIn || !gm->Session->account_id.isEmpty())
            gm->logout();
        gm->Session->clear();
        QFile::remove(AppPaths::data_file(QStringLiteral("login.cfg")));
        QDir(AppPaths::data_file(QStringLiteral("login.cfg"))).removeRecursively();
        if (DialogManager *dm = DialogManager::Instance(); dm && dm->Overlay()) {
            for (QQuickItem *d : dm->Overlay()->childItems())
                UiTree::remove_item(d);
            if (dm->toast_stack())
                for (QQuickItem *t : dm->toast_stack()->toasts())
                    UiTree::remove_item(t);
        }
        http().clear_scripts();
        http().added_delay_sec = 0.0;
        frames(2);
        http().clear_requests();
        AppStart::open_first_screen(window);
        frames(3);
    }

    // Replaces the current screen at once (a plain scene change) and lets it start.
    void open(const QString &path)
    {
        QVERIFY2(SceneRouter::change_scene(window.data(), path), qPrintable(path));
        frames(3);
    }

    std::unique_ptr<local_service::LocalService> service;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QPointer<QQuickWindow> window;
    GameManager *gm = nullptr;

private:
    static QQuickItem *find_below(QQuickItem *root, const QString &name)
    {
        for (QQuickItem *child : root->childItems()) {
            if (child->objectName() == name && !UiTree::is_removing(child))
                return child;
            if (QQuickItem *hit = find_below(child, name))
                return hit;
        }
        return nullptr;
    }

    QTemporaryDir _service_dir;
};
