/*
 * Runs a real friends screen against the local service and checks both its state and how it looks
 * as drawn. Cases mostly follow one path: accounts and links go into the service's store, one
 * account signs in, open_friends() waits for the list, and the checks then read the screen's
 * properties, its row model and the visible delegates. Scripted answers stand in for the service
 * where a case needs a late, odd or failing reply. The fixture, the store's accounts and the name
 * counter last for the whole run, while init() clears what one case could leave to the next.
 */
#include "screens/social/friend_item.h"
#include "screens/social/friends_screen.h"
#include "screens/lobby/invite_friends_screen.h"
#include "social_fixture.h"

#include <QtTest>

// The friends screen in the app's window against the local service: friends, presence
// and search of several accounts.
class TestFriendsScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> fx;
    // Holds a reference to the fixture, so it is created after fx and released before it.
    std::unique_ptr<SocialAccounts> accounts;
    // Filled by the Clipboard::writer hook that initTestCase() installs.
    QStringList copied;
    // Shared by all stems and not set back between cases, so one case may get me1, pal2 and pal3.
    int serial = 0;

    // Can be null while the screen is not up, which is why open_friends() tests it before asking
    // for loading().
    FriendsScreen *screen() const { return fx->screen_as<FriendsScreen>(); }
    // A fresh player (names differ per case: the store lives for the whole run).
    QString fresh(const QString &stem) { return QStringLiteral("%1%2").arg(stem).arg(++serial); }

    void open_friends()
    {
        // Loading ends on a failed fetch as well, so this wait also serves the case that expects
        // the error message.
        fx->open(routes::FRIENDS);
        QVERIFY(fx->until([&] { return screen() && !screen()->loading(); }));
        fx->frames(3);
    }
    // The row of the model showing that account, -1 when none.
    int row_of(const QString &id) const
    {
        // Each record keeps the player's fields in a nested "data" map, beside row fields such as
        // "presence" and "adding". A missing id reads as an empty string, so do not look up an
        // empty id.
        PooledRecordModel *m = screen()->rows_model();
        for (int i = 0; i < m->count(); ++i)
            if (m->record(i).value("data").toMap().value("MasterPlayerId").toString() == id)
                return i;
        return -1;
    }
    // Finds the delegate drawn for a model row by comparing index(), first among the object
    // children and then among the content item's visual children. The first pass wants a visible
    // item, so a hidden delegate with the same index is passed over there. Gives null when no
    // delegate bears the index.
    FriendItem *row_item(int row)
    {
        fx->settle();
        for (QQuickItem *i : fx->item(QStringLiteral("ScrollContainer"))->findChildren<QQuickItem *>())
            if (auto *f = qobject_cast<FriendItem *>(i); f && f->index() == row && f->isVisible())
                return f;
        // Delegates are children of the list's content item only.
        if (auto *list = fx->item(QStringLiteral("ScrollContainer")))
            for (QQuickItem *i : list->property("contentItem").value<QQuickItem *>()->childItems())
                if (auto *f = qobject_cast<FriendItem *>(i); f && f->index() == row)
                    return f;
        return nullptr;
    }
    // Goes through the field and the button as a player would. Cases that search twice rely on the
    // new text replacing the old.
    void search(const QString &text)
    {
        fx->type(fx->item(QStringLiteral("SearchField")), text);
        fx->click(fx->item(QStringLiteral("SearchButton")));
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        accounts = std::make_unique<SocialAccounts>(*fx);
        // Copied texts land in the list, where a case can compare them. The lambda captures this
        // object, so the hook must be taken out before the object goes.
        Clipboard::writer = [this](const QString &t) { copied << t; };
    }
    // Qt Test calls this before every case and every data row. Accounts in the store stay, which
    // is why names have to be fresh.
    void init()
    {
        fx->reset();
        copied.clear();
        // Destroys the sockets that go_online() opened, so friends from an earlier case do not
        // stay connected.
        accounts->online.clear();
    }
    // The order matters: the hook first, then the accounts with their sockets, and last the
    // fixture they refer to.
    void cleanupTestCase()
    {
        Clipboard::writer = nullptr;
        accounts.reset();
        fx.reset();
    }

    // Blocked accounts count for nothing here: one friend and one blocked gives a list of one row.
    // The "ways" block stays up to one friend and yields to the invite link button at two.
    void views_follow_the_friends_list_data()
    {
        QTest::addColumn<int>("friends");
        QTest::addColumn<int>("blocked");
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("ways");
        QTest::newRow("none") << 0 << 0 << int(FriendsScreen::NO_FRIENDS) << true;
        QTest::newRow("all blocked") << 0 << 2 << int(FriendsScreen::NO_FRIENDS) << true;
        QTest::newRow("one") << 1 << 0 << int(FriendsScreen::LIST) << true;
        QTest::newRow("one and a blocked one") << 1 << 1 << int(FriendsScreen::LIST) << true;
        QTest::newRow("two") << 2 << 0 << int(FriendsScreen::LIST) << false;
    }
    void views_follow_the_friends_list()
    {
        QFETCH(int, friends);
        QFETCH(int, blocked);
        QFETCH(int, view);
        QFETCH(bool, ways);
        const QString me = accounts->add(fresh("me"));
        // The first `friends` passes make plain links and the rest carry the "Blocked" tag: with 1
        // and 1, pass 0 is a friend and pass 1 is blocked. Links are stored before the sign-in, so
        // whatever is fetched from then on already has them.
        for (int i = 0; i < friends + blocked; ++i) {
            const QString other = accounts->add(fresh("pal"));
            QVERIFY(fx->store().add_friend(me, other, i < friends ? QStringList() : QStringList{"Blocked"}));
        }
        QVERIFY(accounts->sign_in(fx->store().account(me)->username));
        open_friends();
        QCOMPARE(screen()->mode(), int(FriendsScreen::FRIENDS));
        QCOMPARE(screen()->friends_view(), view);
        QCOMPARE(screen()->rows_model()->count(), friends);
        QCOMPARE(fx->item(QStringLiteral("Ways"))->isVisible(), ways);
        // The link button and the ways are alternatives: exactly one of them shows in each data
        // row.
        QCOMPARE(fx->item(QStringLiteral("InviteLinkButton"))->isVisible(), !ways);
        QCOMPARE(fx->item(QStringLiteral("NoFriends"))->isVisible(), view == FriendsScreen::NO_FRIENDS);
        QCOMPARE(fx->item(QStringLiteral("ScrollContainer"))->isVisible(), view == FriendsScreen::LIST);
        // The card shows the user name (the label says so), not the display name.
        QCOMPARE(screen()->my_name(), fx->gm->MyUsername);
        // Only the "none" row gets here; "all blocked" shows the same view but has blocked = 2, so
        // the picture is taken once.
        if (friends == 0 && blocked == 0) {
            fx->shot(QStringLiteral("friends_none.png"));
            // The name card's texts inside it, the card clear of the lines below it.
            const QImage shot = fx->window->grabWindow();
            QQuickItem *card = fx->item(QStringLiteral("NameCard"));
            QVERIFY2(SocialLook::texts_outside(card).isEmpty(), qPrintable(SocialLook::texts_outside(card)));
            // contrast() reads the picture at the label's scene coordinates, so the grab must
            // match the window's scale and the layout must not move in between. 4.5 is the WCAG AA
            // ratio for normal text.
            QVERIFY(SocialLook::contrast(shot, fx->item(QStringLiteral("MyNameLabel"))) >= 4.5);
            QVERIFY2(SocialLook::texts_outside(fx->item(QStringLiteral("Ways"))).isEmpty(),
                     qPrintable(SocialLook::texts_outside(fx->item(QStringLiteral("Ways")))));
            // A text passes if it is the card's own or if its box stays clear of the card. Without
            // the ancestor test the card's own labels would fail.
            for (QQuickItem *t : SocialLook::texts_in(fx->item(QStringLiteral("Ways"))))
                QVERIFY(card->isAncestorOf(t) || !SocialLook::box(card).intersects(SocialLook::box(t)));
            QVERIFY(SocialLook::box(fx->item(QStringLiteral("NoFriends"))).bottom() < SocialLook::box(fx->item(QStringLiteral("Ways"))).top());
        }
    }

    void the_status_line_counts_friends_online_and_hidden()
    {
        const QString me = accounts->add(fresh("me"));
        const QString on = accounts->add(fresh("on"));
        const QString off = accounts->add(fresh("off"));
        const QString one_way = accounts->add(fresh("oneway"));
        for (const QString &f : {on, off, one_way})
            QVERIFY(fx->store().add_friend(me, f));
        // Only two of the three add the player back. That makes `on` and `off` mutual friends,
        // while `one_way` stays hidden whatever its real state.
        QVERIFY(fx->store().add_friend(on, me));
        QVERIFY(fx->store().add_friend(off, me));
        // Connected before the player signs in, so the first presence snapshot can already find
        // this friend online.
        QVERIFY(accounts->go_online(on));
        QVERIFY(accounts->sign_in(fx->store().account(me)->username));
        // The presence service may not exist yet right after the sign-in, and the next wait
        // dereferences it.
        QVERIFY(fx->until([&] { return fx->gm->Presence != nullptr; }));
        open_friends();
        // A snapshot alone is not enough: a request still pending could change the states while
        // they are being compared.
        QVERIFY(fx->until([&] { return fx->gm->Presence->has_snapshot && !fx->gm->Presence->pending; }));
        fx->frames(2);
        // Three links give 3 friends, and only `on` is both mutual and connected, so 1 is online.
        QCOMPARE(screen()->list_header(), QStringLiteral("3 دوست · 1 آنلاین · وضعیت فقط برای دوستان دوطرفه"));
        PooledRecordModel *m = screen()->rows_model();
        // Rows are looked up by id each time, so the case does not depend on the order in which
        // the list sorts them.
        QCOMPARE(m->record(row_of(on)).value("presence").toString(), QStringLiteral("online"));
        QCOMPARE(m->record(row_of(off)).value("presence").toString(), QStringLiteral("offline"));
        QCOMPARE(m->record(row_of(one_way)).value("presence").toString(), QStringLiteral("hidden"));
        FriendItem *online_row = row_item(row_of(on));
        QVERIFY(online_row);
        QVERIFY(online_row->presence_visible());
        QCOMPARE(online_row->presence_text(), QStringLiteral("آنلاین"));
        // A hidden state shows no presence label at all, rather than one that reads offline.
        QVERIFY(!row_item(row_of(one_way))->presence_visible());
        fx->shot(QStringLiteral("friends_presence.png"));
        const QImage shot = fx->window->grabWindow();
        for (const QString &id : {on, off, one_way})
            QVERIFY2(SocialLook::row_faults(shot, row_item(row_of(id)), fx->item(QStringLiteral("ScrollContainer"))).isEmpty(),
                     qPrintable(SocialLook::row_faults(shot, row_item(row_of(id)), fx->item(QStringLiteral("ScrollContainer")))));
        QVERIFY(SocialLook::contrast(shot, fx->item(QStringLiteral("ListHeader"))) >= 4.5);
        // The presence label is held to a lower ratio than the header and the names.
        QVERIFY(SocialLook::contrast(shot, fx->item_in(online_row, QStringLiteral("PresenceLabel"))) >= 3.0);
        QVERIFY(SocialLook::texts_outside(fx->item(QStringLiteral("TitleBar"))).isEmpty());

        // The snapshot goes after its lifetime: the line says so without the screen acting.
        fx->step(61);
        // The friend count stays, since it comes from the list and not from the snapshot; only the
        // online part becomes unknown. The step of 61 has to stay longer than the snapshot's
        // lifetime.
        QCOMPARE(screen()->list_header(), QStringLiteral("3 دوست · وضعیت نامشخص، تازه‌سازی کن"));
    }

    void a_one_character_search_sends_nothing_and_spaces_go_back()
    {
        QVERIFY(accounts->sign_in(fx->store().account(accounts->add(fresh("me")))->username));
        open_friends();
        ToastWatch toasts;
        // Drops the requests made while signing in and opening, so the counts below start from
        // zero.
        fx->http().clear_requests();
        // Three characters typed, but only one is left without the spaces, so the two-letter
        // minimum applies.
        search(QStringLiteral(" a "));
        fx->frames(3);
        QCOMPARE(toasts.count(QStringLiteral("حداقل ۲ حرف وارد کنید")), 1);
        QCOMPARE(fx->requests_to("GET", "/players/search"), 0);
        QCOMPARE(screen()->mode(), int(FriendsScreen::FRIENDS));
        // Nothing is left without the spaces, which means going back to the friends and not an
        // empty search. The request count still covers both attempts.
        search(QStringLiteral("   "));
        fx->frames(3);
        QCOMPARE(fx->requests_to("GET", "/players/search"), 0);
        QCOMPARE(screen()->mode(), int(FriendsScreen::FRIENDS));
    }

    void an_older_search_answer_never_replaces_a_newer_one()
    {
        // Both names share a stem but differ at the end, so each full name finds one player only.
        const QString stem = fresh("zed");
        accounts->add(stem + QStringLiteral("older"));
        const QString newer = accounts->add(stem + QStringLiteral("newer"));
        QVERIFY(accounts->sign_in(fx->store().account(accounts->add(fresh("me")))->username));
        open_friends();
        // Only one answer is scripted: the first search is held and the second gets the service's
        // real reply.
        fx->http().script("GET", "/players/search", {HttpServer::Answer::hold()});
        search(stem + QStringLiteral("older"));
        // The held request must have arrived before the second search starts, or the newer one
        // could take the hold.
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        const int held = fx->http().held_indices().first();
        // The button waits for the first search; submitting the field starts another.
        fx->type(fx->item(QStringLiteral("SearchField")), stem + QStringLiteral("newer"));
        fx->key(Qt::Key_Return);
        QVERIFY(fx->until([&] { return screen()->mode() == FriendsScreen::SEARCH; }));
        QCOMPARE(screen()->rows_model()->count(), 1);
        QCOMPARE(row_of(newer), 0);
        // The first answer comes last, with another player in it.
        const QJsonObject stale_row{{"accountId", "acc-999999"}, {"displayName", "late"}, {"username", "late"}, {"isFriend", false}};
        QVERIFY(fx->http().release(held, HttpServer::Answer::json(200, QJsonArray{stale_row})));
        // Gives the late answer time to be applied, should the screen accept it.
        fx->frames(10);
        QCOMPARE(screen()->rows_model()->count(), 1);
        // This is the telling check: the stale answer also has one row, so the count alone would
        // not show a replacement.
        QCOMPARE(row_of(newer), 0);
        // Dropping the old answer must not leave the search button locked.
        QVERIFY(screen()->search_enabled());
        fx->shot(QStringLiteral("friends_search.png"));
        const QImage shot = fx->window->grabWindow();
        const QString faults = SocialLook::row_faults(shot, row_item(0), fx->item(QStringLiteral("ScrollContainer")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        QVERIFY(fx->item_in(row_item(0), QStringLiteral("AddButton"))->isVisible());
        QVERIFY(SocialLook::contrast(shot, fx->item(QStringLiteral("ResultsCountLabel"))) >= 4.5);
    }

    void adding_turns_the_row_into_a_friend_without_a_reload()
    {
        const QString name = fresh("target");
        const QString target = accounts->add(name);
        const QString me = accounts->add(fresh("me"));
        QVERIFY(accounts->sign_in(fx->store().account(me)->username));
        open_friends();
        search(name);
        // The mode alone does not prove that the player was found, so the row is awaited too.
        QVERIFY(fx->until([&] { return screen()->mode() == FriendsScreen::SEARCH && row_of(target) >= 0; }));
        FriendItem *row = row_item(row_of(target));
        QVERIFY(row && row->add_visible() && !row->invite_visible());
        ToastWatch toasts;
        fx->click(fx->item_in(row, QStringLiteral("AddButton")));
        QVERIFY(fx->until([&] { return toasts.count(QStringLiteral("دوست با موفقیت اضافه شد")) == 1; }));
        fx->frames(3);
        // Asks the store itself, so the toast is not the only proof that the link was made.
        QVERIFY(fx->store().friend_link(me, target).has_value());
        // Still the search results, the same row now a friend's.
        QCOMPARE(screen()->mode(), int(FriendsScreen::SEARCH));
        const int at = row_of(target);
        QVERIFY(at >= 0);
        QVERIFY(screen()->rows_model()->record(at).value("data").toMap().value("IsFriend").toBool());
        // The delegate is fetched again, because the model change may have given the row another
        // one.
        row = row_item(at);
        QVERIFY(row->invite_visible() && row->badge_visible() && !row->presence_visible());

        // Adding again fails with the service's "already_friends": the generic text, the button back.
        toasts.clear();
        // Puts the row back to a non-friend by hand while the store keeps the link, so the second
        // add reaches the service and is refused. This replaces the whole "data" map, hence the id
        // is given again.
        screen()->rows_model()->set_field(at, "data", QVariantMap{{"MasterPlayerId", target}, {"IsFriend", false}});
        screen()->press_add(at);
        QVERIFY(fx->until([&] { return toasts.count(QStringLiteral("خطا در افزودن دوست")) == 1; }));
        // The "adding" flag must drop after a failure too, or the row would stay busy.
        QVERIFY(!screen()->rows_model()->record(row_of(target)).value("adding").toBool());
    }

    void invite_hands_the_friend_to_the_invite_screen()
    {
        // The display name differs from the user name, so the last check shows which of the two is
        // handed over.
        const QString pal = accounts->add(fresh("pal"), QStringLiteral("دوست من"));
        const QString me = accounts->add(fresh("me"));
        QVERIFY(fx->store().add_friend(me, pal));
        QVERIFY(accounts->sign_in(fx->store().account(me)->username));
        open_friends();
        FriendItem *row = row_item(row_of(pal));
        QVERIFY(row && row->invite_visible());
        fx->click(fx->item_in(row, QStringLiteral("InviteButton")));
        QVERIFY(fx->until([&] { return fx->screen_is("InviteFriendsScreen"); }));
        QCOMPARE(fx->gm->SelectedFriend.value("MasterPlayerId").toString(), pal);
        QCOMPARE(fx->gm->SelectedFriend.value("DisplayName").toString(), QStringLiteral("دوست من"));
    }

    // A refused setting gives an empty link and does not fall back to the built-in one. The last
    // two rows separate the reasons: a host that is not accepted, and an accepted host without
    // https.
    void the_invite_link_is_checked_and_filled_from_the_player_data()
    {
        QTest::addColumn<QJsonValue>("setting");
        QTest::addColumn<QString>("link"); // %1: the account id; "" when refused
        QTest::newRow("built in") << QJsonValue() << QStringLiteral("https://torva.app/register/%1/%1");
        QTest::newRow("no placeholder") << QJsonValue("https://t.me/torva_bot") << QStringLiteral("https://t.me/torva_bot");
        QTest::newRow("javascript") << QJsonValue("javascript:alert({playfabId})") << QString();
        QTest::newRow("other host") << QJsonValue("https://evil.example/r/{playfabId}") << QString();
        QTest::newRow("plain http") << QJsonValue("http://t.me/{playfabId}") << QString();
    }
    void the_invite_link_is_checked_and_filled_from_the_player()
    {
        QFETCH(QJsonValue, setting);
        QFETCH(QString, link);
        // Slashes, dots and a question mark would change the path or start a query if they went in
        // raw.
        const QString id = QStringLiteral("acc-7/../x?y");
        QJsonObject settings;
        // A null setting leaves the object empty, which is how the built-in link is reached.
        if (!setting.isUndefined() && !setting.isNull())
            settings.insert(FriendsScreen::LINK_SETTING, setting);
        // The id becomes acc-7%2F..%2Fx%3Fy, and arg() puts it in both places of the built-in
        // link. A link without a place for it stays as it is.
        const QString expected = link.arg(QString::fromLatin1(QUrl::toPercentEncoding(id)));
        QCOMPARE(FriendsScreen::invite_link(settings, id), expected);
    }

    void the_invite_dialog_copies_the_link_and_the_email()
    {
        const QString me = accounts->add(fresh("me"));
        QVERIFY(accounts->sign_in(fx->store().account(me)->username));
        open_friends();
        // Set by hand before the dialog opens, since the message and the e-mail button depend on
        // it.
        fx->gm->MyEmail = QStringLiteral("me@example.com");
        fx->click(fx->item(QStringLiteral("NoFriendsInviteButton")));
        fx->frames(5);
        QQuickItem *dialog = fx->top_dialog();
        QVERIFY(dialog);
        // The id goes in unescaped here, which holds as long as account ids have no characters
        // that need percent-encoding.
        const QString link = QStringLiteral("https://torva.app/register/%1/%1").arg(me);
        // The two-argument arg() fills both places in one pass, so a percent sign inside the link
        // is not taken for a place.
        QCOMPARE(FriendsScreen::invite_message(link, fx->gm->MyUsername, fx->gm->MyEmail),
                 QStringLiteral("لینک دعوت:\n\n%1\n\nیا شما را با این مشخصات اضافه کنند:\nنام کاربری: %2\nایمیل: me@example.com")
                     .arg(link, fx->gm->MyUsername));
        fx->shot(QStringLiteral("friends_invite_link.png"));
        {
            const QImage shot = fx->window->grabWindow();
            QQuickItem *card = fx->item_in(dialog, QStringLiteral("Panel"));
            QVERIFY(card);
            QVERIFY2(SocialLook::texts_outside(card).isEmpty(), qPrintable(SocialLook::texts_outside(card)));
            QQuickItem *body = fx->item_in(dialog, QStringLiteral("MessageLabel"));
            QVERIFY(body && body->property("text").toString().contains(link));
            QVERIFY(SocialLook::contrast(shot, body) >= 4.5);
        }
        QStringList buttons;
        QQuickItem *copy_link = nullptr;
        for (QQuickItem *i : dialog->findChildren<QQuickItem *>()) {
            const QString t = i->property("text").toString();
            // A button and the label inside it can carry the same text, so each caption counts
            // once, with the first visible item found.
            if (i->isVisible() && (t == u"کپی لینک" || t == u"کپی ایمیل" || t == u"بستن") && !buttons.contains(t)) {
                buttons << t;
                if (t == u"کپی لینک")
                    copy_link = i;
            }
        }
        // Three distinct captions mean that all were found, so copy_link is not null when it is
        // clicked.
        QCOMPARE(buttons.size(), 3);
        ToastWatch toasts;
        fx->click(copy_link);
        fx->frames(3);
        QCOMPARE(copied, QStringList{link});
        QCOMPARE(toasts.count(QStringLiteral("لینک کپی شد")), 1);
        // The guest of no e-mail and no user name: the three link lines alone.
        QCOMPARE(FriendsScreen::invite_message(link, {}, {}), QStringLiteral("لینک دعوت:\n\n") + link);
    }

    void bad_records_and_names_are_plain_rows_or_none()
    {
        // A name of 500 characters with markup stays plain text; a record without an id is no row.
        QVERIFY(FriendItem::name_of(QVariant()).isEmpty());
        // A value that is not a map gives an empty name instead of an error.
        QVERIFY(FriendItem::name_of(QVariant(42)).isEmpty());
        // An empty user name counts as missing, and the display name takes its place.
        QCOMPARE(FriendItem::name_of(QVariantMap{{"Username", ""}, {"DisplayName", "Sara"}}), QStringLiteral("Sara"));
        const QString me = accounts->add(fresh("me"));
        // 8 characters of markup and 492 letters make 500.
        const QString long_name = QStringLiteral("<b>x</b>") + QString(492, u'ب');
        const QString pal = accounts->add(fresh("pal"), long_name);
        QVERIFY(fx->store().add_friend(me, pal));
        QVERIFY(accounts->sign_in(fx->store().account(me)->username));
        // Without this the list already held from the sign-in could be shown, and the scripted
        // answer would not be asked for.
        fx->gm->Friends->clear_cache();
        fx->http().script("GET", "/me/friends",
                          {HttpServer::Answer::json(200, QJsonArray{QJsonObject{{"displayName", "no id"}},
                                                                   QJsonObject{{"accountId", pal}, {"displayName", long_name}, {"username", ""}}})});
        open_friends();
        // Two records came, and the one without an account id made no row.
        QCOMPARE(screen()->rows_model()->count(), 1);
        FriendItem *row = row_item(0);
        QVERIFY(row);
        QQuickItem *label = fx->item_in(row, QStringLiteral("UsernameLabel"));
        QCOMPARE(label->property("text").toString(), long_name);
        // With any other format the label could read the tags as markup. The text itself is kept
        // whole, so it is the width that has to be bounded.
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(label->width() <= row->width());
    }

    void a_failed_load_offers_a_retry_and_back_goes_home()
    {
        QVERIFY(accounts->sign_in(fx->store().account(accounts->add(fresh("me")))->username));
        fx->gm->Friends->clear_cache();
        // Three failures are queued so that repeated attempts within one load fail as well; a
        // single one could be made good by the next try.
        fx->http().script("GET", "/me/friends", {HttpServer::Answer::no_body(503), HttpServer::Answer::no_body(503),
                                                 HttpServer::Answer::no_body(503)});
        open_friends();
        QCOMPARE(screen()->friends_view(), int(FriendsScreen::MESSAGE));
        QCOMPARE(screen()->message_title(), QStringLiteral("لیست دوستان بارگذاری نشد"));
        QVERIFY(fx->item(QStringLiteral("RetryButton"))->isVisible());
        fx->shot(QStringLiteral("friends_failed.png"));
        // The service must answer for itself again before the retry is clicked. This player has no
        // friends, so a good load ends in the empty view and not in the list.
        fx->http().clear_scripts();
        fx->click(fx->item(QStringLiteral("RetryButton")));
        QVERIFY(fx->until([&] { return screen()->friends_view() == FriendsScreen::NO_FRIENDS; }));
        fx->back();
        QVERIFY(fx->until([&] { return fx->screen_is("HomeScreen"); }));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestFriendsScreen)
#include "test_friends_screen.moc"
