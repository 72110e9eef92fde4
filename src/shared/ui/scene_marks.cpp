/*
 * Tracks which objects belong to which named group, and stores flags on those objects. Each marked
 * object owns one SceneMarks child holding its group list and flags, while a single shared map
 * lists the members of each group through weak pointers. Changes to group membership from QML,
 * join or leave go through set_groups, which updates the child's list and the shared map together.
 * Queries about one object read its child; members reads the map.
 */
#include "shared/ui/scene_marks.h"

#include <map>

namespace {

std::map<QString, QList<QPointer<QObject>>> &registry()
{
    static std::map<QString, QList<QPointer<QObject>>> groups;
    return groups;
}

void registry_add(const QString &group, QObject *obj)
{
    auto &list = registry()[group];
    for (const auto &p : list) {
        if (p == obj)
            return;
    }
    list.append(obj);
}

void registry_remove(const QString &group, QObject *obj)
{
    auto it = registry().find(group);
    if (it == registry().end())
        return;
    // Null entries go too, not just the match: when the target is being destroyed it deletes its
    // children late in its own destructor, and by then the QPointers to it already read null.
    it->second.removeIf([obj](const QPointer<QObject> &p) { return !p || p == obj; });
}

} // namespace

SceneMarks::SceneMarks(QObject *target) : QObject(target), _target(target) {}

SceneMarks::~SceneMarks()
{
    for (const QString &g : std::as_const(_groups))
        registry_remove(g, _target);
}

SceneMarks *SceneMarks::of(const QObject *obj, bool create)
{
    if (!obj)
        return nullptr;
    auto *existing = obj->findChild<SceneMarks *>(QString(), Qt::FindDirectChildrenOnly);
    if (existing || !create)
        return existing;
    // The object becomes the mark's parent and owner, so the mark is deleted with it. Callers that
    // only ask pass create as false and add nothing to the object.
    return new SceneMarks(const_cast<QObject *>(obj));
}

SceneMarks *SceneMarks::qmlAttachedProperties(QObject *obj)
{
    return of(obj, true);
}

void SceneMarks::set_groups(const QStringList &groups)
{
    if (groups == _groups)
        return;
    for (const QString &g : std::as_const(_groups))
        registry_remove(g, _target);
    _groups.clear();
    for (const QString &g : groups) {
        // Repeats are dropped while the first order is kept: a, b, a is stored as a, b.
        if (!_groups.contains(g))
            _groups.append(g);
    }
    for (const QString &g : std::as_const(_groups))
        registry_add(g, _target);
    emit groups_changed();
}

bool SceneMarks::kb_fit() const
{
    // Only a real true counts, not a value that merely converts to one.
    const QVariant v = _meta.value(KB_FIT);
    return v.metaType().id() == QMetaType::Bool && v.toBool();
}

void SceneMarks::set_kb_fit(bool on)
{
    // An unset flag is an invalid QVariant, which differs from false, so a first set to false is
    // still stored and signalled.
    if (_meta.value(KB_FIT) == QVariant(on))
        return;
    _meta.insert(KB_FIT, on);
    emit kb_fit_changed();
}

void SceneMarks::join(QObject *obj, const QString &group)
{
    SceneMarks *m = of(obj, true);
    if (!m || m->_groups.contains(group))
        return;
    // Works on a copy because set_groups compares with _groups: editing that list in place would
    // make it return early, with the shared map unchanged and no signal sent.
    QStringList g = m->_groups;
    g.append(group);
    m->set_groups(g);
}

void SceneMarks::leave(QObject *obj, const QString &group)
{
    SceneMarks *m = of(obj, false);
    if (!m || !m->_groups.contains(group))
        return;
    QStringList g = m->_groups;
    g.removeAll(group);
    m->set_groups(g);
}

bool SceneMarks::in_group(const QObject *obj, const QString &group)
{
    SceneMarks *m = of(obj, false);
    return m && m->_groups.contains(group);
}

QList<QObject *> SceneMarks::members(const QString &group)
{
    QList<QObject *> out;
    auto it = registry().find(group);
    if (it == registry().end())
        return out;
    // Dead entries are purged first, so the plain pointers returned are live at the time of the
    // call; they do not follow later deletions.
    it->second.removeIf([](const QPointer<QObject> &p) { return !p; });
    for (const auto &p : std::as_const(it->second))
        out.append(p.data());
    return out;
}

void SceneMarks::set_meta(QObject *obj, const QString &key, const QVariant &value)
{
    SceneMarks *m = of(obj, true);
    if (!m)
        return;
    m->_meta.insert(key, value);
    if (key == KB_FIT)
        emit m->kb_fit_changed();
}

QVariant SceneMarks::meta(const QObject *obj, const QString &key)
{
    SceneMarks *m = of(obj, false);
    return m ? m->_meta.value(key) : QVariant();
}
