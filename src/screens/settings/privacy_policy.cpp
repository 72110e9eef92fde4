/*
 * Shows the packaged privacy policy as an overlay and converts its JSON into rich text. A press on
 * the link calls open, which reuses a panel already on the dialog layer or has open_overlay build
 * one; _ready then starts load. load passes the file through to_bbcode and bbcode_to_html and
 * emits policy_changed once title and text are both set. The two converters depend on each other:
 * to_bbcode escapes the file's brackets, and bbcode_to_html undoes that and escapes the HTML.
 */
#include "screens/settings/privacy_policy.h"

#include "core/asset_resolver.h"
#include "screens/settings/privacy_policy_texts.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "screens/screen_scenes.h"
#include "shared/ui/ui_tree.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

PrivacyPolicy::PrivacyPolicy(QQuickItem *parent) : ScreenBase(parent)
{
    setObjectName(NODE_NAME);
}

QVariant PrivacyPolicy::texts() const
{
    return PrivacyPolicyTexts::all();
}

PrivacyPolicy *PrivacyPolicy::open(QObject *tree)
{
    DialogManager *dm = DialogManager::Instance();
    QQuickItem *overlay = dm ? dm->Overlay() : nullptr;
    // A tree in another window than the dialog layer is refused, as the policy would appear over
    // the wrong window. A null tree, or one without a window yet, skips this check.
    if (!overlay || (tree && UiTree::window_of(tree) && UiTree::window_of(tree) != overlay->window())) {
        qWarning("PrivacyPolicy: no dialog layer; the policy is not shown");
        return nullptr;
    }
    // A panel that is already being removed is passed over, so opening again during a close builds
    // a new one.
    for (QQuickItem *child : overlay->childItems())
        if (child->objectName() == NODE_NAME && !UiTree::is_removing(child))
            if (auto *open = qobject_cast<PrivacyPolicy *>(child))
                return open;
    return qobject_cast<PrivacyPolicy *>(screen_scenes::open_overlay(routes::PRIVACY_POLICY, NODE_NAME));
}

void PrivacyPolicy::close()
{
    // A second close during the removal does nothing.
    if (!UiTree::is_removing(this))
        UiTree::remove_item(this);
}

bool PrivacyPolicy::handle_back()
{
    close();
    return true;
}

void PrivacyPolicy::_ready()
{
    load();
}

void PrivacyPolicy::load()
{
    _title = PrivacyPolicyTexts::TITLE;
    QFile file(AssetResolver::resolve(POLICY_FILE));
    QJsonParseError error{};
    // A file that cannot be opened gives an empty document, so a missing file, broken JSON and a
    // top-level array all end in the branch below.
    const QJsonDocument doc = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error)
                                                             : QJsonDocument();
    if (!doc.isObject()) {
        qWarning().noquote() << QStringLiteral("PrivacyPolicy: %1 is missing or not a JSON object (%2)")
                                    .arg(POLICY_FILE, file.isOpen() ? error.errorString() : file.errorString());
        _html = bbcode_to_html(escape_bbcode(PrivacyPolicyTexts::UNAVAILABLE));
    } else {
        const QJsonObject policy = doc.object();
        const QString title = policy.value(QLatin1String("title")).toString();
        // An absent, empty or non-string title keeps the built-in one set above.
        if (!title.isEmpty())
            _title = title;
        _html = bbcode_to_html(to_bbcode(policy));
    }
    emit policy_changed();
}

QString PrivacyPolicy::escape_bbcode(const QString &text)
{
    QString out = text;
    // "[b]" in a file becomes "[lb]b]", which bbcode_to_html turns back into the visible text
    // "[b]" instead of starting bold.
    return out.replace(u'[', QStringLiteral("[lb]"));
}

QString PrivacyPolicy::to_bbcode(const QJsonObject &policy)
{
    auto text = [](const QJsonValue &v) { return escape_bbcode(v.toString()); };
    QStringList paragraphs{text(policy.value(QLatin1String("updated"))), text(policy.value(QLatin1String("intro")))};
    for (const QJsonValue &s : policy.value(QLatin1String("sections")).toArray()) {
        const QJsonObject section = s.toObject();
        // Both values go in through one arg call, so a "%1" inside a heading stays as written.
        QString block = QStringLiteral("[color=%1][b]%2[/b][/color]").arg(HEADING_COLOR, text(section.value(QLatin1String("heading"))));
        for (const QJsonValue &line : section.value(QLatin1String("lines")).toArray())
            block += QStringLiteral("\n• ") + text(line);
        paragraphs << block;
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString PrivacyPolicy::bbcode_to_html(const QString &bbcode)
{
    // The complete set of tags; anything else, such as [url=x], stays text. The colour is put into
    // a style attribute unescaped, so the pattern has to admit nothing but "#" and six hex digits.
    static const QRegularExpression tag(QStringLiteral(R"(\[(b|/b|/color|lb|color=#[0-9a-fA-F]{6})\])"));
    QString html;
    qsizetype at = 0;
    int open_colors = 0;
    int open_bold = 0;
    // Escaping comes before the line breaks are replaced; the other way round the <br> itself
    // would be escaped and shown.
    auto plain = [&html](QStringView text) { html += text.toString().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")); };
    for (auto it = tag.globalMatch(bbcode); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain(QStringView(bbcode).mid(at, m.capturedStart() - at));
        at = m.capturedEnd();
        const QString name = m.captured(1);
        if (name == u"lb") {
            html += QStringLiteral("[");
        } else if (name == u"b") {
            html += QStringLiteral("<b>");
            ++open_bold;
        } else if (name == u"/b") {
            // A closing tag without an opening one is dropped, which keeps the HTML balanced.
            if (open_bold > 0) {
                html += QStringLiteral("</b>");
                --open_bold;
            }
        } else if (name == u"/color") {
            if (open_colors > 0) {
                html += QStringLiteral("</span>");
                --open_colors;
            }
        } else {
            // mid(6) cuts off "color=", so "color=#ffd68c" leaves "#ffd68c".
            html += QStringLiteral("<span style=\"color:%1\">").arg(name.mid(6));
            ++open_colors;
        }
    }
    // The text after the last tag, or the whole input when it has no tags. Tags still open are
    // then closed, bold first because to_bbcode nests bold inside colour.
    plain(QStringView(bbcode).mid(at));
    html += QStringLiteral("</b>").repeated(open_bold) + QStringLiteral("</span>").repeated(open_colors);
    return html;
}

PrivacyLink::PrivacyLink(QQuickItem *parent) : BHitButton(parent)
{
    connect(this, &UiButton::pressed, this, [this] { PrivacyPolicy::open(this); });
}
