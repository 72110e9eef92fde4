/*
 * Drives ScreenBase through a small subclass that counts calls, placed in a QML scene that the
 * tests write to a temporary file and register under a route. The fixture is shared by the whole
 * run, while init() resets it and opens the scene again, so each test counts from zero. The tests
 * change the screen through its C++ calls, clicks or the back key, run frames, then compare the
 * drawn items and the counters.
 */
#include "core/network/network_client.h"
#include "screens/screen_base.h"
#include "shared/ui/navigation/back_navigation.h"
#include "support/screen_fixture.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A screen whose retry and back key are counted.
class CountingScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CountingScreenBase)
public:
    using ScreenBase::ScreenBase;
    int refreshed = 0;
    int backs = 0;
    // What handle_back() returns: true ends the key press at the hook, false lets it go on as
    // Escape.
    bool back_answer = true;
    void refresh() override { ++refreshed; }
    bool handle_back() override
    {
        ++backs;
        return back_answer;
    }
};

// Escape is counted in QML and the hook in C++, so a test can tell which of the two a back press
// reached. The root asks for focus because Keys handlers only run on the focus path.
const QByteArray COUNTING_SCENE = R"(
import QtQuick
import Torva.Screens
import Test.Screens
CountingScreenBase {
    id: root
    objectName: "CountingScreen"
    property int cancels: 0
    focus: true
    Keys.onEscapePressed: cancels++
    ScreenStateView { anchors.fill: parent; screen: root }
}
)";

} // namespace

// The foundation in the app's own window against the local service: a screen's view
// states as the state view draws them, the back key through a screen's hook, and the
// fixture's sign-in reaching the game server.
class TestScreenBase : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Belongs to the scene now open; init() sets it again for each test.
    CountingScreen *screen = nullptr;

    void open_counting_screen()
    {
        // The process id keeps two runs at the same time from writing over each other's scene.
        const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("torva_counting_screen_%1.qml").arg(QCoreApplication::applicationPid()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(COUNTING_SCENE);
        // Closing flushes the text, so the QML engine reads a complete file.
        f.close();
        // The route has to be known before open() asks for it.
        SceneRegistry::add(QStringLiteral("scenes/test/counting"), QUrl::fromLocalFile(file));
        fx->open(QStringLiteral("scenes/test/counting"));
        screen = fx->screen_as<CountingScreen>();
        QVERIFY(screen);
    }

private slots:
    void initTestCase()
    {
        // The scene imports Test.Screens, which exists only once a type is registered in it, so
        // this comes before the first open.
        qmlRegisterType<CountingScreen>("Test.Screens", 1, 0, "CountingScreenBase");
        fx = std::make_unique<ScreenFixture>();
    }
    void init()
    {
        fx->reset();
        open_counting_screen();
    }
    // This resets the pointer and destroys the fixture, unlike fx->reset() in init(), which keeps
    // the object and calls its own method.
    void cleanupTestCase() { fx.reset(); }

    void the_state_view_draws_each_view()
    {
        QQuickItem *view = fx->item(QStringLiteral("ScreenStateView"));
        QVERIFY(view);
        QVERIFY(!view->isVisible());

        screen->show_loading();
        // A frame has to pass before the items' visibility and text are compared with the new
        // state.
        fx->frames(1);
        QVERIFY(view->isVisible());
        QVERIFY(fx->item(QStringLiteral("Placeholders"))->isVisible());
        QVERIFY(!fx->item(QStringLiteral("MessageBox"))->isVisible());

        screen->show_empty(QStringLiteral("خالی است"));
        fx->frames(1);
        QVERIFY(!fx->item(QStringLiteral("Placeholders"))->isVisible());
        QCOMPARE(fx->item(QStringLiteral("StateTitle"))->property("text").toString(), QStringLiteral("خالی است"));
        // Only a title was given, so neither the body nor the retry button may show.
        QVERIFY(!fx->item(QStringLiteral("StateBody"))->isVisible());
        QVERIFY(!fx->item(QStringLiteral("StateRetryButton"))->isVisible());

        // The last argument asks for the retry button, whose click must end in exactly one
        // refresh().
        screen->show_message(QStringLiteral("خطا"), QStringLiteral("دوباره تلاش کنید"), true);
        fx->frames(1);
        QQuickItem *retry = fx->item(QStringLiteral("StateRetryButton"));
        QVERIFY(retry->isVisible());
        QCOMPARE(retry->property("text").toString(), QStringLiteral("تلاش دوباره"));
        fx->click(retry);
        QCOMPARE(screen->refreshed, 1);

        screen->show_ready();
        fx->frames(1);
        QVERIFY(!view->isVisible());
    }

    // A hook that answers false leaves the key to the cancel action (Escape).
    void the_back_key_reaches_the_hook_and_falls_through_when_not_handled()
    {
        // Key events go to the item with active focus, so without this the press might not reach
        // the screen.
        screen->forceActiveFocus();
        fx->back();
        QCOMPARE(screen->backs, 1);
        QCOMPARE(screen->property("cancels").toInt(), 0);

        // The hook is still asked first, so backs goes from 1 to 2, and only then does cancels go
        // from 0 to 1.
        screen->back_answer = false;
        fx->back();
        QCOMPARE(screen->backs, 2);
        QCOMPARE(screen->property("cancels").toInt(), 1);
    }

    void the_fixture_signs_in_against_the_local_service()
    {
        QVERIFY(!fx->add_account(QStringLiteral("nika@example.com"), QStringLiteral("correct horse")).isEmpty());
        const QJsonObject login = fx->sign_in(QStringLiteral("nika@example.com"), QStringLiteral("correct horse"));
        QVERIFY(!login.value(QStringLiteral("token")).toString().isEmpty());
        QVERIFY(fx->gm->IsLoggedIn);
        // Being logged in comes first; the game server connection authenticates afterwards, so its
        // state is waited for.
        QVERIFY(fx->until([&] { return fx->gm->Network->state() == NetworkClient::AUTHENTICATED; }, 30.0));
        QCOMPARE(fx->requests_to("POST", "/auth/login"), 1);
    }
};

// Classes with Q_OBJECT are defined in this .cpp, so its own moc output has to be included below.
QTEST_MAIN(TestScreenBase)
#include "test_screen_base.moc"
