#pragma once

#include "screens/progression/achievement_def.h"
#include "screens/screen_base.h"

#include <QAbstractListModel>
#include <QColor>
#include <QJsonObject>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One stage row of the roadmap (delegate of the panel's stage model): the state's pill,
// colours and row style; the numbers come from the model.
class AchievementStageRow : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AchievementStageRowBase)
    Q_PROPERTY(int stage_state READ stage_state WRITE set_stage_state NOTIFY look_changed)
    Q_PROPERTY(QString pill_text READ pill_text NOTIFY look_changed)
    Q_PROPERTY(QColor text_color READ text_color NOTIFY look_changed)
    Q_PROPERTY(QColor pill_tint READ pill_tint NOTIFY look_changed)
    Q_PROPERTY(QString row_style READ row_style NOTIFY look_changed)
    Q_PROPERTY(QColor level_color READ level_color NOTIFY look_changed)
    Q_PROPERTY(QColor fill_color READ fill_color NOTIFY look_changed)
    Q_PROPERTY(QColor badge_tint READ badge_tint NOTIFY look_changed)
    Q_PROPERTY(QColor row_tint READ row_tint NOTIFY look_changed)
    Q_PROPERTY(bool bar_visible READ bar_visible NOTIFY look_changed)
    Q_PROPERTY(double detail_opacity READ detail_opacity NOTIFY look_changed)
public:
    enum StageState { CLAIMED = 0, CLAIM_READY = 1, CURRENT = 2, LOCKED = 3 };
    Q_ENUM(StageState)

    explicit AchievementStageRow(QQuickItem *parent = nullptr);

    int stage_state() const { return _state; }
    void set_stage_state(int s);
    QString pill_text() const;
    QColor text_color() const;
    QColor pill_tint() const;
    QString row_style() const;
    QColor level_color() const;
    QColor fill_color() const;
    QColor badge_tint() const;
    QColor row_tint() const;
    bool bar_visible() const { return _state != LOCKED; }
    double detail_opacity() const { return _state == LOCKED ? 0.82 : 1.0; }

signals:
    void look_changed();

private:
    int _state = LOCKED;
};

// The stages of one achievement, ascending by level.
class AchievementStageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
public:
    enum Role { LevelRole = Qt::UserRole + 1, StateRole, ThresholdRole, BarMaxRole, BarValueRole, RewardsRole };
    using QAbstractListModel::QAbstractListModel;

    struct Stage
    {
        int level = 0;
        int state = AchievementStageRow::LOCKED;
        qint64 required = 0;
        qint64 shown = 0;
        QList<_AchReward> rewards;
    };
    // The stages of a definition at a stat value. A level passed is CLAIM_READY while
    // pending; CLAIMED when the server lists it claimed (or, from a server that lists
    // none, whenever it is not pending); otherwise, reached but not yet earned, CURRENT.
    static QList<Stage> stages(const _AchDef &def, qint64 stat_value, const QSet<int> &pending,
                               const QSet<int> *claimed);

    void reset(QList<Stage> s);
    const QList<Stage> &all() const { return _stages; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Stage> _stages;
};

// The roadmap of one achievement over the current screen (routes::ACHIEVEMENT_ROADMAP_PANEL):
// every level as a stage row, as it stands when opened.
class AchievementRoadmapPanel : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AchievementRoadmapPanelBase)
    Q_PROPERTY(QString title READ title NOTIFY opened)
    Q_PROPERTY(QString description READ description NOTIFY opened)
    Q_PROPERTY(AchievementStageModel *stages READ stages CONSTANT)
    Q_PROPERTY(double card_scale MEMBER _card_scale NOTIFY motion_changed)
public:
    explicit AchievementRoadmapPanel(QQuickItem *parent = nullptr);

    // Made in the dialog layer of anchor's window and opened; null when the scene is missing.
    static AchievementRoadmapPanel *open_for(QQuickItem *anchor, const QVariant &def, double stat_value);
    Q_INVOKABLE void open(const QVariant &def, double stat_value);
    Q_INVOKABLE void close();
    // The close button: a click, then close.
    Q_INVOKABLE void press_close();
    bool handle_back() override;

    QString title() const { return _title; }
    QString description() const { return _description; }
    AchievementStageModel *stages() { return &_model; }

signals:
    void opened();
    void motion_changed();

private:
    QString _title, _description;
    AchievementStageModel _model;
    double _card_scale = 1.0;
    bool _closing = false;
};
