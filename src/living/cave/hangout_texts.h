#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What the campfire's characters say, all in one place.
namespace HangoutTexts {

struct Exchange
{
    QString opening;
    QString answer;
    QString gesture; // the answer's gesture
};

// Friendly rivalry round the fire: playing, luck, winning and the board.
inline const std::array<Exchange, 10> PAIRS{{
    {QStringLiteral("این دست رو من می‌برم!"), QStringLiteral("خواب دیدی خیره!"), QStringLiteral("fist")},
    {QStringLiteral("مار نیشت زد، یادته؟"), QStringLiteral("این بار نوبت توئه!"), QStringLiteral("tongue")},
    {QStringLiteral("دیدی با نردبون رفتم بالا؟"), QStringLiteral("شانس بود، فقط شانس!"), QStringLiteral("laugh")},
    {QStringLiteral("شیش آوردم، شیش!"), QStringLiteral("آفرین، یه بار دیگه!"), QStringLiteral("cheer")},
    {QStringLiteral("آتیش گرمه، دلا گرم‌تر!"), QStringLiteral("به سلامتی همه!"), QStringLiteral("wave")},
    {QStringLiteral("امشب کسی حریفم نیست!"), QStringLiteral("بیا یه دست بزنیم ببینیم!"), QStringLiteral("fist")},
    {QStringLiteral("تاسم طلاییه، ببین!"), QStringLiteral("ای ول، خوش‌شانس!"), QStringLiteral("cheer")},
    {QStringLiteral("باز هم باختی؟"), QStringLiteral("این یکی حساب نبود!"), QStringLiteral("finger")},
    {QStringLiteral("صفحه رو ببین، چه قشنگه!"), QStringLiteral("آره، بریم بازی!"), QStringLiteral("wave")},
    {QStringLiteral("مهره‌ام از دهن مار در رفت!"), QStringLiteral("ها ها، مار بدشانس!"), QStringLiteral("laugh")},
}};

// The host asks the player to play.
inline const QStringList HELLOS{QStringLiteral("بیا یه دست بازی کنیم!"), QStringLiteral("تاس‌ها منتظرتن!"),
                                QStringLiteral("آماده‌ای؟ بزن بریم!")};
// The player is back from a game.
inline const QStringList WELCOMES{QStringLiteral("خوش برگشتی!"), QStringLiteral("به به، قهرمان برگشت!")};
// A tapped member.
inline const QStringList TAPS{QStringLiteral("وای! ترسیدم!"), QStringLiteral("سلام رفیق!"), QStringLiteral("قلقلکم نده!"),
                              QStringLiteral("نکن، قلقلکی‌ام!")};
// The host, as the player sets off to a game.
inline const QString GO = QStringLiteral("همه آماده؟ بریم بازی!");

inline const QString MORE_WOOD = QStringLiteral("هیزم بیشتر بیارید!");
inline const QString WAKE_UP = QStringLiteral("پاشو، نوبت توئه!");
inline const QString DUEL = QStringLiteral("بیا یه تاس بندازیم!");
inline const QString BOAST = QStringLiteral("بردم! دیدی؟");
inline const QString BOAST_SIX = QStringLiteral("شیش! کی جلودارمه؟");
inline const QString SIGH = QStringLiteral("آه... دفعه‌ی بعد!");
inline const QString GOODBYE = QStringLiteral("من دیگه برم، خداحافظ!");
inline const QString HELLO_ALL = QStringLiteral("سلام به همه!");

} // namespace HangoutTexts
