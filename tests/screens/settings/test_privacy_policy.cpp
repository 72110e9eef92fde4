#include "screens/settings/privacy_policy.h"

#include "core/asset_resolver.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "support/screen_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

// The privacy policy: its markup from the file's records, the file's texts shown as
// text, one overlay however often the link is pressed, and the ways to close it.
class TestPrivacyPolicy : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    QTemporaryDir dir;

    QList<PrivacyPolicy *> open_overlays() const
    {
        QList<PrivacyPolicy *> out;
        for (QQuickItem *c : DialogManager::Instance()->Overlay()->childItems()) {
            auto *p = qobject_cast<PrivacyPolicy *>(c);
            if (p && !UiTree::is_removing(p))
                out << p;
        }
        return out;
    }
    PrivacyPolicy *open_from_settings()
    {
        fx->open(routes::SETTINGS);
        fx->click(fx->item_in(fx->screen(), QStringLiteral("PrivacyLink")));
        fx->frames(2);
        return open_overlays().value(0);
    }
    // The policy file served in place of the packaged one ("" for the packaged one).
    void serve_policy(const QByteArray &content, bool exists = true)
    {
        const QString file = dir.filePath(QStringLiteral("privacy_fa.json"));
        QFile::remove(file);
        if (exists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        AssetResolver::set_pack_layer([file](const QString &logical) {
            return logical == PrivacyPolicy::POLICY_FILE ? file : QString();
        });
    }

private slots:
    void initTestCase() { fx = std::make_unique<ScreenFixture>(); }
    void init() { fx->reset(); }
    void cleanup() { AssetResolver::set_pack_layer({}); }
    void cleanupTestCase() { fx.reset(); }

    void to_bbcode_data()
    {
        QTest::addColumn<QByteArray>("policy");
        QTest::addColumn<QString>("markup");
        QTest::newRow("sections with lines")
            << QByteArray(R"({"updated": "U", "intro": "I", "sections": [{"heading": "H1", "lines": ["a", "b"]}, {"heading": "H2", "lines": ["c"]}]})")
            << QStringLiteral("U\n\nI\n\n[color=#ffd68c][b]H1[/b][/color]\n• a\n• b\n\n[color=#ffd68c][b]H2[/b][/color]\n• c");
        QTest::newRow("a heading alone") << QByteArray(R"({"updated": "U", "intro": "I", "sections": [{"heading": "H", "lines": []}]})")
                                         << QStringLiteral("U\n\nI\n\n[color=#ffd68c][b]H[/b][/color]");
        QTest::newRow("no sections") << QByteArray(R"({"updated": "U", "intro": "I", "sections": []})")
                                     << QStringLiteral("U\n\nI");
        QTest::newRow("markup in the file is text") << QByteArray(R"({"updated": "[b]U", "intro": "I", "sections": []})")
                                                    << QStringLiteral("[lb]b]U\n\nI");
    }
    void to_bbcode()
    {
        QFETCH(QByteArray, policy);
        QTEST(PrivacyPolicy::to_bbcode(QJsonDocument::fromJson(policy).object()), "markup");
    }

    // Only colour, bold and the escaped bracket become rich text; tags, HTML and links
    // from the file stay visible text.
    void the_rich_text_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("html");
        QTest::newRow("heading") << QStringLiteral("[color=#ffd68c][b]H[/b][/color]\n• a")
                                 << QStringLiteral("<span style=\"color:#ffd68c\"><b>H</b></span><br>• a");
        QTest::newRow("escaped tag") << PrivacyPolicy::escape_bbcode(QStringLiteral("[url=x]y[/url]"))
                                     << QStringLiteral("[url=x]y[/url]");
        QTest::newRow("html") << QStringLiteral("<a href=\"https://x\">x</a>")
                              << QStringLiteral("&lt;a href=&quot;https://x&quot;&gt;x&lt;/a&gt;");
        QTest::newRow("a colour that is not a colour") << QStringLiteral("[color=red;x]t")
                                                       << QStringLiteral("[color=red;x]t");
        QTest::newRow("unclosed") << QStringLiteral("[b]t") << QStringLiteral("<b>t</b>");
    }
    void the_rich_text()
    {
        QFETCH(QString, markup);
        QTEST(PrivacyPolicy::bbcode_to_html(markup), "html");
    }

    // The packaged policy opens from the settings screen's link; a second press hands
    // back the same overlay.
    void one_overlay_from_the_link()
    {
        PrivacyPolicy *first = open_from_settings();
        QVERIFY(first);
        QVERIFY(!first->title().isEmpty());
        QVERIFY(first->policy_html().contains(QStringLiteral("color:#ffd68c")));
        fx->shot("privacy_policy.png");
        QCOMPARE(PrivacyPolicy::open(fx->screen()), first);
        QCOMPARE(open_overlays().size(), 1);
    }

    // The close button, a press on the backdrop and the back key each close it; the back
    // key closes the overlay and nothing else.
    void the_ways_to_close_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("close button") << "CloseButton";
        QTest::newRow("backdrop") << "Backdrop";
        QTest::newRow("back key") << "back";
    }
    void the_ways_to_close()
    {
        QFETCH(QString, way);
        PrivacyPolicy *overlay = open_from_settings();
        QVERIFY(overlay);
        if (way == QLatin1String("back")) {
            fx->back();
        } else if (way == QLatin1String("Backdrop")) {
            fx->settle();
            QTest::mouseClick(fx->window, Qt::LeftButton, {}, QPoint(4, fx->window->height() / 2));
        } else {
            fx->click(fx->item_in(overlay, way));
        }
        fx->frames(2);
        QVERIFY(open_overlays().isEmpty());
        QVERIFY(fx->screen_is("Settings"));
    }

    // A file that is missing, not JSON or of another form: the overlay says so, no crash.
    void a_bad_file_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not JSON") << QByteArray("{ not json") << true;
        QTest::newRow("a list") << QByteArray("[1, 2]") << true;
    }
    void a_bad_file()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        serve_policy(content, exists);
        PrivacyPolicy *overlay = open_from_settings();
        QVERIFY(overlay);
        QVERIFY(overlay->policy_html().contains(QStringLiteral("در دسترس نیست")));
        overlay->close();
    }

    // Tags inside the file's texts are shown as they are written.
    void tags_in_the_file_are_text()
    {
        // moc of Qt 6.4 reads "//" inside a raw string as a comment: a plain literal here.
        serve_policy("{\"title\": \"<b>T</b>\", \"updated\": \"[url=https:/" "/x]link[/url]\", \"intro\": \"<img src=x>\", \"sections\": []}");
        PrivacyPolicy *overlay = open_from_settings();
        QVERIFY(overlay);
        QCOMPARE(overlay->title(), QStringLiteral("<b>T</b>"));
        QCOMPARE(overlay->policy_html(), QStringLiteral("[url=https://x]link[/url]<br><br>&lt;img src=x&gt;"));
        overlay->close();
    }
};

QTEST_MAIN(TestPrivacyPolicy)
#include "test_privacy_policy.moc"
