#pragma once

#include "screens/shop/shop_card.h"

#include <QCoro/QCoroTask>

// The card of the avatars tab: the character in its premium tier, changing its expression
// now and then (the mood cycle), its name, the price plaque and the buy button. A tap
// opens the showroom, owned or not.
class AvatarShopCard : public ShopCard
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AvatarShopCardBase)
    Q_PROPERTY(QString look READ look NOTIFY look_changed)
    Q_PROPERTY(QString name READ name NOTIFY configured)
    Q_PROPERTY(double avatar_opacity READ avatar_opacity WRITE set_avatar_opacity NOTIFY look_changed)

public:
    static inline const QString DISPLAY_TIER = QStringLiteral("premium");
    static constexpr double MOOD_CYCLE_SEC = 3.2;
    static constexpr double FIRST_MOOD_MIN_SEC = 0.6;
    static constexpr double FADE_FROM = 0.55;
    static constexpr double FADE_SEC = 0.45;

    explicit AvatarShopCard(QQuickItem *parent = nullptr) : ShopCard(parent) {}

    void configure(const QJsonObject &item, const QJsonObject &price);

    QString character() const { return _character; }
    QString look() const { return _look; }
    QString name() const { return _name; }
    double avatar_opacity() const { return _opacity; }
    void set_avatar_opacity(double v);
    // Another expression of the character, picked at random from the whole list.
    void change_mood();
    bool mood_running() const { return _mood_running; }

signals:
    void opened();
    void look_changed();

protected:
    void tapped() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void start_mood_cycle();
    QCoro::Task<> mood_cycle(quint64 generation, double first_wait);

    QString _character, _look, _name;
    double _opacity = 1.0;
    quint64 _mood_generation = 0;
    bool _mood_running = false;
};
