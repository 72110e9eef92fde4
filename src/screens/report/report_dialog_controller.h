#pragma once

#include "screens/report/screenshot_preview.h"
#include "screens/screen_base.h"
#include "shared/ui/record_list_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>

// The report dialog (routes::REPORT_DIALOG): kind, severity, the description and, when
// the player ticks it, the screenshot that came with the seed; then the portal's
// assistant asks its follow-up questions (ready answers or typed text) until it knows
// enough, and the report is filed with its summary and the conversation.
class ReportDialogController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportDialogBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(int phase READ phase NOTIFY state_changed)
    Q_PROPERTY(bool in_conversation READ in_conversation NOTIFY state_changed)
    Q_PROPERTY(int kind READ kind WRITE set_kind NOTIFY form_changed)
    Q_PROPERTY(int severity READ severity WRITE set_severity NOTIFY form_changed)
    Q_PROPERTY(bool include_screenshot READ include_screenshot WRITE set_include_screenshot NOTIFY form_changed)
    Q_PROPERTY(bool has_screenshot READ has_screenshot NOTIFY form_changed)
    Q_PROPERTY(ScreenshotPreview *preview READ preview WRITE set_preview NOTIFY parts_changed)
    Q_PROPERTY(QString status_text READ status_text NOTIFY state_changed)
    Q_PROPERTY(bool input_visible READ input_visible NOTIFY state_changed)
    Q_PROPERTY(bool submit_visible READ submit_visible NOTIFY state_changed)
    Q_PROPERTY(bool submit_enabled READ submit_enabled NOTIFY state_changed)
    Q_PROPERTY(QString submit_text READ submit_text NOTIFY state_changed)
    Q_PROPERTY(bool compact READ compact NOTIFY compact_changed)
    Q_PROPERTY(int max_chars READ max_chars CONSTANT)
    // The conversation: {line, mine}; the ready answers: {option}.
    Q_PROPERTY(RecordListModel *bubbles READ bubbles CONSTANT)
    Q_PROPERTY(RecordListModel *options READ options CONSTANT)

public:
    enum Phase { FORM = 0, BUSY = 1, AWAITING_ANSWER = 2, FINALIZE_FAILED = 3 };
    Q_ENUM(Phase)
    static constexpr int MAX_DESCRIPTION_CHARS = 4000;
    static constexpr int MAX_ROUNDS = 5;
    // An answer with more ready answers than a phone can show keeps the first ones.
    static constexpr int MAX_OPTIONS = 8;
    static constexpr int MAX_OPTION_CHARS = 200;

    explicit ReportDialogController(QQuickItem *parent = nullptr);

    void configure(const QVariantList &args) override;
    bool handle_back() override;
    void on_keyboard_fit_changed(bool active) override;

    QVariant texts() const;
    int phase() const { return _phase; }
    bool in_conversation() const { return _in_conversation; }
    int kind() const { return _kind; }
    void set_kind(int k);
    int severity() const { return _severity; }
    void set_severity(int s);
    bool include_screenshot() const { return _include_screenshot; }
    void set_include_screenshot(bool on);
    bool has_screenshot() const { return !_preview_image.isNull(); }
    ScreenshotPreview *preview() const { return _preview; }
    void set_preview(ScreenshotPreview *p);
    QString status_text() const { return _status; }
    bool input_visible() const { return _input_visible; }
    bool submit_visible() const { return _submit_visible; }
    bool submit_enabled() const { return _phase != BUSY; }
    QString submit_text() const;
    bool compact() const { return _compact; }
    int max_chars() const { return MAX_DESCRIPTION_CHARS; }
    RecordListModel *bubbles() const { return _bubbles; }
    RecordListModel *options() const { return _options; }
    int rounds() const { return _rounds; }
    QVariantList history() const { return _history; }

    // The submit button, by phase; `text` is the description field's text.
    Q_INVOKABLE void submit(const QString &text);
    Q_INVOKABLE void choose_option(int index);
    Q_INVOKABLE void close();

signals:
    void state_changed();
    void form_changed();
    void parts_changed();
    void compact_changed();
    // The scene empties the text field and puts the focus in it.
    void clear_input();

private:
    QCoro::Task<> start_conversation(QString description);
    QCoro::Task<> assistant_step();
    QCoro::Task<> file_report(QVariantMap result);
    void answer(const QString &text);
    void handle_decision(const QVariantMap &decision);
    void go_busy(const QString &status);
    void set_phase(Phase p);
    void add_bubble(bool mine, const QString &text);
    QByteArray screenshot_to_send() const;
    void run(std::function<QCoro::Task<>()> flow);

    QVariantMap _seed;
    QByteArray _seed_jpeg;
    QImage _preview_image;
    QPointer<ScreenshotPreview> _preview;
    Phase _phase = FORM;
    bool _in_conversation = false;
    int _kind = 0;
    int _severity = 1;
    bool _include_screenshot = false;
    QString _description;
    QByteArray _screenshot;
    QVariantList _history;
    int _rounds = 0;
    QVariantMap _final_result;
    QString _status;
    bool _input_visible = true;
    bool _submit_visible = true;
    bool _compact = false;
    bool _closing = false;
    RecordListModel *_bubbles = nullptr;
    RecordListModel *_options = nullptr;
};
