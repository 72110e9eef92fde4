/*
 * Shows one child of the "Pages" item at a time and supplies the sample texts those pages display.
 * Both buttons and the first display go through show_page(), which wraps the number, sets
 * visibility, updates title and number text and then signals the change. The pages are read from
 * the scene at each call, so their count isn't fixed here.
 */
#include "dev/component_gallery.h"

#include "shared/ui/empty_state_label.h"
#include "shared/ui/persian_digits.h"

#include <QHash>

// Matched to the pages by position: entry i titles child i of "Pages", so reordering the scene
// means reordering this list. A page past the last entry gets an empty title.
const QStringList ComponentGallery::PAGE_TITLES = {
    QStringLiteral("دکمه‌ها"),
    QStringLiteral("کامپوننت‌ها: بازی، سکه، نشان"),
    QStringLiteral("کامپوننت‌ها: کاشی، دکمه کناری، کارت پروفایل"),
    QStringLiteral("تب، سوییچ، اسلایدر، ردیف و کارت"),
    QStringLiteral("پنل، فیلد، برچسب و کنترل‌ها"),
    QStringLiteral("سبک‌های دیگر: چیپ جایزه، قاب، گفتگو"),
    QStringLiteral("قاب پنجره: کارت"),
    QStringLiteral("قاب پنجره: لیست"),
    QStringLiteral("دکمه عریض، فیلد، روبان، اعلان، قاب لیگ"),
};

namespace {

const QHash<QString, QString> &sample_texts()
{
    // Built at the first call and then shared, so nothing is allocated for a run that doesn't ask
    // for a text.
    static const QHash<QString, QString> t = {
        {"prev", "قبلی"},
        {"next", "بعدی"},
        {"primary", "تأیید"},
        {"secondary", "ادامه"},
        {"tertiary", "انصراف"},
        {"danger", "حذف"},
        {"disabled", "غیرفعال"},
        {"google", "ورود با گوگل"},
        {"telegram", "ورود با تلگرام"},
        {"hit", "ناحیه بزرگ‌تر"},
        {"backgammon", "تخته نرد"},
        {"ludo", "منچ"},
        {"snakes", "مار و پله"},
        {"friends", "دوستان"},
        {"rewards", "جوایز"},
        {"shop", "فروشگاه"},
        {"side", "لابی"},
        {"player", "سارا رضایی"},
        {"tier", "نقره‌ای"},
        {"all", "همه"},
        {"online", "آنلاین"},
        {"requests", "درخواست‌ها"},
        {"sound", "صدا"},
        {"music", "موسیقی"},
        {"vibration", "لرزش"},
        {"row_me", "شما"},
        {"row_other", "علی محمدی"},
        {"row_sub", "سطح ۱۲"},
        {"card", "تاس طلایی"},
        {"card_locked", "تاس الماسی"},
        {"card_selected", "تاس کلاسیک"},
        {"ribbon_new", "جدید"},
        {"ribbon_sale", "پیشنهاد ویژه"},
        {"buy", "خرید"},
        {"panel", "پنل"},
        {"email", "ایمیل"},
        {"password", "رمز عبور"},
        {"email_error", "ایمیل معتبر نیست"},
        {"label_gold", "متن طلایی"},
        {"label_body", "متن اصلی"},
        {"label_link", "پیوند"},
        {"label_muted", "متن کم‌رنگ"},
        {"label_success", "با موفقیت انجام شد"},
        {"label_danger", "خطا"},
        {"reward_chip", "۵۰ سکه"},
        {"info_pill", "در انتظار حریف…"},
        {"chat_me", "سلام! آماده‌ای؟"},
        {"chat_opp", "بله، شروع کنیم"},
        {"chat_input", "پیام…"},
        {"window_cards", "فروشگاه تاس"},
        {"window_list", "رتبه‌بندی"},
        {"wide", "شروع بازی"},
        {"nickname", "نام نمایشی"},
        {"notice", "دعوت جدید از علی"},
        {"league_gold", "لیگ طلایی"},
        {"ribbon_best", "پرفروش‌ترین"},
        {"focus", "حلقه تمرکز"},
        {"avatar", "قاب آواتار"},
    };
    return t;
}

} // namespace

ComponentGallery::ComponentGallery(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

QString ComponentGallery::text(const QString &key) const
{
    // An unknown key comes back as itself, so a missing text shows on the page as its key: "foo"
    // gives "foo".
    return sample_texts().value(key, key);
}

QQuickItem *ComponentGallery::empty_label(QQuickItem *container) const
{
    return EmptyStateLabel::create(container);
}

QList<QQuickItem *> ComponentGallery::pages() const
{
    QQuickItem *holder = required_item(QStringLiteral("Pages"));
    // Without the holder the list is empty, which page_count() reports as 0 and show_page() treats
    // as nothing to do.
    return holder ? holder->childItems() : QList<QQuickItem *>();
}

int ComponentGallery::page_count() const
{
    return int(pages().size());
}

void ComponentGallery::_ready()
{
    // The lambdas read _current at the moment of the press, not when connected, so each press
    // moves on from the page then shown. Going below 0 or past the end is left to show_page().
    UiParts::connect_signal(required_part(QStringLiteral("PrevButton")), "pressed()", this, [this] { show_page(_current - 1); });
    UiParts::connect_signal(required_part(QStringLiteral("NextButton")), "pressed()", this, [this] { show_page(_current + 1); });
    show_page(0);
}

void ComponentGallery::show_page(int n)
{
    const QList<QQuickItem *> all = pages();
    const int count = int(all.size());
    // Also keeps the modulo below from dividing by zero; the current page and its texts stay as
    // they were and no signal goes out.
    if (count == 0)
        return;
    // The remainder in C++ keeps the sign of n, hence the added count. With 9 pages, n = -1 gives
    // -1 + 9 = 8, the last page, and n = 9 gives 0, the first.
    _current = ((n % count) + count) % count;
    // The pages are whatever items the holder has (a test adds some): the gallery shows
    // one of its own children at a time.
    for (int i = 0; i < count; ++i)
        all[i]->setVisible(i == _current);
    // There may be more pages than titles, so the index is checked before the lookup.
    _title = _current < PAGE_TITLES.size() ? PAGE_TITLES[_current] : QString();
    // Counted from 1 for the reader: index 0 of 9 becomes "1 / 9" before its digits are converted
    // to Persian.
    _number = PersianDigits::from_ascii(QStringLiteral("%1 / %2").arg(_current + 1).arg(count));
    // Sent after index, title and number are all set, because the three properties share this
    // signal and must agree when they are read.
    emit page_changed();
}
