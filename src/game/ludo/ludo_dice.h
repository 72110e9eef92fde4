/*
 * Declares the dice item whose visible state follows from a short list of shown values: its length
 * decides which dice are visible and which layout applies, and its entries pick the pictures.
 * Faces, visibility and rectangles share faces_changed, because one call to show_values() can
 * alter them together. The pop scales have their own signal, as they change repeatedly while a
 * tween runs.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QList>
#include <QUrl>

// The flat dice of the classic ludo match: one or two faces of the current dice theme in
// a frame whose border takes the turn colour, with a small roll effect.
class LudoDice : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LudoDiceBase)
    Q_PROPERTY(QString sprite_path MEMBER _sprite_path)
    Q_PROPERTY(QString sprite_secondary_path MEMBER _sprite_secondary_path)
    Q_PROPERTY(QString frame_path MEMBER _frame_path)
    Q_PROPERTY(QUrl first_face READ first_face NOTIFY faces_changed)
    Q_PROPERTY(QUrl second_face READ second_face NOTIFY faces_changed)
    Q_PROPERTY(bool first_visible READ first_visible NOTIFY faces_changed)
    Q_PROPERTY(bool second_visible READ second_visible NOTIFY faces_changed)
    Q_PROPERTY(QRectF first_rect READ first_rect NOTIFY faces_changed)
    Q_PROPERTY(QRectF second_rect READ second_rect NOTIFY faces_changed)
    Q_PROPERTY(double first_pop READ first_pop WRITE set_first_pop NOTIFY pop_changed)
    Q_PROPERTY(double second_pop READ second_pop WRITE set_second_pop NOTIFY pop_changed)
    Q_PROPERTY(QColor frame_border READ frame_border NOTIFY frame_changed)

public:
    // Handed to the effect scene as its "variant" property when the puff is created.
    static constexpr int DICE_VARIANT_NORMAL = 0;
    static constexpr int DICE_VARIANT_LUCKY = 1;
    static inline const QUrl ROLL_FX_SCENE{QStringLiteral("qrc:/qt/qml/Torva/Ui/Fx/DiceRollFx.qml")};
    // Layout in the frame: left, top, right, bottom.
    static inline const QRectF ONE_DIE{QPointF(12, 12), QPointF(108, 108)};
    // The rectangles are built from two corners, not a corner and a size. Both dice are 52 square
    // with a gap of 16, filling 0 to 120 across; their middle height, (34 + 86) / 2 = 60, matches
    // the centre of the single die.
    static inline const QRectF TWO_FIRST{QPointF(0, 34), QPointF(52, 86)};
    static inline const QRectF TWO_SECOND{QPointF(68, 34), QPointF(120, 86)};

    explicit LudoDice(QQuickItem *parent = nullptr);
    ~LudoDice() override;

    QUrl first_face() const { return _first_face; }
    QUrl second_face() const { return _second_face; }
    // Depends on the number of values, not on the URL, so a die whose picture is missing still
    // counts as visible.
    bool first_visible() const { return _shown.size() >= 1; }
    bool second_visible() const { return _shown.size() >= 2; }
    QRectF first_rect() const { return _shown.size() >= 2 ? TWO_FIRST : ONE_DIE; }
    QRectF second_rect() const { return TWO_SECOND; }
    double first_pop() const { return _first_pop; }
    void set_first_pop(double s);
    double second_pop() const { return _second_pop; }
    void set_second_pop(double s);
    QColor frame_border() const { return _frame_border; }
    // The full list last passed in, which can be longer than the two values drawn.
    QList<int> last_values() const { return _last_values; }
    // Counts started effects, including those whose puff could not be created.
    int roll_effects_played() const { return _effects; }
    int last_effect_variant() const { return _last_variant; }

    Q_INVOKABLE void show_face(int face, bool suppress_fx = false);
    Q_INVOKABLE void show_values(const QVariantList &values, bool suppress_fx = false);
    void show_values(const QList<int> &values, bool suppress_fx = false);
    Q_INVOKABLE void set_frame_color(int color);
    // listen() registers this method by its name as a string, so a rename must be made there as
    // well.
    Q_INVOKABLE void on_theme_changed();

    // The six faces of a theme (an empty URL where a picture is missing), loaded once.
    static QList<QUrl> faces_for(int theme);
    // Faces already on display keep their URLs until the next show_values().
    static void clear_face_cache();

signals:
    void faces_changed();
    void pop_changed();
    void frame_changed();

protected:
    void _ready() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void play_roll_fx(bool lucky);
    void listen(bool on);

    QString _sprite_path = QStringLiteral("Sprite");
    QString _sprite_secondary_path = QStringLiteral("SpriteSecondary");
    QString _frame_path = QStringLiteral("Frame");
    QUrl _first_face;
    QUrl _second_face;
    // Holds at most the first two values of the last call.
    QList<int> _shown;
    QList<int> _last_values;
    // Holds back the roll effect until show_values() has run once.
    bool _first_show = true;
    double _first_pop = 1;
    double _second_pop = 1;
    QColor _frame_border;
    bool _listening = false;
    int _effects = 0;
    // Stays -1 until the first effect is played.
    int _last_variant = -1;
};
