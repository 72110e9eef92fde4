#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Groups and meta flags that scenes set on their items to steer shared services
// (the keyboard inset, the toast column). Set in QML as attached properties:
//   SceneMarks.groups: ["kb_avoid_root"]
//   SceneMarks.kb_fit: true
// or from C++ with join/leave/set_meta. This is the one registry of them.
class SceneMarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SceneMarks is an attached type")
    QML_ATTACHED(SceneMarks)
    Q_PROPERTY(QStringList groups READ groups WRITE set_groups NOTIFY groups_changed)
    Q_PROPERTY(bool kb_fit READ kb_fit WRITE set_kb_fit NOTIFY kb_fit_changed)
public:
    // The groups and flags in use.
    static inline const QString KB_AVOID_ROOT = QStringLiteral("kb_avoid_root");
    static inline const QString KB_FIT = QStringLiteral("kb_fit");
    static inline const QString TOAST_CLEAR = QStringLiteral("toast_clear");
    static inline const QString TOAST_HOLD = QStringLiteral("toast_hold");

    static SceneMarks *qmlAttachedProperties(QObject *obj);

    static void join(QObject *obj, const QString &group);
    static void leave(QObject *obj, const QString &group);
    static bool in_group(const QObject *obj, const QString &group);
    // Live members of a group, in the order they joined.
    static QList<QObject *> members(const QString &group);

    static void set_meta(QObject *obj, const QString &key, const QVariant &value);
    // Invalid when the object has no such flag.
    static QVariant meta(const QObject *obj, const QString &key);

    ~SceneMarks() override;

    QStringList groups() const { return _groups; }
    void set_groups(const QStringList &groups);
    bool kb_fit() const;
    void set_kb_fit(bool on);

signals:
    void groups_changed();
    void kb_fit_changed();

private:
    explicit SceneMarks(QObject *target);
    static SceneMarks *of(const QObject *obj, bool create);

    QObject *_target;
    QStringList _groups;
    QVariantMap _meta;
};
