#pragma once

#include "screens/progression/achievement_def.h"
#include "screens/progression/achievement_list_model.h"
#include "screens/progression/progress_header.h"
#include "screens/screen_base.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AchievementNetService;
class PlayerState;

// The achievements screen (routes::ACHIEVEMENTS): every achievement by category tab with
// its level in view, the pending-claims pill, the claim answers that flash the screen and
// refresh balance and XP, and the header of coins, gems, level and XP.
class AchievementsScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AchievementsScreenBase)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabs_changed)
    Q_PROPERTY(QString selected_category READ selected_category NOTIFY selection_changed)
    Q_PROPERTY(AchievementListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY selection_changed)
    Q_PROPERTY(QString empty_text READ empty_text CONSTANT)
    Q_PROPERTY(int pending_count READ pending_count NOTIFY pending_changed)
    Q_PROPERTY(QString pending_text READ pending_text NOTIFY pending_changed)
    Q_PROPERTY(ProgressHeader *header READ header CONSTANT)

public:
    static constexpr double CLOSE_FADE_SEC = 0.15;
    static inline const QString ALL = QStringLiteral("all");

    explicit AchievementsScreen(QQuickItem *parent = nullptr);

    // The tab label of a category key (the key itself for one the table lacks).
    static QString category_label(const QString &key);
    // "all" first, then each category in the order it first occurs.
    static QStringList tab_keys(const QList<_AchDef> &defs);
    // The definitions of a tab, sorted by Category, then Id.
    static QList<_AchDef> listed(const QList<_AchDef> &defs, const QString &key);

    Q_INVOKABLE void select_tab(const QString &key);
    Q_INVOKABLE void press_pill();
    Q_INVOKABLE void open_roadmap(const QString &achievement_id);
    Q_INVOKABLE void close();
    bool handle_back() override;
    void refresh() override;

    QVariantList tabs() const { return _tabs; }
    QString selected_category() const { return _selected; }
    AchievementListModel *rows() { return &_model; }
    bool empty() const { return _loaded && _model.rowCount() == 0; }
    QString empty_text() const;
    int pending_count() const;
    QString pending_text() const;
    ProgressHeader *header() { return &_header; }
    const QList<_AchDef> &definitions() const { return _defs; }
    bool loaded() const { return _loaded; }

signals:
    void tabs_changed();
    void selection_changed();
    void pending_changed();
    // The scene scrolls the list until this row is visible.
    void reveal_row(int index);
    // The roadmap was asked for (the achievement, its progress).
    void roadmap_requested(const QVariant &definition, double stat_value);
    void loaded_changed();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> on_claim_answer(QJsonObject response);
    void render();
    AchievementNetService *service() const;
    ::PlayerState *player() const;

    QList<_AchDef> _defs;
    QHash<QString, QJsonObject> _json;
    QVariantList _tabs;
    QString _selected = ALL;
    AchievementListModel _model;
    bool _loaded = false;
    bool _closing = false;
    QPointer<AchievementNetService> _service;
    QList<QMetaObject::Connection> _links;
    ProgressHeader _header{this};
};
