#pragma once

#include "screens/progression/progress_header.h"
#include "screens/progression/reward_def.h"
#include "screens/progression/reward_list_model.h"
#include "screens/screen_base.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The rewards inbox (routes::REWARDS): the daily and pending rewards of the inventory,
// claimed one by one or all in turn over the socket, with the progress header.
class RewardsScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RewardsScreenBase)
    Q_PROPERTY(RewardListModel *rows READ rows CONSTANT)
    Q_PROPERTY(ProgressHeader *header READ header CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY list_changed)
    Q_PROPERTY(bool accept_all_running READ accept_all_running NOTIFY accept_all_changed)
    Q_PROPERTY(QString accept_all_text READ accept_all_text CONSTANT)
    Q_PROPERTY(QString empty_text READ empty_text CONSTANT)
    Q_PROPERTY(QString instruction_text READ instruction_text CONSTANT)
public:
    static constexpr double CLOSE_FADE_SEC = 0.15;
    static constexpr double REMOVE_AFTER_SEC = 0.8;
    static constexpr double ACCEPT_ALL_GAP_SEC = 0.3;

    explicit RewardsScreen(QQuickItem *parent = nullptr);

    // Press feedback for any button: scales about its centre while held down.
    static void attach_press_scale(QQuickItem *btn, double pressed_scale = 0.96, double press_sec = 0.08,
                                   double release_sec = 0.12);

    // A row's claim button (a click, then the claim).
    Q_INVOKABLE void claim_pressed(const QString &reward_id);
    Q_INVOKABLE void accept_all();
    Q_INVOKABLE void close();
    // The scene's row calls this once it exists, for its claim button's press feedback.
    Q_INVOKABLE void row_ready(QQuickItem *row);
    bool handle_back() override;
    void refresh() override;

    QCoro::Task<> claim(QString reward_id);
    QCoro::Task<> run_accept_all();

    RewardListModel *rows() { return &_model; }
    ProgressHeader *header() { return &_header; }
    bool empty() const { return _model.rowCount() == 0; }
    bool accept_all_running() const { return _accept_all; }
    QString accept_all_text() const;
    QString empty_text() const;
    QString instruction_text() const;
    const QList<_RewardDef> &definitions() const { return _defs; }
    bool claim_in_flight(const QString &id) const { return _in_flight.contains(id); }
    bool rebuild_due() const { return _rebuild_due; }
    bool loaded() const { return _loaded; }

signals:
    void list_changed();
    void accept_all_changed();
    void loaded_changed();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QCoro::Task<> load();
    void render();
    void on_inventory_changed(const QJsonArray &items);
    void remove_definition(const QString &id);
    _RewardDef *find(const QString &id);

    QList<_RewardDef> _defs;
    RewardListModel _model;
    ProgressHeader _header{this};
    QSet<QString> _in_flight;
    bool _accept_all = false;
    bool _rebuild_due = false;
    bool _loaded = false;
    bool _closing = false;
    QJsonValue _daily;
    QMetaObject::Connection _inventory_link;
};
