#pragma once

#include "shared/ui/ui_control.h"

#include <QStringList>
#include <QVariantMap>

// The developer gallery: pages of samples of the widget kit, one shown at a time, paged
// with Previous and Next (wrapping both ways). Debug builds open it with --gallery; nothing
// in the client navigates to it.
class ComponentGallery : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ComponentGalleryBase)
    Q_PROPERTY(int current_page READ current_page NOTIFY page_changed)
    Q_PROPERTY(QString page_title READ page_title NOTIFY page_changed)
    Q_PROPERTY(QString page_number READ page_number NOTIFY page_changed)

public:
    static const QStringList PAGE_TITLES;

    explicit ComponentGallery(QQuickItem *parent = nullptr);

    int current_page() const { return _current; }
    QString page_title() const { return _title; }
    QString page_number() const { return _number; }
    Q_INVOKABLE int page_count() const;
    Q_INVOKABLE void show_page(int n);
    // The sample texts the pages show, by key (all of the screen's texts live here).
    Q_INVOKABLE QString text(const QString &key) const;
    // Puts the empty-list label into a list (the list page's empty tab).
    Q_INVOKABLE QQuickItem *empty_label(QQuickItem *container) const;

signals:
    void page_changed();

protected:
    void _ready() override;

private:
    QList<QQuickItem *> pages() const;
    int _current = 0;
    QString _title, _number;
};
