/*
 * Declares a popup whose title, text and tab visibility are worked out from _game and _live at
 * each read. QML sees a change only through the signals: rendered covers those three values and
 * tab_changed covers the selected tab, so code that alters the state has to emit the matching one.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QVariantMap>

class IPowerCatalog;

// The rules of one game in Persian, with a tab of power cards for the games with powers.
// Opened over a parent by open(); a second open on the same parent reuses the popup.
class RulesPopup : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RulesPopupBase)
    Q_PROPERTY(QString title_text READ title_text NOTIFY rendered)
    Q_PROPERTY(QString rules_text READ rules_text NOTIFY rendered)
    Q_PROPERTY(bool tabs_shown READ tabs_shown NOTIFY rendered)
    Q_PROPERTY(bool powers_tab READ powers_tab WRITE set_powers_tab NOTIFY tab_changed)
public:
    static inline const QString POPUP_NAME = QStringLiteral("RulesPopup");
    static inline const QString GAME_LUDO = QStringLiteral("ludo");
    // Holds a capital letter, so compare it with the result of normalize_game_key() and not with a
    // lowercased key.
    static inline const QString GAME_SNAKE_LADDER = QStringLiteral("snakeLadder");
    static inline const QString GAME_BACKGAMMON = QStringLiteral("backgammon");
    static inline const QString HEADING_COLOR = QStringLiteral("#ffd68c");
    // The numbers are compared with the EntryRule value in the live map, so they must not be
    // renumbered.
    enum EntryRule { FreeStart = 0, SixOnly = 1, OneBeadStart = 2 };
    Q_ENUM(EntryRule)

    explicit RulesPopup(QQuickItem *parent = nullptr);

    static RulesPopup *open(QQuickItem *parent, const QString &game_key, const QVariantMap &live = {});
    static QString normalize_game_key(const QString &key);
    // Our own packaged text, as Qt rich text.
    static QString rules_bbcode(const QString &key, const QVariantMap &live = {});
    static QString title_for(const QString &key);

    Q_INVOKABLE void setup(const QString &game_key, const QVariantMap &live = {});
    Q_INVOKABLE void close();
    Q_INVOKABLE bool handle_back();
    Q_INVOKABLE bool is_closing() const { return _closing; }
    Q_INVOKABLE QString current_game_key() const { return _game; }
    Q_INVOKABLE QString rules_plain_text() const;

    QString title_text() const { return title_for(_game); }
    QString rules_text() const { return rules_bbcode(_game, _live); }
    // True for ludo and snakes and ladders, whose catalog() is not null.
    bool tabs_shown() const { return catalog() != nullptr; }
    bool powers_tab() const { return _powers_tab; }
    void set_powers_tab(bool on);

signals:
    void closed();
    void rendered();
    void tab_changed();

protected:
    void _ready() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const IPowerCatalog *catalog() const;
    void render();
    QString _game;
    QVariantMap _live;
    // Set by close() and not cleared again: a closed popup is not reopened, open() makes another.
    bool _closing = false;
    bool _powers_tab = false;
};
