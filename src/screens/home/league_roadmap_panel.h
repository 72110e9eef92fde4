#pragma once

#include "screens/pooled_record_model.h"
#include "screens/screen_base.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVector>

class Tween;

// The league roadmap (scene "scenes/shared/league_roadmap_panel"): a modal panel laid over
// the current screen that lists every step of one game's league, marks the passed, the
// current and the locked steps, and heads them with the player's own step, cups and the
// way to the next step. It reads the league and the player's cups once, when it opens,
// and frees itself when closed.
class LeagueRoadmapPanel : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LeagueRoadmapPanelBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY filled)
    Q_PROPERTY(bool has_config READ has_config NOTIFY filled)
    Q_PROPERTY(QUrl header_medal READ header_medal NOTIFY filled)
    Q_PROPERTY(QString header_tier_text READ header_tier_text NOTIFY filled)
    Q_PROPERTY(QString header_cups_text READ header_cups_text NOTIFY filled)
    Q_PROPERTY(bool progress_visible READ progress_visible NOTIFY filled)
    Q_PROPERTY(double progress_min READ progress_min NOTIFY filled)
    Q_PROPERTY(double progress_max READ progress_max NOTIFY filled)
    Q_PROPERTY(double progress_value READ progress_value NOTIFY filled)
    Q_PROPERTY(QString next_goal_text READ next_goal_text NOTIFY filled)
    Q_PROPERTY(int current_index READ current_index NOTIFY filled)
    Q_PROPERTY(QObject *steps READ steps CONSTANT)
    Q_PROPERTY(double panel_opacity READ panel_opacity WRITE set_panel_opacity NOTIFY motion_changed)
    Q_PROPERTY(double panel_scale READ panel_scale WRITE set_panel_scale NOTIFY motion_changed)

public:
    static constexpr int TIER_NONE = 0;
    static constexpr int TIER_BRONZE = 1;
    static constexpr int TIER_SILVER = 2;
    static constexpr int TIER_GOLD = 3;
    static constexpr int SUB_NONE = 0;
    static constexpr int SUB_LOW = 1;
    static constexpr int SUB_MEDIUM = 2;
    static constexpr int SUB_HIGH = 3;
    static constexpr double SCROLL_MARGIN = 40.0;

    explicit LeagueRoadmapPanel(QQuickItem *parent = nullptr);

    // Lays the roadmap of `game_id` over the screen that `anchor` belongs to and opens it.
    static void open_for(QQuickItem *anchor, const QString &game_id);
    // The tier's name, with " · " and the sub-level's name when there is one; "—" for none.
    static QString persian_full_name(int tier, int sub);
    static QString tier_name(int tier);
    static QString sub_name(int sub);
    // The title's name of a game id, written in any of its forms (unchanged when unknown).
    static QString game_title(const QString &game_id);
    // The steps of a configuration, lowest first: {Tier, Sub, SubDef}.
    static QVector<QJsonObject> steps_of(const QJsonObject &config);

    Q_INVOKABLE void open(const QString &game_id, qint64 current_cups);
    Q_INVOKABLE void close();
    bool is_closing() const { return _closing; }
    // The back key of a screen that may lie under a roadmap: closes the open one (true).
    static bool close_open_panel(QQuickItem *screen);
    bool handle_back() override;

    QVariant texts() const;
    QString title() const { return _title; }
    bool has_config() const { return _has_config; }
    QUrl header_medal() const { return _header_medal; }
    QString header_tier_text() const { return _header_tier; }
    QString header_cups_text() const { return _header_cups; }
    bool progress_visible() const { return _progress_visible; }
    double progress_min() const { return _progress_min; }
    double progress_max() const { return _progress_max; }
    double progress_value() const { return _progress_value; }
    QString next_goal_text() const { return _next_goal; }
    int current_index() const { return _current; }
    QObject *steps() const { return _steps; }
    // One record a step, lowest first: {tier, sub, name, sub_def, state}.
    PooledRecordModel *steps_model() const { return _steps; }
    double panel_opacity() const { return _opacity; }
    void set_panel_opacity(double v);
    double panel_scale() const { return _scale; }
    void set_panel_scale(double v);

signals:
    void filled();
    void motion_changed();
    // After the rows are laid out: the scene scrolls the current row into view and pulses it.
    void scroll_to_current(int index, double margin);

private:
    void play_opening();

    PooledRecordModel *_steps;
    QString _title;
    bool _has_config = false;
    QUrl _header_medal;
    QString _header_tier;
    QString _header_cups;
    bool _progress_visible = false;
    double _progress_min = 0, _progress_max = 1, _progress_value = 0;
    QString _next_goal;
    int _current = -1;
    double _opacity = 0.0;
    double _scale = 0.92;
    bool _closing = false;
    QPointer<Tween> _motion;
};
