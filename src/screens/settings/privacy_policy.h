#pragma once

#include "screens/screen_base.h"
#include "shared/ui/b_hit_button.h"

#include <QJsonObject>

// The privacy policy over every screen, on the dialog layer (routes::PRIVACY_POLICY),
// read afresh from the packaged policy file each time it opens. The file's texts are
// data: markup inside them shows as text, and the overlay's rich text comes only from
// the few tags built here (colour and bold), never a link.
class PrivacyPolicy : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PrivacyPolicyBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY policy_changed)
    // The policy as the label's rich text.
    Q_PROPERTY(QString policy_html READ policy_html NOTIFY policy_changed)

public:
    static inline const QString NODE_NAME = QStringLiteral("PrivacyPolicy");
    static inline const QString HEADING_COLOR = QStringLiteral("#ffd68c");
    // The packaged data file data/legal/privacy_fa.json, as the resolver names it.
    static inline const QString POLICY_FILE = QStringLiteral("assets/data/legal/privacy_fa.json");

    explicit PrivacyPolicy(QQuickItem *parent = nullptr);

    // Shows the policy over the window of `tree`, or hands back the one already open.
    static PrivacyPolicy *open(QObject *tree);
    Q_INVOKABLE void close();
    bool handle_back() override;

    // The markup of a parsed policy: the date line, the introduction and each section's
    // heading in colour and bold with its lines as "\n• " bullets, joined by blank lines.
    static QString to_bbcode(const QJsonObject &policy);
    // The markup as Qt rich text: [color=#rrggbb], [b] and [lb] (a literal "[") become
    // HTML, everything else is escaped text.
    static QString bbcode_to_html(const QString &bbcode);
    // A file's text as it goes into the markup: "[" written as [lb].
    static QString escape_bbcode(const QString &text);

    QVariant texts() const;
    QString title() const { return _title; }
    QString policy_html() const { return _html; }

signals:
    void policy_changed();

protected:
    void _ready() override;

private:
    void load();
    QString _title;
    QString _html;
};

// A small text link that opens the privacy policy; its touch area grows by hit_grow.
class PrivacyLink : public BHitButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PrivacyLinkBase)
public:
    explicit PrivacyLink(QQuickItem *parent = nullptr);
};
