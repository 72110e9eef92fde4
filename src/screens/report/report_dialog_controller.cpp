/*
 * Runs the report dialog as a small state machine over _phase. submit() starts from the form,
 * sends the description to the assistant through assistant_step(), and handle_decision() either
 * shows the next question or goes on to file_report(). Each answer is added to _history and leads
 * back to assistant_step(), so the whole conversation goes along with every request. A failed
 * filing keeps its result for a retry. Coroutines hold a QPointer to the dialog and, after waiting
 * on the service, stop if it is gone, closing or out of the window.
 */
#include "screens/report/report_dialog_controller.h"

#include "core/clock.h"
#include "core/services/bug_report_service.h"
#include "screens/report/report_dialog_texts.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

namespace {

// Looked up afresh at each use and null without a game manager, so callers check the result.
BugReportService *service()
{
    GameManager *g = GameManager::Instance();
    return g ? g->BugReports : nullptr;
}

constexpr double FADE_SEC = 0.15;

} // namespace

ReportDialogController::ReportDialogController(QQuickItem *parent)
    : ScreenBase(parent),
      _seed(BugReportService::make_seed_menu()),
      _bubbles(new RecordListModel({QStringLiteral("line"), QStringLiteral("mine")}, this)),
      _options(new RecordListModel({QStringLiteral("option")}, this))
{
}

QVariant ReportDialogController::texts() const { return ReportDialogTexts::all(); }

void ReportDialogController::configure(const QVariantList &args)
{
    const QVariant seed = args.value(0);
    // An argument that is missing or not a map falls back to the menu seed, so _seed can be used
    // without further type checks.
    _seed = seed.metaType().id() == QMetaType::QVariantMap ? seed.toMap() : BugReportService::make_seed_menu();
    const QVariant jpeg = _seed.value(QStringLiteral("ScreenshotJpeg"));
    _seed_jpeg = jpeg.metaType().id() == QMetaType::QByteArray ? jpeg.toByteArray() : QByteArray();
    _preview_image = _seed_jpeg.isEmpty() ? QImage() : QImage::fromData(_seed_jpeg, "JPEG");
    // Bytes that do not decode as a JPEG are dropped too, so a picture the player cannot preview
    // is not attached as the screenshot.
    if (_preview_image.isNull())
        _seed_jpeg.clear();
    if (_preview)
        _preview->set_image(_preview_image);
    emit form_changed();
}

void ReportDialogController::set_preview(ScreenshotPreview *p)
{
    if (!assign_part(_preview, p))
        return;
    // The scene may hand over the preview before or after configure() runs; both places pass the
    // image on, so the order does not matter.
    if (_preview)
        _preview->set_image(_preview_image);
    emit parts_changed();
}

void ReportDialogController::set_kind(int k)
{
    // Every value other than SUGGESTION counts as BUG. Once the conversation has begun the choice
    // is locked, because the assistant's requests and the final report both read _kind.
    k = k == BugReportService::SUGGESTION ? BugReportService::SUGGESTION : BugReportService::BUG;
    if (_in_conversation || _kind == k)
        return;
    _kind = k;
    emit form_changed();
}

void ReportDialogController::set_severity(int s)
{
    // Out-of-range values are pulled to the nearest end before the comparison, so a value above
    // CRITICAL changes nothing when CRITICAL is already set.
    s = qBound(int(BugReportService::LOW), s, int(BugReportService::CRITICAL));
    if (_in_conversation || _severity == s)
        return;
    _severity = s;
    emit form_changed();
}

void ReportDialogController::set_include_screenshot(bool on)
{
    if (_in_conversation || _include_screenshot == on)
        return;
    _include_screenshot = on;
    emit form_changed();
}

QString ReportDialogController::submit_text() const
{
    // Tested first because _in_conversation is still true after a failed filing and would
    // otherwise give the label for sending an answer.
    if (_phase == FINALIZE_FAILED)
        return ReportDialogTexts::RETRY;
    return _in_conversation ? ReportDialogTexts::SEND_ANSWER : ReportDialogTexts::SEND;
}

QByteArray ReportDialogController::screenshot_to_send() const
{
    return _include_screenshot ? _seed_jpeg : QByteArray();
}

void ReportDialogController::set_phase(Phase p)
{
    _phase = p;
    emit state_changed();
}

// Wraps a flow that takes and returns nothing in the form Callable::of_async takes, with this
// dialog as the owner.
void ReportDialogController::run(std::function<QCoro::Task<>()> flow)
{
    AsyncSafe::run(Callable::of_async([flow = std::move(flow)](QVariantList) -> QCoro::Task<QVariant> {
        co_await flow();
        co_return QVariant();
    }, this));
}

void ReportDialogController::submit(const QString &text)
{
    QPointer<ReportDialogController> self(this);
    switch (_phase) {
    case FORM:
        run([self, text]() -> QCoro::Task<> {
            if (self)
                co_await self->start_conversation(text);
        });
        break;
    case AWAITING_ANSWER: {
        // Trimmed before it is cut, so leading blanks do not use up the limit and a text of blanks
        // alone counts as empty.
        const QString typed = text.trimmed().left(MAX_DESCRIPTION_CHARS);
        if (typed.isEmpty()) {
            toast(ReportDialogTexts::ANSWER_EMPTY, DialogManager::WARNING);
            return;
        }
        answer(typed);
        break;
    }
    case FINALIZE_FAILED:
        // Files again with the stored result and does not ask the assistant a second time.
        run([self]() -> QCoro::Task<> {
            if (self)
                co_await self->file_report(self->_final_result);
        });
        break;
    case BUSY:
        break;
    }
}

// Both checks come before any state changes, so a refused start leaves the form and the typed text
// as they were and the player can submit again.
QCoro::Task<> ReportDialogController::start_conversation(QString description)
{
    description = description.trimmed().left(MAX_DESCRIPTION_CHARS);
    if (description.isEmpty()) {
        toast(ReportDialogTexts::DESCRIPTION_EMPTY, DialogManager::WARNING);
        co_return;
    }
    BugReportService *bugs = service();
    if (!bugs || !bugs->has_session()) {
        toast(ReportDialogTexts::SIGN_IN_FIRST, DialogManager::WARNING);
        co_return;
    }
    _description = description;
    // The screenshot choice is fixed here; later requests and the filing read _screenshot, not the
    // tick box.
    _screenshot = screenshot_to_send();
    _history = {QVariant(BugReportService::make_turn(QStringLiteral("user"), description))};
    _rounds = 0;
    _in_conversation = true;
    emit form_changed();
    emit clear_input();
    add_bubble(true, description);
    co_await assistant_step();
}

// Clears the ready answers and sets the status before the phase, since the signal of set_phase()
// is what tells the scene to read the status again.
void ReportDialogController::go_busy(const QString &status)
{
    _status = status;
    _options->clear();
    set_phase(BUSY);
}

QCoro::Task<> ReportDialogController::assistant_step()
{
    QPointer<ReportDialogController> self(this);
    go_busy(ReportDialogTexts::CHECKING);
    BugReportService *bugs = service();
    // Stays empty without a service, which handle_decision() takes as a reason to file the report
    // at once.
    QVariantMap decision;
    if (bugs)
        decision = co_await bugs->assist_async(_history, _kind, _severity, _seed, _screenshot, _rounds);
    // During the fade of close() the object still exists and is still in the window, so _closing
    // needs its own test.
    if (!self || _closing || !in_tree())
        co_return;
    handle_decision(decision);
}

void ReportDialogController::handle_decision(const QVariantMap &decision)
{
    // No answer, a finished assistant, or a question past the last round the client takes:
    // the report is filed with what there is.
    if (decision.isEmpty() || decision.value(QStringLiteral("Action")).toString() != u"followup"
        || _rounds >= MAX_ROUNDS) {
        QPointer<ReportDialogController> self(this);
        const QVariantMap result = decision.value(QStringLiteral("Result")).toMap();
        run([self, result]() -> QCoro::Task<> {
            if (self)
                co_await self->file_report(result);
        });
        return;
    }
    ++_rounds;
    const QString question = decision.value(QStringLiteral("Question")).toString();
    add_bubble(false, question);
    _history << QVariant(BugReportService::make_turn(QStringLiteral("assistant"), question));
    if (_rounds == MAX_ROUNDS)
        toast(ReportDialogTexts::FINALIZING, DialogManager::INFO);

    QList<QVariantMap> rows;
    const QVariantList options = decision.value(QStringLiteral("Options")).toList();
    for (const QVariant &o : options) {
        // Counts the rows kept, so blank options that were skipped do not take up one of the
        // places.
        if (rows.size() >= MAX_OPTIONS)
            break;
        const QString text = o.toString().trimmed().left(MAX_OPTION_CHARS);
        if (!text.isEmpty())
            rows << QVariantMap{{QStringLiteral("option"), text}};
    }
    _options->reset(rows);
    // With no usable option the text field is shown whatever the decision says, or the player
    // would have no way to answer.
    const bool typed = decision.value(QStringLiteral("AllowFreeText")).toBool() || rows.isEmpty();
    _input_visible = typed;
    _submit_visible = typed;
    _status.clear();
    // Comes after the fields above, because input_visible, submit_visible and status_text all
    // notify through the signal it emits.
    set_phase(AWAITING_ANSWER);
    if (typed)
        emit clear_input();
}

void ReportDialogController::choose_option(int index)
{
    // Ignores a tap that arrives in another phase or with an index no longer in the list.
    if (_phase != AWAITING_ANSWER || index < 0 || index >= _options->count())
        return;
    answer(_options->row(index).value(QStringLiteral("option")).toString());
}

// Shared by typed and ready answers. The user turn must be in _history before the next assistant
// step, which sends that list.
void ReportDialogController::answer(const QString &text)
{
    _options->clear();
    emit clear_input();
    add_bubble(true, text);
    _history << QVariant(BugReportService::make_turn(QStringLiteral("user"), text));
    QPointer<ReportDialogController> self(this);
    run([self]() -> QCoro::Task<> {
        if (self)
            co_await self->assistant_step();
    });
}

QCoro::Task<> ReportDialogController::file_report(QVariantMap result)
{
    QPointer<ReportDialogController> self(this);
    // Stored before the wait so that submit() can file the same result again after a failure.
    _final_result = result;
    go_busy(ReportDialogTexts::FILING);
    BugReportService *bugs = service();
    bool filed = false;
    if (bugs)
        filed = co_await bugs->submit_async(_kind, _severity, _description, _seed, _screenshot, result, _history);
    if (!self || _closing || !in_tree())
        co_return;
    if (filed) {
        toast(ReportDialogTexts::FILED, DialogManager::SUCCESS);
        close();
        co_return;
    }
    toast(ReportDialogTexts::FILE_FAILED, DialogManager::ERROR);
    _status.clear();
    // Only the submit button remains, now labelled as a retry; there is nothing left to type.
    _input_visible = false;
    _submit_visible = true;
    set_phase(FINALIZE_FAILED);
}

// Rebuilds the whole list from the existing rows plus the new one and resets the model with it.
void ReportDialogController::add_bubble(bool mine, const QString &text)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < _bubbles->count(); ++i)
        rows << _bubbles->row(i);
    rows << QVariantMap{{QStringLiteral("line"), (mine ? ReportDialogTexts::YOU : ReportDialogTexts::ASSISTANT) + text},
                        {QStringLiteral("mine"), mine}};
    _bubbles->reset(rows);
}

bool ReportDialogController::handle_back()
{
    close();
    return true;
}

void ReportDialogController::close()
{
    if (_closing)
        return;
    // Set first, so a repeated call does not schedule a second removal and a flow waiting on the
    // service ends without touching the dialog. The item itself is removed only after FADE_SEC.
    _closing = true;
    setOpacity(0.0);
    QPointer<ReportDialogController> self(this);
    Clock::call_later(FADE_SEC, this, [self] {
        if (self)
            UiTree::remove_item(self);
    });
}

void ReportDialogController::on_keyboard_fit_changed(bool active)
{
    if (_compact == active)
        return;
    _compact = active;
    emit compact_changed();
}
