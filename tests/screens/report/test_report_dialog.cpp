/*
 * Takes the report dialog through whole conversations with a local portal. A test queues the
 * assistant's decisions in portal_decisions, opens the dialog with a seed, types or clicks as a
 * player would, then reads what arrived in assist_requests and filed_reports. The dialog's phase
 * is the thread through it: FORM, then AWAITING_ANSWER for as long as questions come, then filing,
 * with FINALIZE_FAILED if that goes wrong. init() empties the three portal lists and signs in a
 * new account, so the first filed report belongs to the running test.
 */
#include "screens/report/report_dialog_controller.h"
#include "screens/report/report_dialog_texts.h"
#include "core/services/bug_report_service.h"
#include "support/screen_fixture.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Answer = local_service::HttpServer::Answer;
using Phase = ReportDialogController::Phase;

// The report dialog against the local service's report portal: the phases, ready answers
// against typed ones, filing at once when the assistant cannot help, the retry, the
// client's cap on rounds, the screenshot only when ticked, the compact layout.
class TestReportDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Counts up with each init(), which Qt Test also runs for each data row, so the emails are
    // report1, report2 and so on and no account is registered twice.
    int accounts = 0;

    local_service::BackendService &portal() { return *fx->service->backend(); }
    // Null when no dialog is open or the top one is of another kind. part() searches inside this
    // dialog, so it needs one to be open.
    ReportDialogController *dialog() const { return qobject_cast<ReportDialogController *>(fx->top_dialog()); }
    QQuickItem *part(const char *name) const { return fx->item_in(dialog(), QString::fromLatin1(name)); }

    static QVariantMap seed_with(const QByteArray &jpeg)
    {
        QVariantMap seed = BugReportService::make_seed_menu();
        // A null array leaves the key out of the seed altogether.
        if (!jpeg.isNull())
            seed.insert(QStringLiteral("ScreenshotJpeg"), jpeg);
        return seed;
    }
    // A real but small JPEG of the window. Its bytes are later compared with what the portal
    // received, so they must arrive unchanged.
    QByteArray window_jpeg()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        fx->window->grabWindow().scaledToWidth(200).save(&buffer, "JPEG", 70);
        return bytes;
    }
    ReportDialogController *open(const QVariantMap &seed = BugReportService::make_seed_menu())
    {
        DialogManager::Instance()->show_report(seed);
        fx->frames(2);
        return dialog();
    }
    // Types the description (or an answer) and presses the submit button.
    void send(const QString &text)
    {
        // The click gives the field focus. Select-all and delete then remove what is there, so an
        // answer replaces earlier text and is not added to it.
        fx->click(part("DescriptionEdit"));
        fx->key(Qt::Key_A, Qt::ControlModifier);
        fx->key(Qt::Key_Delete);
        fx->type_text(text);
        fx->click(part("SubmitButton"));
    }
    // A decision in the form the assistant sends it. By default it has no ready answers and allows
    // typing.
    static QJsonObject followup(const QString &question, const QJsonArray &options = {}, bool free_text = true)
    {
        return {{"action", "followup"}, {"question", question}, {"options", options}, {"allowFreeText", free_text}};
    }
    // Waits for both signs, the report at the portal and the dialog gone. After it succeeds,
    // filed_reports.front() can be read.
    bool filed_and_closed()
    {
        return fx->until([&] { return !portal().filed_reports.empty() && !dialog(); });
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        // The dialog's service learns the portal's address from the environment. The port is known
        // once the fixture is running, so this comes after it.
        qputenv("TORVA_PORTAL_URL", QStringLiteral("http://127.0.0.1:%1").arg(fx->service->backend_port()).toUtf8());
        // A screenshot is larger than the service's usual bodies.
        fx->http().max_body_bytes = 4 * 1024 * 1024;
    }
    void init()
    {
        fx->reset();
        portal().portal_decisions.clear();
        portal().assist_requests.clear();
        portal().filed_reports.clear();
        const QString email = QStringLiteral("report%1@example.com").arg(++accounts);
        fx->add_account(email, QStringLiteral("report-pass-1"));
        // Filing needs a signed-in player; the_form_refuses() shows what happens without one.
        QVERIFY(!fx->sign_in(email, QStringLiteral("report-pass-1")).isEmpty());
    }
    void cleanupTestCase()
    {
        qunsetenv("TORVA_PORTAL_URL");
        fx.reset();
    }

    // The conversation as a table: the assistant's decisions, how each question is
    // answered, and the transcript that goes with the report.
    void the_phases_data()
    {
        // turns is the expected length of the transcript: 1 for the description, plus 2 for a
        // question and its answer, which makes 3.
        QTest::addColumn<QJsonArray>("decisions");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("turns");
        QTest::newRow("no question") << QJsonArray{} << "" << 1;
        QTest::newRow("a ready answer") << QJsonArray{followup("when?", {"now", "yesterday"}, false)} << "option" << 3;
        // Typing is not allowed, but there are no ready answers either. The input must show all
        // the same, or the question could not be answered.
        QTest::newRow("typed, no options") << QJsonArray{followup("what happened?", {}, false)} << "text" << 3;
        QTest::newRow("options and typing") << QJsonArray{followup("which?", {"a"}, true)} << "text" << 3;
    }
    void the_phases()
    {
        QFETCH(QJsonArray, decisions);
        QFETCH(QString, answer);
        QFETCH(int, turns);
        for (const QJsonValue &d : decisions)
            portal().portal_decisions << d.toObject();
        ReportDialogController *d = open();
        QVERIFY(d);
        QCOMPARE(d->phase(), int(ReportDialogController::FORM));
        // Kind and severity are chosen before sending, as they are read back from the filed report
        // below.
        fx->click(part("SuggestionButton"));
        fx->click(part("SeverityHighButton"));
        send(QStringLiteral("the board froze"));
        if (!answer.isEmpty()) {
            QVERIFY(fx->until([&] { return d->phase() == ReportDialogController::AWAITING_ANSWER; }));
            QCOMPARE(part("TitleLabel")->property("text").toString(), ReportDialogTexts::TITLE_CHAT);
            // Ready answers alone hide both the input and the submit button; the option itself
            // sends the answer.
            const bool options_only = answer == u"option";
            QCOMPARE(part("InputPanel")->isVisible(), !options_only);
            QCOMPARE(part("SubmitButton")->isVisible(), !options_only);
            // The row's name goes into the file name with its spaces turned into underscores, so
            // the rows do not overwrite each other's pictures.
            fx->shot(QStringLiteral("report_awaiting_%1.png").arg(QTest::currentDataTag()).replace(u' ', u'_'));
            if (options_only)
                fx->click(part("Option1"));
            else
                send(QStringLiteral("it just stopped"));
        }
        QVERIFY(filed_and_closed());
        const QJsonObject filed = portal().filed_reports.front().json;
        QCOMPARE(filed.value("kind").toString(), QStringLiteral("Suggestion"));
        QCOMPARE(filed.value("severity").toString(), QStringLiteral("High"));
        QCOMPARE(filed.value("description").toString(), QStringLiteral("the board froze"));
        QCOMPARE(filed.value("transcript").toArray().size(), turns);
        if (answer == u"option")
            QVERIFY(QJsonDocument(filed.value("transcript").toArray()).toJson().contains("yesterday"));
        QVERIFY(fx->toasts().contains(ReportDialogTexts::FILED));
    }

    // An empty description or no sign-in stays in the form and sends nothing.
    void the_form_refuses()
    {
        ReportDialogController *d = open();
        // Spaces alone count as an empty description.
        send(QStringLiteral("   "));
        QCOMPARE(d->phase(), int(ReportDialogController::FORM));
        QVERIFY(fx->toasts().contains(ReportDialogTexts::DESCRIPTION_EMPTY));
        // Signs out with the dialog still open, so the check has to be made on sending, not just
        // on opening.
        fx->gm->logout();
        fx->frames(2);
        send(QStringLiteral("something"));
        // Gives a request time to go out; checked at once, the empty list at the end would prove
        // little.
        fx->frames(3);
        QCOMPARE(d->phase(), int(ReportDialogController::FORM));
        QVERIFY(fx->toasts().contains(ReportDialogTexts::SIGN_IN_FIRST));
        QVERIFY(portal().assist_requests.empty());
    }

    // A description over the cap is sent as its first 4000 characters.
    void the_description_cap()
    {
        ReportDialogController *d = open();
        // Called directly, past the text field, so it is the controller's own cut that is tested:
        // 4100 characters go in and 4000 are filed.
        d->submit(QString(4100, u'x'));
        QVERIFY(filed_and_closed());
        QCOMPARE(portal().filed_reports.front().json.value("description").toString().size(), 4000);
    }

    // An assistant that cannot be reached files at once; a failed filing offers the retry,
    // which files again without asking the assistant.
    void a_failed_assist_then_a_retry()
    {
        // One failing answer is scripted for each path. The first filing uses up its 503, so the
        // retry gets the portal's normal answer.
        fx->http().script("POST", "/api/reports/assist", {Answer::no_body(503)});
        fx->http().script("POST", "/api/reports", {Answer::no_body(503)});
        ReportDialogController *d = open();
        send(QStringLiteral("chat is empty"));
        QVERIFY(fx->until([&] { return d->phase() == ReportDialogController::FINALIZE_FAILED; }));
        QCOMPARE(d->submit_text(), ReportDialogTexts::RETRY);
        QVERIFY(fx->toasts().contains(ReportDialogTexts::FILE_FAILED));
        fx->shot("report_finalize_failed.png");
        // Noted before the retry and compared after it: an equal count shows that the assistant
        // was not asked again.
        const int asks = fx->requests_to("POST", "/api/reports/assist");
        fx->click(part("SubmitButton"));
        QVERIFY(filed_and_closed());
        QCOMPARE(fx->requests_to("POST", "/api/reports/assist"), asks);
        // The failed request to the assistant leaves no turn behind, so the description stands
        // alone.
        QCOMPARE(portal().filed_reports.front().json.value("transcript").toArray().size(), 1);
    }

    // Five questions at most: the fifth comes with the notice, and a sixth is not shown:
    // the report is filed instead.
    void five_rounds_at_most()
    {
        // Seven questions are queued, more than can be shown, so it is the client's limit that
        // ends the conversation and not an empty queue.
        for (int i = 1; i <= 7; ++i)
            portal().portal_decisions << followup(QStringLiteral("question %1").arg(i));
        ReportDialogController *d = open();
        send(QStringLiteral("dice never stop"));
        for (int round = 1; round <= ReportDialogController::MAX_ROUNDS; ++round) {
            // The round is checked as well as the phase, since the phase is the same for each
            // question and could still belong to the one before.
            QVERIFY(fx->until([&] { return d->phase() == ReportDialogController::AWAITING_ANSWER && d->rounds() == round; }));
            send(QStringLiteral("answer %1").arg(round));
        }
        QVERIFY(filed_and_closed());
        QVERIFY(fx->toasts().contains(ReportDialogTexts::FINALIZING));
        // One request for the description and one for each of the five answers make 6.
        QCOMPARE(int(portal().assist_requests.size()), 6);
        // 1 description plus 5 questions and 5 answers make 11; the sixth question is not part of
        // the transcript.
        QCOMPARE(portal().filed_reports.front().json.value("transcript").toArray().size(), 11);
    }

    // Bad answers: 500 ready answers keep the first eight; HTML in a question is text.
    void a_bad_assistant_answer()
    {
        QJsonArray many;
        for (int i = 0; i < 500; ++i)
            many << QStringLiteral("option %1").arg(i);
        portal().portal_decisions << followup(QStringLiteral("<b>bold</b><img src=x>"), many, false);
        ReportDialogController *d = open();
        send(QStringLiteral("odd"));
        QVERIFY(fx->until([&] { return d->phase() == ReportDialogController::AWAITING_ANSWER; }));
        QCOMPARE(d->options()->count(), ReportDialogController::MAX_OPTIONS);
        // Row 0 is the player's description, so the question is row 1, with the assistant's prefix
        // before it.
        QCOMPARE(d->bubbles()->row(1).value("line").toString(), ReportDialogTexts::ASSISTANT + "<b>bold</b><img src=x>");
        // Shown as it was sent, markup and all.
        fx->settle();
        QStringList shown;
        // A std::function, because a lambda held in auto could not call itself by name. It
        // collects the bubbles as drawn, to check the items on screen as well as the model.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *c : item->childItems()) {
                if (c->objectName() == u"Bubble")
                    shown << c->property("text").toString();
                walk(c);
            }
        };
        walk(part("TranscriptScroll"));
        QVERIFY(shown.contains(ReportDialogTexts::ASSISTANT + "<b>bold</b><img src=x>"));
        // Two bubbles, the description and the question, so the markup made no others.
        QCOMPARE(shown.size(), 2);
        d->close();
    }

    // The screenshot goes only when ticked (unticked at start), with every request; bytes
    // that are not a picture show no row and the report still files.
    void the_screenshot_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("tick");
        QTest::newRow("unticked") << true << false;
        QTest::newRow("ticked") << true << true;
        QTest::newRow("not a picture") << false << true;
    }
    void the_screenshot()
    {
        QFETCH(bool, picture);
        QFETCH(bool, tick);
        // One question makes two requests to the assistant, so the picture can be checked in the
        // later one too.
        portal().portal_decisions << followup(QStringLiteral("more?"));
        const QByteArray jpeg = picture ? window_jpeg() : QByteArray("not a jpeg");
        ReportDialogController *d = open(seed_with(jpeg));
        QCOMPARE(part("ScreenshotRow")->isVisible(), picture);
        QVERIFY(!d->include_screenshot());
        if (picture)
            fx->shot("report_form.png");
        // Without a picture the row with the tick box is hidden, so there is nothing to click.
        if (tick && picture)
            fx->click(part("IncludeScreenshotCheck"));
        send(QStringLiteral("look at this"));
        QVERIFY(fx->until([&] { return d->phase() == ReportDialogController::AWAITING_ANSWER; }));
        send(QStringLiteral("that is all"));
        QVERIFY(filed_and_closed());
        // Bytes that are not a picture are expected to be left out even though that row asks for a
        // tick. QByteArray counts null and empty as equal, so both mean that no screenshot was
        // sent.
        const QByteArray expected = tick && picture ? jpeg : QByteArray();
        for (const auto &r : portal().assist_requests)
            QCOMPARE(r.screenshot, expected);
        QCOMPARE(portal().filed_reports.front().screenshot, expected);
    }

    // The keyboard's compact layout and back; the same call twice changes nothing.
    void the_compact_layout()
    {
        ReportDialogController *d = open();
        // The resting sizes are read from the dialog before the change, so the way back is checked
        // against what was really there.
        const qreal close_rest = part("CloseButton")->width();
        const qreal submit_rest = part("SubmitButton")->height();
        QVERIFY(part("TitleLine")->isVisible());
        // The second call is the point: if it stored the compact sizes as the resting ones, the
        // checks after the return would fail.
        d->on_keyboard_fit_changed(true);
        d->on_keyboard_fit_changed(true);
        fx->frames(1);
        QCOMPARE(part("CloseButton")->width(), 64.0);
        QCOMPARE(part("SubmitButton")->height(), 84.0);
        QVERIFY(!part("TitleLine")->isVisible());
        QVERIFY(!part("Spacer1")->isVisible());
        fx->shot("report_compact.png");
        d->on_keyboard_fit_changed(false);
        fx->frames(1);
        QCOMPARE(part("CloseButton")->width(), close_rest);
        QCOMPARE(part("SubmitButton")->height(), submit_rest);
        QVERIFY(part("TitleLine")->isVisible());
        d->close();
    }

    // The settings screen's report button opens the dialog with its screenshot.
    void from_the_settings_screen()
    {
        fx->open(routes::SETTINGS);
        fx->frames(5);
        fx->click(fx->item_in(fx->screen(), QStringLiteral("ReportButton")));
        // The dialog need not be there on the frame of the click, so it is waited for before its
        // screenshot is checked.
        QVERIFY(fx->until([&] { return dialog() != nullptr; }));
        QVERIFY(dialog()->has_screenshot());
        dialog()->close();
    }
};

QTEST_MAIN(TestReportDialog)
#include "test_report_dialog.moc"
