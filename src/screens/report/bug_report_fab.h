#pragma once

#include "core/app_service.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include "screens/report/bug_report_fab_controller.h"
class QQuickItem;
class QQuickWindow;

// The testers' report button of every build but production (none with TORVA_NO_FAB set):
// the button on its own layer above the screens and the veil, and the report flow of its
// tap, a seed of where the player is and a screenshot taken with the button hidden.
class BugReportFab : public QObject, public AppService<BugReportFab>
{
    Q_OBJECT
public:
    static inline const QString NO_FAB_ENV = QStringLiteral("TORVA_NO_FAB");

    // Null in a production build; without a button when TORVA_NO_FAB is set.
    static BugReportFab *start(QQuickWindow *window);
    explicit BugReportFab(QQuickWindow *window);
    ~BugReportFab() override;

    BugReportFabController *button() const { return _button; }
    QQuickItem *layer() const { return _layer; }
    // The seed of a report from where the player is now.
    static QVariantMap current_seed();
    QCoro::Task<> report_flow();

signals:
    // The report dialog was asked for (tests wait on it).
    void report_opened();

private:
    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _layer;
    QPointer<BugReportFabController> _button;
    bool _reporting = false;
};
