/*
 * Presents a flat die to QML as a set of derived look properties. The scene supplies the tray and
 * face pictures, while callers drive the state through set_clickable(), show_face(), show_idle()
 * and set_frame_color(). The glow's strength has its own signal, so a running pulse does not make
 * the other bindings evaluate again.
 */
#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>

class Tween;

// The small flat die in the tray beside the current player's panel.
class SnlDice : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlDiceBase)
    Q_PROPERTY(QUrl tray_blue MEMBER _tray_blue NOTIFY pictures_changed)
    Q_PROPERTY(QUrl tray_yellow MEMBER _tray_yellow NOTIFY pictures_changed)
    Q_PROPERTY(QUrl tray_red MEMBER _tray_red NOTIFY pictures_changed)
    Q_PROPERTY(QUrl tray_green MEMBER _tray_green NOTIFY pictures_changed)
    Q_PROPERTY(QUrl tray_none MEMBER _tray_none NOTIFY pictures_changed)
    Q_PROPERTY(QVariantList faces MEMBER _faces NOTIFY pictures_changed)
    Q_PROPERTY(QUrl tray_source READ tray_source NOTIFY look_changed)
    Q_PROPERTY(QUrl die_source READ die_source NOTIFY look_changed)
    Q_PROPERTY(bool die_visible READ die_visible NOTIFY look_changed)
    Q_PROPERTY(QColor die_tint READ die_tint NOTIFY look_changed)
    Q_PROPERTY(bool clickable READ clickable NOTIFY look_changed)
    Q_PROPERTY(bool glow_visible READ clickable NOTIFY look_changed)
    Q_PROPERTY(QColor glow_tint READ glow_tint NOTIFY look_changed)
    Q_PROPERTY(double glow_alpha READ glow_alpha WRITE set_glow_alpha NOTIFY glow_changed)
    Q_PROPERTY(int shown_face READ shown_face NOTIFY look_changed)
    Q_PROPERTY(QString frame_color READ frame_color NOTIFY look_changed)

public:
    // Shown while the die is clickable and no roll is set, so that there is a die to tap.
    static constexpr int PromptFace = 5;
    static inline const QColor DimColor = QColor::fromRgbF(0.78, 0.78, 0.78, 1);

    explicit SnlDice(QQuickItem *parent = nullptr);
    ~SnlDice() override;

    // An invalid or null accent keeps the present glow tint.
    Q_INVOKABLE virtual void set_clickable(bool clickable, const QVariant &accent = QVariant());
    Q_INVOKABLE void show_face(int face, bool suppress_fx = false);
    // Clears the roll; a clickable die then falls back to the prompt face, and one that is not
    // clickable shows none.
    Q_INVOKABLE void show_idle();
    // Knows the strings "blue", "yellow", "red" and "green"; another string or another type gets
    // the tray_none picture.
    Q_INVOKABLE void set_frame_color(const QVariant &color);

    bool clickable() const { return _clickable; }
    // 0 when idle, else 1 to 6.
    int value() const { return _value; }
    // 0 when no die picture shows.
    int shown_face() const;
    QUrl tray_source() const { return _tray; }
    QUrl die_source() const;
    bool die_visible() const { return shown_face() > 0; }
    QColor die_tint() const;
    QColor glow_tint() const { return _glow_tint; }
    double glow_alpha() const { return _glow_alpha; }
    void set_glow_alpha(double a);
    QString frame_color() const { return _frame_name; }
    bool glow_running() const;

signals:
    // Sent on the press itself, not on release, and not unless the die is clickable.
    void clicked();
    void pictures_changed();
    void look_changed();
    void glow_changed();

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    QUrl tray_for(const QString &name) const;

    QUrl _tray_blue, _tray_yellow, _tray_red, _tray_green, _tray_none;
    // Entry 0 is the picture of face 1, read as a URL.
    QVariantList _faces;
    // The picture chosen for _frame_name, to be refreshed when the name or the tray pictures
    // change.
    QUrl _tray;
    QString _frame_name;
    int _value = 0;
    bool _clickable = false;
    QColor _glow_tint = QColor(Qt::white);
    double _glow_alpha = 0.45;
    // Turns null by itself if the tween is destroyed first, which the checks before kill() rely
    // on.
    QPointer<Tween> _glow;
};
