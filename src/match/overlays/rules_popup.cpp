/*
 * Composes the rules of a board game as Qt rich text and shows them in a popup, beside a tab of
 * power cards. open() finds or creates the popup, setup() stores the normalized key and the live
 * values, and render() rebuilds the cards and signals QML to reread the text. The text is not
 * cached: it is put together from _game and _live on each read. render() needs a ready item, so
 * setup() skips it until then and _ready() makes up for it.
 */
#include "match/overlays/rules_popup.h"

#include "match/gem_actions_config.h"
#include "match/ludo_power_catalog.h"
#include "match/overlays/match_overlays.h"
#include "match/powers/power_help_popup.h"
#include "match/snl_power_catalog.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTextDocumentFragment>

namespace {

using Section = QPair<QString, QStringList>;

// Shifts ASCII digits to the Persian block that starts at U+06F0, so '6' becomes U+06F6. The rule
// texts can therefore be written with plain digits. Works on its own copy of the string.
QString fa_digits(QString s)
{
    for (QChar &c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - '0'));
    return s;
}

// Each section is a coloured bold heading with bulleted lines, and a blank line parts the
// sections. Strings go in unescaped, so a literal < or & in a rule would be read as markup.
QString render_sections(const QList<Section> &sections)
{
    QStringList out;
    for (const Section &s : sections) {
        QString text = QStringLiteral("<b><font color=\"%1\">%2</font></b>").arg(RulesPopup::HEADING_COLOR, s.first);
        // Digits are converted line by line, not on the finished text: the heading markup holds
        // HEADING_COLOR, and Persian digits in "#ffd68c" would no longer make a colour.
        for (const QString &line : s.second)
            text += QStringLiteral("<br>• ") + fa_digits(line);
        out.append(text);
    }
    return out.join(QStringLiteral("<br><br>"));
}

// live may hold BeadsToWin and EntryRule for the current match. Without them the text falls back
// to wording that covers the possible variants, so the rules can also be opened outside a match.
QList<Section> ludo_sections(const QVariantMap &live)
{
    QStringList goal;
    // 4 or more gives the "all four" line, 1 to 3 gives a line with the number itself, and a
    // missing, unreadable or lower value gives the general pair of lines. With 2, the %1 becomes
    // an ASCII 2 that render_sections() later turns Persian.
    const int beads = live.contains(QStringLiteral("BeadsToWin")) ? live.value(QStringLiteral("BeadsToWin")).toInt() : 0;
    if (beads >= 4)
        goal << QStringLiteral("اولین بازیکنی که هر 4 مهره‌اش را به خانهٔ وسط برساند برنده است.");
    else if (beads >= 1)
        goal << QStringLiteral("در این بازی رساندن %1 مهره به خانهٔ وسط برای برد کافی است.").arg(beads);
    else
        goal << QStringLiteral("اولین بازیکنی که مهره‌هایش را به خانهٔ وسط برساند برنده است.")
             << QStringLiteral("تعداد مهرهٔ لازم (1 تا 4، معمولاً هر 4) در شروع بازی اعلام می‌شود.");
    QStringList entry;
    const QString six_rule = QStringLiteral("برای ورود مهره به زمین عدد 6 لازم است، مگر این‌که هیچ مهره‌ای از شما روی زمین با عدد آمده حرکت نکند؛ آن‌وقت هر عددی مهره‌ای را وارد می‌کند.");
    // contains() keeps a missing rule apart from FreeStart, which is 0 and is also what toInt()
    // yields for unreadable values. A present 0 shows six_rule alone; a missing key first adds
    // that the rule is announced at the start.
    if (live.contains(QStringLiteral("EntryRule"))) {
        const int rule = live.value(QStringLiteral("EntryRule")).toInt();
        if (rule == RulesPopup::SixOnly)
            entry << QStringLiteral("هر مهره فقط با عدد 6 وارد زمین می‌شود.");
        else if (rule == RulesPopup::OneBeadStart)
            entry << QStringLiteral("یک مهره از ابتدا روی زمین است و بقیه فقط با 6 وارد می‌شوند.");
        else
            entry << six_rule;
    } else {
        entry << QStringLiteral("قانون ورود مهره در شروع بازی اعلام می‌شود.") << six_rule;
    }
    entry << QStringLiteral("مهرهٔ تازه‌وارد روی خانهٔ شروع رنگ خودش می‌ایستد.");
    return {
        {QStringLiteral("هدف بازی"), goal},
        {QStringLiteral("ورود مهره"), entry},
        {QStringLiteral("تاس و نوبت اضافه"),
         {QStringLiteral("با آوردن 6 یک بار دیگر تاس می‌اندازید."), QStringLiteral("با زدن مهرهٔ حریف یک بار دیگر تاس می‌اندازید."),
          QStringLiteral("سومین 6 پشت سر هم نوبت اضافه ندارد؛ حرکتش انجام می‌شود و نوبت می‌گذرد.")}},
        {QStringLiteral("حرکت و زدن"),
         {QStringLiteral("دو مهرهٔ یک بازیکن در یک خانه نمی‌ایستند."), QStringLiteral("نشستن روی مهرهٔ حریف آن را به لانه‌اش برمی‌گرداند."),
          QStringLiteral("8 خانهٔ امن هست (خانه‌های ستاره‌دار و خانهٔ شروع هر رنگ) که در آن‌ها مهره‌ای زده نمی‌شود."),
          QStringLiteral("رسیدن به خانهٔ وسط عدد دقیق می‌خواهد.")}},
        {QStringLiteral("قدرت‌ها"),
         {QStringLiteral("نشستن روی خانه‌های «؟» یک قدرت تصادفی می‌دهد و حداکثر 3 قدرت نگه داشته می‌شود."),
          QStringLiteral("تاس دوتایی دو تاس جدا می‌اندازد و با هر کدام جداگانه حرکت می‌کنید."),
          QStringLiteral("همهٔ قدرت‌ها در زبانهٔ «قدرت‌ها» توضیح داده شده‌اند.")}},
    };
}

// Fixed text that takes no live values. The numbers are part of the sentences and not read from
// the power catalog, so a change to the game's limits has to be repeated here.
QList<Section> snl_sections()
{
    return {
        {QStringLiteral("شروع بازی"), {QStringLiteral("مهره‌ها بیرون از صفحه شروع می‌کنند و از همان اولین تاس حرکت می‌کنند؛ 6 لازم نیست.")}},
        {QStringLiteral("هدف بازی"),
         {QStringLiteral("اولین کسی که دقیقاً روی خانهٔ 100 بایستد برنده است."), QStringLiteral("تاسی که از 100 بگذرد مهره را حرکت نمی‌دهد.")}},
        {QStringLiteral("تاس"), {QStringLiteral("آوردن 6 نوبت اضافه نمی‌دهد.")}},
        {QStringLiteral("مار و نردبان"),
         {QStringLiteral("پای نردبان مهره را بالا می‌برد و سر مار آن را پایین می‌آورد."),
          QStringLiteral("مار و نردبان زنجیره نمی‌شوند: خانهٔ رسیده دوباره بررسی نمی‌شود."),
          QStringLiteral("چند مهره می‌توانند در یک خانه باشند و هیچ مهره‌ای زده نمی‌شود.")}},
        {QStringLiteral("قدرت‌ها"),
         {QStringLiteral("در خانهٔ قدرت یکی از 3 قدرت را انتخاب می‌کنید و حداکثر 3 قدرت نگه می‌دارید."),
          QStringLiteral("تاس دوتایی دو تاس می‌اندازد و جمعشان یک حرکت است."),
          QStringLiteral("سپر علاوه بر حملهٔ حریف، جلوی یک نیش مار را هم می‌گیرد."),
          QStringLiteral("همهٔ قدرت‌ها در زبانهٔ «قدرت‌ها» توضیح داده شده‌اند.")}},
    };
}

QList<Section> backgammon_sections()
{
    return {
        {QStringLiteral("شروع بازی"),
         {QStringLiteral("هر بازیکن 15 مهره دارد."), QStringLiteral("بازیکن اول شروع می‌کند و برای نوبت اول تاس انداخته نمی‌شود.")}},
        {QStringLiteral("تاس"),
         {QStringLiteral("هر دو تاس تا جای ممکن باید بازی شوند و اگر فقط یکی ممکن باشد، بزرگ‌تر بازی می‌شود."),
          QStringLiteral("جفت تاس چهار بار بازی می‌شود.")}},
        {QStringLiteral("مهرهٔ زده‌شده"),
         {QStringLiteral("مهرهٔ زده‌شده باید اول وارد شود و تا وقتی بیرون است مهرهٔ دیگری حرکت نمی‌کند.")}},
        {QStringLiteral("بیرون بردن و برد"),
         {QStringLiteral("بیرون بردن فقط وقتی ممکن است که هر 15 مهره در خانهٔ خودی باشند."),
          QStringLiteral("اولین کسی که هر 15 مهره را بیرون ببرد برنده است."), QStringLiteral("مکعب دوبرابر در کار نیست.")}},
    };
}

} // namespace

RulesPopup::RulesPopup(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setAcceptedMouseButtons(Qt::LeftButton);
    // As a focus scope the popup keeps focus among its own children, and keys they leave unhandled
    // travel up to keyPressEvent().
    setFlag(ItemIsFocusScope, true);
    MatchOverlays::register_scenes();
}

// Trims and lowercases before matching, so " SNL " gives GAME_SNAKE_LADDER. The returned constants
// map to themselves ("snakeLadder" is lowercased to a listed alias), which lets title_for() and
// rules_bbcode() normalize an already normalized _game again. An unknown key gives an empty
// string.
QString RulesPopup::normalize_game_key(const QString &key)
{
    const QString k = key.trimmed().toLower();
    if (k == u"ludo")
        return GAME_LUDO;
    static const QStringList snl = {QStringLiteral("snakeladder"), QStringLiteral("snakesandladders"),
                                    QStringLiteral("snakes_and_ladders"), QStringLiteral("snakes-and-ladders"), QStringLiteral("snl")};
    if (snl.contains(k))
        return GAME_SNAKE_LADDER;
    if (k == u"backgammon")
        return GAME_BACKGAMMON;
    return {};
}

// An unknown key still gets a title, with the general word for "game" in place of a name.
QString RulesPopup::title_for(const QString &key)
{
    const QString k = normalize_game_key(key);
    const QString name = k == GAME_LUDO ? QStringLiteral("منچ")
                         : k == GAME_SNAKE_LADDER ? QStringLiteral("مار و پله")
                         : k == GAME_BACKGAMMON ? QStringLiteral("تخته نرد")
                                                : QStringLiteral("بازی");
    return QStringLiteral("قوانین %1").arg(name);
}

// live matters for ludo alone; the other two games ignore it. An unknown key gives empty text.
QString RulesPopup::rules_bbcode(const QString &key, const QVariantMap &live)
{
    const QString k = normalize_game_key(key);
    if (k == GAME_LUDO)
        return render_sections(ludo_sections(live));
    if (k == GAME_SNAKE_LADDER)
        return render_sections(snl_sections());
    if (k == GAME_BACKGAMMON)
        return render_sections(backgammon_sections());
    return {};
}

QString RulesPopup::rules_plain_text() const
{
    return QTextDocumentFragment::fromHtml(rules_text()).toPlainText();
}

// Null means the game has no power cards: backgammon or an unknown key. tabs_shown() and render()
// both rely on that.
const IPowerCatalog *RulesPopup::catalog() const
{
    if (_game == GAME_LUDO)
        return &LudoPowerCatalog::help_catalog();
    if (_game == GAME_SNAKE_LADDER)
        return &SnlPowerCatalog::help_catalog();
    return nullptr;
}

// Returns null when there is no parent or QML engine, when the scene is not found, or when
// creation fails. The new popup belongs to parent, so callers must not delete it.
RulesPopup *RulesPopup::open(QQuickItem *parent, const QString &game_key, const QVariantMap &live)
{
    if (!parent)
        return nullptr;
    for (QQuickItem *c : parent->childItems()) {
        // A popup that is closing or being removed is passed over, so opening again right after
        // close() creates a fresh one and does not fill an item about to vanish.
        if (c->objectName() == POPUP_NAME && !UiTree::is_removing(c)) {
            if (auto *p = qobject_cast<RulesPopup *>(c); p && !p->is_closing()) {
                p->setup(game_key, live);
                return p;
            }
        }
    }
    // The constructor registers the scenes too, but the URL lookup below comes before any instance
    // has to exist.
    MatchOverlays::register_scenes();
    QQmlEngine *engine = qmlEngine(parent);
    const QUrl url = SceneRegistry::url(routes::RULES_POPUP);
    if (!engine || !SceneRegistry::url_exists(url))
        return nullptr;
    // create() returns null on a component that is still loading, so loading is asked to finish
    // within this call.
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    auto *popup = qobject_cast<RulesPopup *>(component.create(qmlContext(parent)));
    if (!popup) {
        qWarning("RulesPopup: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    // Keeps the QML garbage collector from deleting the popup; its lifetime follows the QObject
    // parent set below, while the parent item places it in the scene.
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    popup->setObjectName(POPUP_NAME);
    // Runs before parenting, so the popup already holds its game when it joins the scene.
    popup->setup(game_key, live);
    popup->setParent(parent);
    popup->setParentItem(parent);
    return popup;
}

// Also switches an open popup to another game in place. Before the item is ready the values are
// just stored, and _ready() renders them.
void RulesPopup::setup(const QString &game_key, const QVariantMap &live)
{
    _game = normalize_game_key(game_key);
    _live = live;
    if (is_ready())
        render();
}

void RulesPopup::_ready()
{
    for (const char *n : {"Backdrop", "Title", "CloseButton", "TabBar", "RulesTabButton", "PowersTabButton", "RulesScroll",
                          "RulesText", "PowersScroll", "PowersGrid"})
        required_item(QString::fromLatin1(n));
    if (QQuickItem *b = part_item(QStringLiteral("CloseButton")))
        UiParts::on_click(b, this, [this] { close(); });
    if (QQuickItem *b = part_item(QStringLiteral("RulesTabButton")))
        UiParts::on_click(b, this, [this] { set_powers_tab(false); });
    if (QQuickItem *b = part_item(QStringLiteral("PowersTabButton")))
        UiParts::on_click(b, this, [this] { set_powers_tab(true); });
    // Escape and Back reach keyPressEvent() only while the popup has active focus.
    forceActiveFocus();
    render();
}

void RulesPopup::render()
{
    QQuickItem *grid = part_item(QStringLiteral("PowersGrid"));
    if (grid) {
        // childItems() returns a list by value, so removing items inside the loop does not disturb
        // it. Clearing comes before the catalog check, so a switch from ludo to backgammon leaves
        // no old cards behind.
        for (QQuickItem *c : grid->childItems())
            UiTree::remove_item(c);
        if (const IPowerCatalog *cat = catalog()) {
            for (const QVariant &entry : PowerHelpPopup::_catalog_entries(cat)) {
                if (QQuickItem *card = PowerHelpPopup::_build_card(entry, qmlEngine(this))) {
                    // The QObject parent ties the card's lifetime to the grid; the item parent
                    // makes it visible there. One does not imply the other.
                    card->setParent(grid);
                    card->setParentItem(grid);
                }
            }
        }
    }
    // The scroll view owns its position (the reader moves it): each opening starts at the top.
    if (QQuickItem *scroll = part_item(QStringLiteral("RulesScroll")))
        scroll->setProperty("contentY", 0);
    // Set directly, because set_powers_tab(false) would emit nothing when the value is already
    // false. Going back to the rules tab also keeps a game without powers from opening on a tab it
    // does not offer.
    _powers_tab = false;
    emit tab_changed();
    emit rendered();
}

void RulesPopup::set_powers_tab(bool on)
{
    // Leaving early on an equal value avoids needless signals and stops a two-way QML binding from
    // looping.
    if (_powers_tab == on)
        return;
    _powers_tab = on;
    emit tab_changed();
}

void RulesPopup::close()
{
    if (_closing)
        return;
    // The flag goes up before closed() is emitted, so a handler that calls close() again returns
    // at once, and one that calls open() gets a new popup. Removal comes last, while listeners can
    // still use the item.
    _closing = true;
    emit closed();
    UiTree::remove_item(this);
}

// Returns true even when the popup was already closing.
bool RulesPopup::handle_back()
{
    close();
    return true;
}

void RulesPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Accepting the event stops it from travelling on to the parent items, so one press does
        // not also act on the screen below.
        event->accept();
        close();
        return;
    }
    UiControl::keyPressEvent(event);
}
