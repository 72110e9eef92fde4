#include "core/diagnostics/screenshot_capture.h"
#include "support/test_loop.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace {

std::unique_ptr<QQuickWindow> red_window(int width, int height)
{
    auto window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::red);
    window->resize(width, height);
    window->show();
    return window;
}

} // namespace

class TestScreenshotCapture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void no_window_gives_empty_bytes();
    void scales_down_to_the_cap_data();
    void scales_down_to_the_cap();
    void finds_the_application_window();
    void draws_what_changed_just_before();
};

void TestScreenshotCapture::no_window_gives_empty_bytes()
{
    QVERIFY(QCoro::waitFor(ScreenshotCapture::capture_async()).isEmpty());
}

void TestScreenshotCapture::scales_down_to_the_cap_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("cap");
    QTest::addColumn<QSize>("jpeg");

    QTest::newRow("landscape halves") << QSize(2560, 1440) << 1280 << QSize(1280, 720);
    QTest::newRow("portrait under the cap") << QSize(1080, 1920) << 1280 << QSize(1080, 1920);
    QTest::newRow("height never below one") << QSize(1281, 1) << 1280 << QSize(1280, 1);
    QTest::newRow("height rounds down") << QSize(300, 200) << 200 << QSize(200, 133);
}

void TestScreenshotCapture::scales_down_to_the_cap()
{
    QFETCH(QSize, window);
    QFETCH(int, cap);
    QFETCH(QSize, jpeg);

    auto w = red_window(window.width(), window.height());
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QByteArray bytes = QCoro::waitFor(ScreenshotCapture::capture_async(w.get(), cap, 0.7));
    QVERIFY(bytes.startsWith("\xff\xd8")); // a JPEG
    const QImage image = QImage::fromData(bytes, "JPG");
    QCOMPARE(image.size(), jpeg);
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(centre.red() > 200 && centre.green() < 60 && centre.blue() < 60, qPrintable(centre.name()));
}

void TestScreenshotCapture::finds_the_application_window()
{
    auto w = red_window(400, 300);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QImage image = QImage::fromData(QCoro::waitFor(ScreenshotCapture::capture_async()), "JPG");
    QCOMPARE(image.size(), QSize(400, 300));
}

void TestScreenshotCapture::draws_what_changed_just_before()
{
    auto w = red_window(200, 200);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoro::waitFor(ScreenshotCapture::capture_async(w.get()));
    w->setColor(Qt::blue); // changed right before the call
    const QImage image = QImage::fromData(QCoro::waitFor(ScreenshotCapture::capture_async(w.get())), "JPG");
    QVERIFY(image.pixelColor(100, 100).blue() > 200);
}

QTEST_MAIN(TestScreenshotCapture)
#include "test_screenshot_capture.moc"
