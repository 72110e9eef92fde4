/*
 * Runs the built service as a child process and judges it from outside, by its output, its two
 * ports and its exit code. Every test goes through start(), which returns once the ready line has
 * given the ports or the process has ended. A stop on request must end with code 0, a busy port
 * with 1 and an unreadable port argument with 2. Each test has its own data folder under one
 * temporary directory.
 */
#include "core/network/message_type.h"
#include "support/test_loop.h"
#include "support/ws_client.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// The executable as a person starts it: on ephemeral ports it prints its ready line, a
// guest signs in over HTTP, authenticates on the socket and starts a practice game, and
// it ends on SIGTERM.
class TestLocalService : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Both ports stay 0 until the ready line is read, so a backend of 0 means the service never
    // became ready.
    struct Started
    {
        // Destroying a QProcess kills what still runs, so a test that fails halfway leaves no
        // service behind.
        std::unique_ptr<QProcess> process;
        int backend = 0;
        int game = 0;
    };

    Started start(const QStringList &args)
    {
        Started s;
        s.process = std::make_unique<QProcess>();
        s.process->start(QStringLiteral(TORVA_LOCAL_SERVICE_EXE), args);
        // The "/ws" at the end matters: output can be cut anywhere, and without it a port of 40002
        // could be read as 4000 from a first piece.
        const QRegularExpression ready("ready: backend http://127\\.0\\.0\\.1:(\\d+) game ws://127\\.0\\.0\\.1:(\\d+)/ws");
        QByteArray out;
        TestLoop::wait_for([&] {
            out += s.process->readAllStandardOutput();
            const auto m = ready.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                s.backend = m.captured(1).toInt();
                s.game = m.captured(2).toInt();
            }
            // The second condition ends the wait early when the service refuses to start, instead
            // of using up the 20 seconds.
            return s.backend > 0 || s.process->state() == QProcess::NotRunning;
        }, 20000);
        return s;
    }

    // The state is asked first because waitForFinished() returns false for a process that has
    // already finished.
    static bool ended(QProcess &p) { return p.state() == QProcess::NotRunning || p.waitForFinished(10000); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void starts_signs_in_and_stops()
    {
        // Port 0 lets the system pick free ports, so the test cannot clash with a running service.
        Started s = start({"--data", dir.filePath("data"), "--backend-port", "0", "--game-port", "0"});
        QVERIFY2(s.backend > 0, s.process->readAllStandardError().constData());

        QNetworkAccessManager nam;
        QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1/auth/guest").arg(s.backend)));
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = nam.post(req, R"({"customId":"smoke-device"})");
        QVERIFY(TestLoop::wait_for([&] { return reply->isFinished(); }, 10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QJsonObject login = QJsonDocument::fromJson(reply->readAll()).object();
        QVERIFY(login.value("isGuest").toBool());

        // The game server it names in /app/bootstrap is the one it listens on.
        QNetworkReply *boot = nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/app/bootstrap").arg(s.backend))));
        QVERIFY(TestLoop::wait_for([&] { return boot->isFinished(); }, 10000));
        QCOMPARE(QJsonDocument::fromJson(boot->readAll()).object().value("serverPort").toInt(), s.game);

        WsClient socket(s.game);
        QVERIFY(socket.opened());
        // The id and token were issued over HTTP, so this also checks that the game socket accepts
        // the backend's logins.
        QVERIFY(socket.authenticate(login.value("accountId").toString(), login.value("token").toString()));
        QVERIFY(socket.wait_for(MessageType::PLAYER_SNAPSHOT));
        // It plays the real matches: a practice game starts on a refereed board.
        socket.send(MessageType::START_MATCHMAKING, login.value("accountId").toString(),
                    QJsonObject{{"GameType", "Backgammon"}, {"VsBot", true}, {"BotDifficulty", "easy"}});
        QVERIFY(socket.wait_for(MessageType::GAME_SESSION_START));
        const QJsonObject board = socket.last(MessageType::GAME_SESSION_START).value("InitialGameState").toObject();
        // The first turn belongs to the guest, not to the bot.
        QCOMPARE(board.value("BoardState").toObject().value("CurrentTurn").toString(), login.value("accountId").toString());

        s.process->terminate();
        QVERIFY(ended(*s.process));
        // A process killed by the signal itself would count as CrashExit, so the service has to
        // catch SIGTERM and leave by its own exit.
        QCOMPARE(s.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.process->exitCode(), 0);
    }

    void a_busy_port_ends_it_naming_the_port()
    {
        // Must stay alive to the end of the test, as it is what keeps the port busy.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        const QString port = QString::number(taken.serverPort());
        Started s = start({"--data", dir.filePath("busy"), "--backend-port", port, "--game-port", "0"});
        QVERIFY(ended(*s.process));
        QCOMPARE(s.backend, 0);
        QCOMPARE(s.process->exitCode(), 1);
        const QString error = QString::fromUtf8(s.process->readAllStandardError());
        QVERIFY2(error.contains("port " + port), qPrintable(error));
    }

    void a_port_that_is_no_number_is_refused()
    {
        Started s = start({"--data", dir.filePath("x"), "--backend-port", "http", "--game-port", "0"});
        QVERIFY(ended(*s.process));
        QCOMPARE(s.process->exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLocalService)
#include "test_local_service.moc"
