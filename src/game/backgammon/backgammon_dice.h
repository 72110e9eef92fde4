#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QVariantList>

// The dice display of the board: the Roll button, or the dice of the turn as flat faces,
// the Undo button, the gem rethrow button with its price and uses, and (when thrown dice
// show the values) the use marks under the dice of a doubles roll. The scene binds its
// parts to the properties below.
class BackgammonDice : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgammonDiceBase)
    Q_PROPERTY(bool physical READ physical WRITE set_physical NOTIFY display_changed)
    Q_PROPERTY(bool shown READ shown NOTIFY display_changed)
    Q_PROPERTY(bool roll_visible READ roll_visible NOTIFY display_changed)
    Q_PROPERTY(bool roll_enabled READ roll_enabled NOTIFY display_changed)
    Q_PROPERTY(bool faces_visible READ faces_visible NOTIFY display_changed)
    Q_PROPERTY(bool undo_visible READ undo_visible NOTIFY display_changed)
    Q_PROPERTY(bool gem_visible READ gem_visible NOTIFY display_changed)
    // The shown dice are the opponent's: the board shows them on the opponent's half.
    Q_PROPERTY(bool theirs READ theirs NOTIFY display_changed)
    Q_PROPERTY(bool gem_enabled READ gem_enabled NOTIFY display_changed)
    Q_PROPERTY(QString gem_price_text READ gem_price_text NOTIFY display_changed)
    Q_PROPERTY(QString gem_uses_text READ gem_uses_text NOTIFY display_changed)
    // Four slots: the value of each shown die, 0 for a hidden slot.
    Q_PROPERTY(QVariantList slot_values READ slot_values NOTIFY faces_changed)
    // Per mark group: {visible, x, y, lit} (x, y: its top-left in the display).
    Q_PROPERTY(QVariantList mark_groups READ mark_groups NOTIFY marks_changed)
    // Set when the display is itself the running scene (a development view).
    Q_PROPERTY(bool development_view MEMBER development_view NOTIFY display_changed)
    Q_PROPERTY(QQuickItem *roll_button READ roll_button CONSTANT)
    Q_PROPERTY(QQuickItem *undo_button READ undo_button CONSTANT)
    Q_PROPERTY(QQuickItem *gem_rethrow_button READ gem_rethrow_button CONSTANT)

public:
    static constexpr int MAX_SLOTS = 4;
    static inline const QColor MARK_ON = QColor::fromRgbF(0.561f, 0.941f, 0.918f, 1.0f);
    static inline const QColor MARK_OFF = QColor::fromRgbF(0.125f, 0.18f, 0.231f, 0.9f);
    static constexpr double POP_FROM = 0.7;
    static constexpr double POP_SECONDS = 0.25;
    static inline const QString ROLL_SOUND = QStringLiteral("dice_roll");

    explicit BackgammonDice(QQuickItem *parent = nullptr);
    bool development_view = false;

    bool physical() const { return _physical; }
    void set_physical(bool on);
    bool shown() const { return _shown; }
    bool roll_visible() const { return _roll_visible; }
    bool roll_enabled() const { return _roll_enabled; }
    bool faces_visible() const { return _faces_visible && !_physical; }
    bool undo_visible() const { return _undo_visible; }
    bool gem_visible() const { return _gem_visible; }
    bool theirs() const { return _theirs; }
    void set_theirs(bool on);
    bool gem_enabled() const { return _gem_enabled; }
    QString gem_price_text() const { return _gem_price; }
    QString gem_uses_text() const { return _gem_uses; }
    QVariantList slot_values() const;
    QVariantList mark_groups() const;
    QList<int> last_faces() const { return _last_faces; }
    QList<QPointer<QQuickItem>> marks() const { return _marks; }
    // How many times the fresh-roll sound and the pops played (a development readout).
    int roll_sounds() const { return _roll_sounds; }

    QQuickItem *roll_button() const { return _roll; }
    QQuickItem *undo_button() const { return _undo; }
    QQuickItem *gem_rethrow_button() const { return _gem; }

    Q_INVOKABLE void set_hidden();
    Q_INVOKABLE void show_roll();
    void show_dice(const QList<int> &faces, bool show_undo);
    void set_faces(const QList<int> &faces, bool animate = true);
    Q_INVOKABLE void set_gem_rethrow_info(const QString &price_text, const QString &uses_text);
    void show_marks(const QList<QRectF> &rest_rects, const QList<int> &uses_left);
    Q_INVOKABLE void hide_marks();
    // Use mark i as the window shows it (empty while hidden), and a move of it to a window point.
    QRectF mark_rect(int i) const;
    void move_mark(int i, QPointF scene_top_left);
    // The controller's switches of single buttons.
    void set_roll_button_visible(bool on);
    void set_gem_rethrow_shown(bool on);
    void set_gem_rethrow_enabled(bool on);

signals:
    void display_changed();
    void faces_changed();
    void marks_changed();
    void roll_pressed();
    void undo_pressed();
    void gem_rethrow_pressed();

protected:
    void _ready() override;

private:
    void pop(QQuickItem *die);

    bool _physical = false;
    bool _shown = true;
    bool _roll_visible = false;
    bool _roll_enabled = true;
    bool _faces_visible = false;
    bool _undo_visible = false;
    bool _theirs = false;
    bool _gem_visible = false;
    bool _gem_enabled = true;
    QString _gem_price;
    QString _gem_uses;
    QList<int> _last_faces;
    QList<QPointer<QQuickItem>> _slots;
    QList<QPointer<QQuickItem>> _marks;
    struct MarkGroup
    {
        bool visible = false;
        QPointF pos;
        int lit = 0;
    };
    MarkGroup _groups[2];
    QPointer<QQuickItem> _roll;
    QPointer<QQuickItem> _undo;
    QPointer<QQuickItem> _gem;
    int _roll_sounds = 0;
};
