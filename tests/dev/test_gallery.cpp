/*
 * Drives the component gallery in a real window: simulated clicks on its buttons, direct calls to
 * show_page, and measurements on laid-out items or on the pixels of a grabbed picture. Each test
 * gets a fresh engine, window and gallery from init(), so a page chosen or added in one test
 * cannot leak into the next. Parts are looked up by name through UiParts::find_unique, which ties
 * the tests to the names in the QML. The layout tests go through laid_out_page(), since an item's
 * geometry is read only after the page has been shown and drawn.
 */
#include "dev/component_gallery.h"
#include "shared/ui/b_card.h"
#include "shared/ui/b_ribbon.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_layers.h"
#include "support/screenshot.h"
#include "support/test_loop.h"

#include <QDir>
#include <QGuiApplication>
#include <QStyleHints>
#include <QImage>
#include <QPolygonF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin needs a reference from the program, or the linker may drop it and
// the module's types would not be found.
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
    void tiles_stay_inside_the_margins();
    void each_switch_stands_with_its_label();
    void switch_and_slider_read_right_to_left();
    void ribbons_clear_titles_and_neighbours_data();
    void ribbons_clear_titles_and_neighbours();
    void screenshots();

private:
    // Here n also indexes the children of Pages directly, so it must lie between 0 and the page
    // count less one. show_page wraps other numbers, but the lookup returns null for them.
    QQuickItem *laid_out_page(int n);
    void click(const char *button);
    // Gives an empty string both for a part that was not found and for one whose text is empty.
    QString text(const char *part) const;

    QQmlEngine *_engine = nullptr;
    QQuickWindow *_window = nullptr;
    ComponentGallery *_gallery = nullptr;
    // Filled by the handler that init() connects, and emptied there so that a test sees its own
    // warnings only.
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
    // Connected before the component is created, so warnings raised while the gallery is being
    // built are caught as well.
    connect(_engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &w) {
        for (const QQmlError &e : w)
            _warnings.append(e.toString());
    });
    _window = new QQuickWindow;
    // The same proportions as the 720 by 1560 of screenshots(), at 0.6 of the size.
    _window->resize(432, 936);
    QQuickItem *host = UiLayers::install(_window, _engine);
    _window->show();
    QVERIFY(QTest::qWaitForWindowExposed(_window));
    QQmlComponent c(_engine, QUrl("qrc:/qt/qml/Torva/Dev/ComponentGallery.qml"));
    // Creation is split in two so the item already has its parent when completeCreate() finishes
    // the bindings and runs the completion handlers.
    auto *item = qobject_cast<QQuickItem *>(c.beginCreate(_engine->rootContext()));
    QVERIFY2(item, qPrintable(c.errorString()));
    item->setParentItem(host);
    // setParentItem() sets the visual parent only. This call gives the host ownership, so the
    // gallery is deleted along with it.
    item->setParent(host);
    c.completeCreate();
    _gallery = qobject_cast<ComponentGallery *>(item);
    QVERIFY(_gallery);
}

void TestGallery::cleanup()
{
    // The window goes first: the items under it were created by the engine, which has to outlive
    // them.
    delete _window;
    delete _engine;
    _window = nullptr;
    _engine = nullptr;
}

void TestGallery::click(const char *button)
{
    auto *b = qobject_cast<QQuickItem *>(UiParts::find_unique(_gallery, button));
    QVERIFY(b);
    // The button's centre is mapped to window coordinates, because mouseClick on a window takes
    // its position there.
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
    // Counting the visible children shows that the other pages are really hidden, not merely
    // covered by the first one.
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
    // current_page() counts from 0 and the label from 1, so index 8 reads as nine of nine.
    QCOMPARE(_gallery->current_page(), 8);
    QCOMPARE(text("PageNumber"), QStringLiteral("۹ / ۹"));
    QCOMPARE(text("PageTitle"), QStringLiteral("دکمه عریض، فیلد، روبان، اعلان، قاب لیگ"));
    click("NextButton");
    QCOMPARE(_gallery->current_page(), 0);
    QCOMPARE(text("PageNumber"), QStringLiteral("۱ / ۹"));
    click("NextButton");
    QCOMPARE(text("PageTitle"), QStringLiteral("کامپوننت‌ها: بازی، سکه، نشان"));
    // In C++ -10 % 9 is -1, so a plain remainder would not do. Adding 9 gives the expected 8.
    _gallery->show_page(-10); // -10 mod 9
    QCOMPARE(_gallery->current_page(), 8);
}

void TestGallery::pages_beyond_the_table_have_no_title()
{
    QQuickItem *pages = qobject_cast<QQuickItem *>(UiParts::find_unique(_gallery, "Pages"));
    // Passing pages to the constructor makes it both owner and visual parent, so the three blanks
    // count as pages: 9 + 3 = 12. They start hidden, like other pages not being shown.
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
    // From index 9 the three clicks go to 10, 11 and then round to 0, so the added pages take part
    // in the wrapping.
    click("NextButton");
    click("NextButton");
    click("NextButton");
    QCOMPARE(text("PageNumber"), QStringLiteral("۱ / ۱۲"));
}

QQuickItem *TestGallery::laid_out_page(int n)
{
    _gallery->show_page(n);
    _window->grabWindow(); // lays out and draws the page
    auto *pages = qobject_cast<QQuickItem *>(UiParts::find_unique(_gallery, "Pages"));
    return pages ? pages->childItems().value(n) : nullptr;
}

namespace {

QRectF rect_in(QQuickItem *item, QQuickItem *page)
{
    // For a turned item this is the upright box around it, larger than the item itself. Ribbons
    // therefore use outline_in() instead.
    return item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height()));
}

// The rectangle a text's glyphs take, centred as the kit's labels are.
QRectF text_rect_in(QQuickItem *label, QQuickItem *page)
{
    // The smaller value keeps the box within the label when the text is wider. A label 200 wide
    // with 80 of text gives a box from 60 to 140, and with 240 of text the full 0 to 200.
    const double w = qMin(label->width(), label->property("contentWidth").toDouble());
    const double h = qMin(label->height(), label->property("contentHeight").toDouble());
    const QRectF local((label->width() - w) / 2, (label->height() - h) / 2, w, h);
    return label->mapRectToItem(page, local);
}

// A rotated and scaled item's outline, in the page's coordinates.
QPolygonF outline_in(QQuickItem *item, QQuickItem *page)
{
    // The corners are added in order round the item, so the outline does not cross itself. The
    // last side is left open, which QPolygonF::intersects() closes by itself.
    QPolygonF poly;
    for (const QPointF &p : {QPointF(0, 0), QPointF(item->width(), 0), QPointF(item->width(), item->height()), QPointF(0, item->height())})
        poly << item->mapToItem(page, p);
    return poly;
}

// Goes down through the children but stops at a card, so a card nested inside another is not
// listed. Results are appended to whatever out already holds.
void collect_cards(QQuickItem *item, QList<BCard *> &out)
{
    for (QQuickItem *c : item->childItems()) {
        if (auto *card = qobject_cast<BCard *>(c))
            out.append(card);
        else
            collect_cards(c, out);
    }
}

} // namespace

void TestGallery::tiles_stay_inside_the_margins()
{
    QQuickItem *page = laid_out_page(2);
    QVERIFY(page);
    auto *row = qobject_cast<QQuickItem *>(UiParts::find_unique(page, "TileRow"));
    QVERIFY(row);
    const QList<QQuickItem *> tiles = row->childItems();
    QCOMPARE(tiles.size(), 4);
    // Edges count as inside, so a tile flush with the page's side still passes.
    const QRectF bounds(0, 0, page->width(), page->height());
    for (QQuickItem *tile : tiles)
        QVERIFY2(bounds.contains(rect_in(tile, page)), qPrintable(QStringLiteral("tile at %1").arg(rect_in(tile, page).x())));
}

void TestGallery::each_switch_stands_with_its_label()
{
    QQuickItem *page = laid_out_page(3);
    QVERIFY(page);
    auto find = [&](const char *name) { return qobject_cast<QQuickItem *>(UiParts::find_unique(page, name)); };
    const QList<QPair<const char *, const char *>> pairs = {{"SoundSwitch", "SoundLabel"}, {"VibrationSwitch", "VibrationLabel"}};
    for (const auto &[switch_name, label_name] : pairs) {
        QQuickItem *sw = find(switch_name);
        QQuickItem *label = find(label_name);
        QVERIFY(sw && label);
        const QRectF s = rect_in(sw, page);
        // On its label's line, and no other label on that line.
        QVERIFY(qAbs(s.center().y() - rect_in(label, page).center().y()) < 1);
        for (const auto &[other_switch, other_label] : pairs) {
            // This compares pointers, not text. It works because both names come from the same
            // entries of pairs.
            if (other_label == label_name)
                continue;
            // Two labels may touch the switch's top or bottom edge, but may not share any height
            // with it.
            const QRectF o = rect_in(find(other_label), page);
            QVERIFY2(o.bottom() <= s.top() || o.top() >= s.bottom(), qPrintable(QStringLiteral("%1 beside %2").arg(switch_name, other_label)));
        }
    }
}

// In the right-to-left page the slider fills from its right end and an on switch has its
// knob at the left (the end of the track), as the picture shows them.
void TestGallery::switch_and_slider_read_right_to_left()
{
    QQuickItem *page = laid_out_page(3);
    QVERIFY(page);
    const QImage shot = _window->grabWindow();
    Screenshot::keep(shot, QStringLiteral("gallery_switches_and_slider.png"));
    // Scene coordinates are used as pixel positions in the shot, which relies on one image pixel
    // per scene unit. A missing part gives an empty rectangle, which the isEmpty() checks catch.
    auto box = [&](const char *name) {
        auto *item = qobject_cast<QQuickItem *>(UiParts::find_unique(page, name));
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect() : QRect();
    };
    // The knob is the light disc: the mean x of its light pixels, as a fraction of the switch.
    auto knob_at = [&](const QRect &r) {
        // With a switch from x = 100, 50 wide, and light pixels averaging 115, the result is 15 /
        // 50 = 0.3. Without light pixels it is -1, which fails both range checks below.
        double sum = 0;
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(shot.pixel(x, y)) > 200) {
                    sum += x;
                    ++n;
                }
        return n ? (sum / n - r.left()) / r.width() : -1.0;
    };
    const QRect on = box("SoundSwitch"), off = box("VibrationSwitch");
    QVERIFY(!on.isEmpty() && !off.isEmpty());
    const double on_at = knob_at(on), off_at = knob_at(off);
    // The gap between 0.4 and 0.6 makes a knob stuck halfway fail in either state.
    QVERIFY2(on_at > 0 && on_at < 0.4, qPrintable(QString::number(on_at)));
    QVERIFY2(off_at > 0.6, qPrintable(QString::number(off_at)));
    // The fill is the bright cyan part of the track: it runs from the right end to 65 %.
    const QRect slider = box("MusicSlider");
    QVERIFY(!slider.isEmpty());
    // The two ends start crossed over, so with no cyan pixel on the line right stays at the
    // slider's left edge and the first check fails.
    int left = slider.right(), right = slider.left();
    for (int x = slider.left(); x <= slider.right(); ++x) {
        const QColor c = shot.pixelColor(x, slider.center().y());
        // The limit on red keeps white and other light pixels out of the fill.
        if (c.green() > 150 && c.blue() > 150 && c.red() < 150) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    QVERIFY2(right >= slider.right() - 3, qPrintable(QStringLiteral("fill ends at %1 of %2").arg(right).arg(slider.right())));
    // A fill of 65 % from the right starts at 1 - 0.65 = 0.35 of the width. The limits allow 0.1
    // either way.
    const double start = double(left - slider.left()) / slider.width();
    QVERIFY2(start > 0.25 && start < 0.45, qPrintable(QString::number(start)));
}

void TestGallery::ribbons_clear_titles_and_neighbours_data()
{
    QTest::addColumn<int>("page");
    // The numbers are page indexes counted from 0, as show_page takes them.
    QTest::newRow("tabs, switches, rows and cards") << 3;
    QTest::newRow("window with cards") << 6;
}

void TestGallery::ribbons_clear_titles_and_neighbours()
{
    QFETCH(int, page);
    QQuickItem *p = laid_out_page(page);
    QVERIFY(p);
    QList<BCard *> cards;
    collect_cards(p, cards);
    QVERIFY(cards.size() >= 3);
    int ribbons = 0;
    for (BCard *card : cards) {
        auto *ribbon = qobject_cast<QQuickItem *>(UiParts::find_unique(card, "Ribbon"));
        QVERIFY(ribbon);
        // Each card must have a Ribbon part even when it shows none, so visibility decides whether
        // there is anything to check.
        if (!ribbon->isVisible())
            continue;
        ++ribbons;
        const QPolygonF band = outline_in(ribbon, p);
        auto *title = qobject_cast<QQuickItem *>(UiParts::find_unique(card, "Title"));
        QVERIFY(title);
        const QRectF glyphs = text_rect_in(title, p);
        // The tilted outline is tested rather than its upright box. A band of 100 by 20 turned 45
        // degrees has a box of about 85 by 85, which would report overlaps the band does not make.
        QVERIFY2(!band.intersects(QPolygonF(glyphs)), qPrintable(card->title()));
        for (BCard *other : cards)
            if (other != card)
                QVERIFY2(!band.intersects(QPolygonF(rect_in(other, p))), qPrintable(card->ribbon() + " over " + other->title()));
    }
    // Without this, a page whose ribbons were all hidden would pass with nothing checked.
    QVERIFY(ribbons > 0);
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
        // File names count from 1, so page index 0 becomes gallery_1.png. A folder that cannot be
        // written to fails the test here.
        QVERIFY(shot.save(QStringLiteral("%1/gallery_%2.png").arg(dir).arg(i + 1)));
    }
}

// The class is declared in a .cpp, so the moc output has to be included after it to supply its
// meta-object code.
QTEST_MAIN(TestGallery)
#include "test_gallery.moc"
