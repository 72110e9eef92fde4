#pragma once

#include "shared/ui/ui_control.h"

#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Actor;
class LookMaterial;

// One character piece fitted into the control, in a seat's colours, wearing the look of an
// avatar configuration and, for a bead skin that has one, standing on a stand. It idles
// with small gestures, cheers after a win and sits after a loss (the result panel's hero,
// the avatar editor and showroom, the cosmetics and shop previews).
class PiecePreview : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PiecePreviewBase)
    Q_PROPERTY(QString seat READ seat WRITE set_seat NOTIFY settings_changed)
    Q_PROPERTY(bool lively READ lively WRITE set_lively NOTIFY settings_changed)
    Q_PROPERTY(QString look READ look NOTIFY shown_changed)
    Q_PROPERTY(QString skin READ skin NOTIFY shown_changed)
    Q_PROPERTY(QString mood READ mood NOTIFY shown_changed)

public:
    static inline const QStringList GESTURES{QStringLiteral("wave"), QStringLiteral("cheer"), QStringLiteral("laugh")};

    explicit PiecePreview(QQuickItem *parent = nullptr);
    ~PiecePreview() override;

    // Whether character pieces are in use: the living board is chosen for ludo or for
    // snakes and ladders (backgammon's choice does not count).
    Q_INVOKABLE static bool living_boards();

    QString seat() const { return _seat; }
    void set_seat(const QString &s);
    bool lively() const { return _lively; }
    void set_lively(bool on);
    QString look() const { return _look; }
    QString skin() const { return _skin; }
    QString mood() const { return _mood; }

    Q_INVOKABLE void show_avatar(const QString &config, const QString &p_skin = QString());
    Q_INVOKABLE void set_mood(const QString &mood);

    Actor *piece() const { return _piece; }
    // The shown look's sheet description (empty until dressed).
    QJsonObject sheet_meta() const { return _meta; }
    int dressings() const { return _dressings; }
    // Whether the per-frame gestures run now.
    bool working() const { return _working; }
    double countdown() const { return _countdown; }
    void set_seed(quint32 seed) { _rng.seed(seed); }

signals:
    void settings_changed();
    void shown_changed();

protected:
    void _ready() override;
    void geometryChange(const QRectF &now, const QRectF &old) override;

private:
    void dress();
    void fit();
    void apply_mood();
    void update_work();
    void frame(double dt);
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }

    QString _seat = QStringLiteral("blue");
    bool _lively = true;
    QString _look, _skin, _mood;
    QJsonObject _meta;
    QPointer<Actor> _piece;
    QPointer<LookMaterial> _mat, _stand_mat;
    double _countdown = 0;
    bool _working = false;
    int _dressings = 0;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
