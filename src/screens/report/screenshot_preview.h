#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The report's screenshot, drawn from the decoded picture the dialog hands it.
class ScreenshotPreview : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ScreenshotPreview(QQuickItem *parent = nullptr);
    void set_image(const QImage &image);
    QImage image() const { return _image; }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QImage _image;
    bool _stale = true;
    int _made = 0;
};
