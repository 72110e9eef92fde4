#include "dev/component_gallery.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
#include "support/test_loop.h"

#include <QDir>
#include <QGuiApplication>
#include <QStyleHints>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_DevPlugin)

// The gallery in an offscreen window, as the --gallery switch opens it.
class TestGallery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opens_on_the_first_page();
    void wraps_both_ways_in_persian_digits();
    void pages_beyond_the_table_have_no_title();
    void screenshots();

private:
    void click(const char *button);
    QString text(const char *part) const;

    QQmlEngine *_engine = nullptr;
    QQuickWindow *_window = nullptr;
    ComponentGallery *_gallery = nullptr;
    QStringList _warnings;
};

void TestGallery::initTestCase()
{
    TestLoop::init_test_env();
    UiFonts::load();
}

void TestGallery::init()
{
    _warnings.clear();
    _engine = new QQmlEngine;
    _engine->addImportPath("qrc:/qt/qml");
    connect(_engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &w) {
        for (const QQmlError &e : w)
            _warnings.append(e.toString());
    });
    _window = new QQuickWindow;
    _window->resize(432, 936);
    QQuickItem *host = UiLayers::install(_window, _engine);
    _window->show();
    QVERIFY(QTest::qWaitForWindowExposed(_window));
    QQmlComponent c(_engine, QUrl("qrc:/qt/qml/Torva/Dev/ComponentGallery.qml"));
    auto *item = qobject_cast<QQuickItem *>(c.beginCreate(_engine->rootContext()));
    QVERIFY2(item, qPrintable(c.errorString()));
    item->setParentItem(host);
    item->setParent(host);
    c.completeCreate();
    _gallery = qobject_cast<ComponentGallery *>(item);
    QVERIFY(_gallery);
}

void TestGallery::cleanup()
{
    delete _window;
    delete _engine;
    _window = nullptr;
    _engine = nullptr;
}

void TestGallery::click(const char *button)
{
    auto *b = qobject_cast<QQuickItem *>(UiParts::find_unique(_gallery, button));
    QVERIFY(b);
    QTest::mouseClick(_window, Qt::LeftButton, {}, b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
    // Quick repeated clicks would count as a double click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
}

QString TestGallery::text(const char *part) const
{
    QObject *o = UiParts::find_unique(_gallery, part);
    return o ? o->property("text").toString() : QString();
}

void TestGallery::opens_on_the_first_page()
{
    QCOMPARE(_gallery->page_count(), 9);
    QCOMPARE(_gallery->current_page(), 0);
    QCOMPARE(text("PageTitle"), QStringLiteral("دکمه‌ها"));
    QCOMPARE(text("PageNumber"), QStringLiteral("۱ / ۹"));
    QQuickItem *pages = qobject_cast<QQuickItem *>(UiParts::find_unique(_gallery, "Pages"));
    int visible = 0;
    for (QQuickItem *p : pages->childItems())
        visible += p->isVisible();
    QCOMPARE(visible, 1);
    QVERIFY(pages->childItems().first()->isVisible());
    // Every page builds without a QML warning.
    for (int i = 0; i < 9; ++i)
        _gallery->show_page(i);
    QVERIFY2(_warnings.isEmpty(), qPrintable(_warnings.join('\n')));
}

void TestGallery::wraps_both_ways_in_persian_digits()
{
    click("PrevButton");
    QCOMPARE(_gallery->current_page(), 8);
    QCOMPARE(text("PageNumber"), QStringLiteral("۹ / ۹"));
    QCOMPARE(text("PageTitle"), QStringLiteral("دکمه عریض، فیلد، روبان، اعلان، قاب لیگ"));
    click("NextButton");
    QCOMPARE(_gallery->current_page(), 0);
    QCOMPARE(text("PageNumber"), QStringLiteral("۱ / ۹"));
    click("NextButton");
    QCOMPARE(text("PageTitle"), QStringLiteral("کامپوننت‌ها: بازی، سکه، نشان"));
    _gallery->show_page(-10); // -10 mod 9
    QCOMPARE(_gallery->current_page(), 8);
}

void TestGallery::pages_beyond_the_table_have_no_title()
{
    QQuickItem *pages = qobject_cast<QQuickItem *>(UiParts::find_unique(_gallery, "Pages"));
    for (int i = 0; i < 3; ++i)
        (new QQuickItem(pages))->setVisible(false);
    QCOMPARE(_gallery->page_count(), 12);
    click("PrevButton");
    QCOMPARE(_gallery->current_page(), 11);
    QCOMPARE(text("PageTitle"), QString());
    QCOMPARE(text("PageNumber"), QStringLiteral("۱۲ / ۱۲"));
    _gallery->show_page(9);
    QCOMPARE(text("PageNumber"), QStringLiteral("۱۰ / ۱۲"));
    QCOMPARE(text("PageTitle"), QString());
    click("NextButton");
    click("NextButton");
    click("NextButton");
    QCOMPARE(text("PageNumber"), QStringLiteral("۱ / ۱۲"));
}

void TestGallery::screenshots()
{
    // TORVA_GALLERY_SHOTS=<folder> writes one PNG per page, for a look by eye.
    const QString dir = qEnvironmentVariable("TORVA_GALLERY_SHOTS");
    if (dir.isEmpty())
        QSKIP("set TORVA_GALLERY_SHOTS to a folder to write the gallery's pages");
    QDir().mkpath(dir);
    _window->resize(720, 1560);
    for (int i = 0; i < _gallery->page_count(); ++i) {
        _gallery->show_page(i);
        TestLoop::step(0.5, 0.05);
        QTest::qWait(50);
        const QImage shot = _window->grabWindow();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral("%1/gallery_%2.png").arg(dir).arg(i + 1)));
    }
}

QTEST_MAIN(TestGallery)
#include "test_gallery.moc"
