/*
 * Feeds argument lists to the developer switches and checks the values read back, the session id
 * and the summary line in the log. The switches are static state shared by the whole process, so
 * each test calls reset_for_test before reading them. The last test checks how a version setting
 * falls back to a default.
 */
#include "core/app_info.h"
#include "core/dev_flags.h"
#include "support/log_capture.h"

#include <QRegularExpression>
#include <QTest>

class TestDevFlags : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void session_id_is_per_run();
    void line_printed_only_for_debug_with_switches();
    void version_from_data();
    void version_from();
};

void TestDevFlags::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("autologin");
    QTest::addColumn<bool>("autorestore");
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("game");
    QTest::addColumn<bool>("active");

    QTest::newRow("none") << QStringList{} << true << "" << "" << false << false << 1 << "" << false;
    // Keys match in any letter case and values are trimmed, so " 7 " is read as "7".
    QTest::newRow("mixed-case key, blanks around value")
        << QStringList{"--Client= 7 "} << true << "7" << "" << false << false << 1 << "" << true;
    // Text that is no number leaves the phase at 1, which does not count as active.
    QTest::newRow("phase not a number") << QStringList{"--phase=two"} << true << "" << "" << false << false << 1
                                        << "" << false;
    QTest::newRow("phase 2") << QStringList{"--phase=2"} << true << "" << "" << false << false << 2 << "" << true;
    // Presence alone decides for this switch; the text after the equals sign is not consulted.
    QTest::newRow("autologin=false still switches on")
        << QStringList{"--autologin=false", "--user= dev1", "--autorestore"} << true << "" << "dev1" << true << true
        << 1 << "" << true;
    // Client id and phase are still read with debug off, yet is_active stays false.
    QTest::newRow("release build ignores autologin")
        << QStringList{"--autologin", "--autorestore", "--client=3", "--phase=2"} << false << "3" << "" << false
        << false << 2 << "" << false;
    // Entries without two leading dashes are skipped, so "-client=9" sets no client. A game type
    // alone does not make the flags active.
    QTest::newRow("later switch wins, junk skipped")
        << QStringList{"--game=ludo", "game=x", "", "-client=9", "--GAME=backgammon"} << true << "" << "" << false
        << false << 1 << "backgammon" << false;
}

void TestDevFlags::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, debug);
    DevFlags::reset_for_test(args, debug);
    // QTEST looks up the expected value by column name at run time, so these strings must match
    // the ones in parse_data.
    QTEST(DevFlags::client_id(), "client");
    QTEST(DevFlags::user(), "user");
    QTEST(DevFlags::auto_login(), "autologin");
    QTEST(DevFlags::auto_restore(), "autorestore");
    QTEST(DevFlags::phase(), "phase");
    QTEST(DevFlags::game_type(), "game");
    QTEST(DevFlags::is_active(), "active");
}

void TestDevFlags::session_id_is_per_run()
{
    DevFlags::reset_for_test({}, true);
    const QString first = DevFlags::session_id();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}$")).match(first).hasMatch());
    // Reading again without a reset must give the same id.
    QCOMPARE(DevFlags::session_id(), first);
    // A new run (a new parse) draws a new id; two equal draws in a row are a 1 in 2^32 chance.
    DevFlags::reset_for_test({}, true);
    QVERIFY(DevFlags::session_id() != first);
}

void TestDevFlags::line_printed_only_for_debug_with_switches()
{
    // The capture has to exist before the flags are read, or the line would be missed.
    LogCapture log;
    DevFlags::reset_for_test({}, true);
    // A read is made after each reset so that a line printed on first use would show up here.
    DevFlags::phase();
    DevFlags::reset_for_test({"--client=5"}, false);
    DevFlags::phase();
    QVERIFY(log.matching(QStringLiteral("DevFlags:")).isEmpty());

    DevFlags::reset_for_test({"--client=5", "--autologin", "--phase=2", "--game=ludo"}, true);
    const QString session = DevFlags::session_id();
    // The user was not given, so its place in the line stays empty. The count of 1 also rules out
    // a repeated line.
    QCOMPARE(log.count(QStringLiteral("DevFlags: client=5 user= autologin=true phase=2 game=ludo session=%1").arg(session)),
             1);
}

void TestDevFlags::version_from_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "1.0.0";
    // A setting of blanks counts as unset and gives 1.0.0.
    QTest::newRow("blank") << "  " << "1.0.0";
    QTest::newRow("set") << "2.3.1" << "2.3.1";
}

void TestDevFlags::version_from()
{
    QFETCH(QString, setting);
    QTEST(AppInfo::version_from(setting), "expected");
    QVERIFY(!AppInfo::version().isEmpty());
}

QTEST_GUILESS_MAIN(TestDevFlags)
#include "test_dev_flags.moc"
