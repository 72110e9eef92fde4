/*
 * Runs the local service over an in-memory store seeded with fixed starting records, and lets a
 * test ask about accounts and tokens directly. Lookups go to the store each time; _accounts holds
 * the copies handed out, which cached() refreshes. Outgoing mail is caught by the config's outbox
 * callback and kept by address, so a test can read it back.
 */
#include "support/backend_peer.h"

namespace {

using local_service::BackendConfig;

// The records the tests were written against: a player with some of everything.
BackendConfig test_config()
{
    BackendConfig c = BackendConfig::defaults();
    // Lifetimes are in seconds: one hour here, and 30 × 86400 = 2,592,000 for refresh tokens.
    c.token_lifetime_sec = 3600.0;
    c.refresh_lifetime_sec = 30.0 * 86400.0;
    c.password_rounds = 1000; // fast accounts; the service's own count is far higher
    c.daily_rewards = false;
    c.code_lifetime_sec = 600.0;
    c.code_resend_sec = 45.0;
    c.code_attempts = 3;
    c.achievements = {};
    c.daily_reward = {{"day", 2}, {"coins", 150}};
    c.starting.wallet = {1200, 35, 0, 250};
    c.starting.progression = {7, 340, 5340};
    const QJsonObject props{{"kind", "dice"}, {"rarity", "rare"}};
    c.starting.inventory = {{QStringLiteral("dice_classic"), QStringLiteral("default"), 1, props},
                            {QStringLiteral("bead_ruby"), QStringLiteral("default"), 2, props}};
    c.starting.stats = {{QStringLiteral("backgammon_wins"), 12}, {QStringLiteral("backgammon_losses"), 9},
                        {QStringLiteral("ludo_wins"), 3}};
    return c;
}

} // namespace

// The two lifetime references bind into service.config, so a test that writes token_lifetime_sec
// changes the service's own setting. They are declared after service, which therefore exists when
// they bind.
BackendPeer::BackendPeer(QObject *parent)
    : LoopbackHttpServer(parent), service(store, test_config()), token_lifetime_sec(service.config.token_lifetime_sec),
      refresh_lifetime_sec(service.config.refresh_lifetime_sec)
{
    store.open();
    // A newer mail replaces the earlier one to the same address; last_mail_to() lower-cases its
    // argument to match this key.
    service.config.outbox = [this](const local_service::Mail &m) { _mail.insert(m.to.toLower(), m); };
    install_auth_routes();
}

BackendPeer::~BackendPeer()
{
    // Members are destroyed before the base class, so the server is closed here, while the service
    // and store behind its routes still exist.
    close();
}

// Keeps one slot per account id and overwrites its fields, so a pointer from an earlier call shows
// the new values too.
BackendPeer::Account &BackendPeer::cached(const local_service::AccountRecord &r)
{
    Account *slot = nullptr;
    for (auto &a : _accounts)
        if (a.account_id == r.account_id)
            slot = &a;
    if (!slot) {
        _accounts.emplace_back();
        slot = &_accounts.back();
    }
    slot->account_id = r.account_id;
    slot->email = r.email;
    slot->username = r.username;
    // Empty for an account that was not made through add_account().
    slot->password = _passwords.value(r.account_id);
    slot->display_name = r.display_name;
    slot->email_verified = r.email_verified;
    slot->is_guest = r.is_guest;
    slot->custom_id = r.custom_id;
    return *slot;
}

BackendPeer::Account &BackendPeer::add_account(const QString &email, const QString &password, const QString &display_name,
                                               const QString &username)
{
    local_service::NewAccount n;
    n.email = email;
    n.password = password;
    n.display_name = display_name;
    n.username = username;
    const auto made = store.create_account(n, service.config.starting, service.config.password_rounds);
    Q_ASSERT(made);
    _passwords.insert(made->account_id, password);
    return cached(*made);
}

const BackendPeer::Account *BackendPeer::account(const QString &account_id)
{
    const auto r = store.account(account_id);
    return r ? &cached(*r) : nullptr;
}

const BackendPeer::Account *BackendPeer::account_for_token(const QString &bearer)
{
    const auto id = store.token_account(bearer, QStringLiteral("bearer"));
    return id ? account(*id) : nullptr;
}

// A copy handed out earlier keeps the old flag and address until the account is looked up again.
void BackendPeer::make_guest(const QString &account_id)
{
    store.set_guest(account_id, true);
    store.set_email(account_id, QString(), false);
}

bool BackendPeer::token_valid(const QString &bearer)
{
    return store.token_account(bearer, QStringLiteral("bearer")).has_value();
}

bool BackendPeer::refresh_token_valid(const QString &refresh)
{
    return store.token_account(refresh, QStringLiteral("refresh")).has_value();
}

bool BackendPeer::refresh_token_revoked(const QString &refresh)
{
    // An unknown token also gives false, so false does not mean the token is valid.
    const local_service::TokenState t = store.token_state(refresh);
    return t.known && t.revoked;
}

QStringList BackendPeer::revoked_refresh_tokens()
{
    return store.revoked_token_digests(QStringLiteral("refresh"));
}

QJsonObject BackendPeer::login_response(const Account &acc, bool remember)
{
    // Reads the record again by id, so changes made since acc was filled count; an unknown account
    // gives an empty object.
    const auto r = store.account(acc.account_id);
    return r ? service.login_response(*r, remember) : QJsonObject();
}
