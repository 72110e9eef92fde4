#pragma once

#include "screens/screen_base.h"
#include "screens/shop/purchase_confirm_dialog.h"
#include "shared/ui/record_list_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

// The avatar showroom: one character the way the shop sells it, three faces and a card per
// tier with its status and one action, to wear that look or buy the premium avatar for
// gems through the shop's confirm. Back returns to the shop's avatars tab, close goes home.
class AvatarShowroomController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AvatarShowroomScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY drawn)
    Q_PROPERTY(QString coins_text READ coins_text NOTIFY drawn)
    Q_PROPERTY(QString gems_text READ gems_text NOTIFY drawn)
    Q_PROPERTY(bool busy READ busy NOTIFY drawn)
    // Rows: key, name, pressed.
    Q_PROPERTY(RecordListModel *faces READ faces CONSTANT)
    // Rows (normal, vip, premium): tier, look, title, status, action, can_act, gem, worn, shown.
    Q_PROPERTY(RecordListModel *cards READ cards CONSTANT)
    Q_PROPERTY(bool piece_on READ piece_on CONSTANT)

public:
    static const QStringList TIERS;
    static const QStringList FACES;
    // One-shot hand-off: the character the next opening shows, set by the shop.
    static inline QString next_character;

    explicit AvatarShowroomController(QQuickItem *parent = nullptr);
    ~AvatarShowroomController() override;

    QVariant texts() const;
    QString title() const;
    QString coins_text() const;
    QString gems_text() const;
    bool busy() const { return _busy; }
    RecordListModel *faces() const { return _faces; }
    RecordListModel *cards() const { return _cards; }
    bool piece_on() const;
    QString character() const { return _character; }
    QString face() const { return _face; }
    PurchaseConfirmDialog *confirm_dialog() const { return _confirm; }

    Q_INVOKABLE void choose_face(const QString &face);
    Q_INVOKABLE void act(const QString &tier);
    Q_INVOKABLE void back();
    Q_INVOKABLE void close();
    bool handle_back() override;

signals:
    void drawn();
    // A wear or a purchase ended (tests wait on it).
    void finished(bool ok);

protected:
    void _ready() override;

private:
    void draw();
    QCoro::Task<> wear(QString tier);
    void buy();
    QCoro::Task<> purchase(QString character, QJsonObject item, QJsonObject price);
    void dismiss_confirm();

    QString _character;
    QString _face = QStringLiteral("neutral");
    bool _busy = false;
    RecordListModel *_faces = nullptr;
    RecordListModel *_cards = nullptr;
    QPointer<PurchaseConfirmDialog> _confirm;
    QMetaObject::Connection _player_state_link;
};
