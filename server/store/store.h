#pragma once

#include "store/credentials.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QSqlQuery;

namespace local_service {

// Account ids on the wire are "acc-<row>".
struct AccountRecord
{
    qint64 row = 0;
    QString account_id;
    QString email;
    QString username;
    QString display_name;
    QString avatar_url;
    QString custom_id;
    QString provider_key;
    bool is_guest = false;
    bool email_verified = false;
    QJsonObject cosmetics;
    int failed_logins = 0;
    double locked_until = 0.0;
    QString last_daily; // "yyyy-MM-dd" (UTC) of the last daily reward handed out
};

struct NewAccount
{
    QString email;
    QString username;
    QString display_name;
    QString password; // empty: no password (guests, browser sign-in)
    bool is_guest = false;
    QString custom_id;
    QString provider_key;
};

struct Wallet
{
    qint64 coin = 0;
    qint64 gem = 0;
    qint64 toman = 0;
    qint64 usd = 0;
};

struct Progression
{
    int level = 1;
    qint64 current_xp = 0;
    qint64 total_xp = 0;
};

struct InventoryRow
{
    QString item_id;
    QString stack_id;
    int quantity = 1;
    QJsonObject properties;
};

// What a new account starts with.
struct StartingState
{
    Wallet wallet{5000, 50, 0, 0};
    Progression progression;
    QList<InventoryRow> inventory;
    QList<QPair<QString, qint64>> stats;
};

struct TokenState
{
    bool known = false;
    QString account_id;
    QString kind; // "bearer" or "refresh"
    double expires_at = 0.0;
    bool revoked = false;
};

struct FriendLink
{
    QString friend_id;
    QStringList tags;
};

struct AchievementClaim
{
    QString achievement_id;
    int level = 0;
    qint64 earned_at = 0;
};

struct EmailCode
{
    QString email;
    QString code_digest;
    double expires_at = 0.0;
    int attempts_left = 0;
    double sent_at = 0.0;
};

struct LevelChange
{
    int old_level = 1;
    int new_level = 1;
};

// The local service's one store: SQLite through Qt SQL, in one file of the data folder
// (or ":memory:"). Every statement is prepared with bound parameters; every write that
// moves money or items runs inside transaction(). The schema carries a version
// (PRAGMA user_version) and is migrated step by step when an older file is opened; a
// file from a newer service is refused untouched.
class Store
{
public:
    static constexpr int SCHEMA_VERSION = 2;
    static constexpr qint64 XP_PER_LEVEL = 1000;

    explicit Store(const QString &path);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // Opens, creates or migrates; false with a reason when the file cannot be used.
    bool open(QString *error = nullptr);
    bool is_open() const { return _open; }
    int schema_version();

    // Runs body in one transaction: committed when body returns true and no statement
    // failed, rolled back otherwise. Nested calls join the outer transaction.
    bool transaction(const std::function<bool()> &body);

    static qint64 row_of(const QString &account_id); // 0 when not "acc-<n>"
    static QString id_of(qint64 row);

    // Accounts.
    std::optional<AccountRecord> create_account(const NewAccount &account, const StartingState &start, int password_rounds);
    std::optional<AccountRecord> account(const QString &account_id);
    std::optional<AccountRecord> account_by_login(const QString &email_or_username);
    std::optional<AccountRecord> account_by_email(const QString &email);
    std::optional<AccountRecord> account_by_username(const QString &username);
    std::optional<AccountRecord> account_by_custom_id(const QString &custom_id);
    std::optional<AccountRecord> account_by_provider(const QString &provider_key);
    std::optional<AccountRecord> account_by_display_name(const QString &display_name);
    QList<AccountRecord> search_accounts(const QString &text, int limit, const QString &excluding);
    bool check_password(const QString &account_id, const QString &password);
    bool set_password(const QString &account_id, const QString &password, int rounds);
    bool set_display_name(const QString &account_id, const QString &name);
    bool set_avatar_url(const QString &account_id, const QString &url);
    bool set_email(const QString &account_id, const QString &email, bool verified);
    bool set_guest(const QString &account_id, bool guest);
    bool set_custom_id(const QString &account_id, const QString &custom_id);
    bool set_username(const QString &account_id, const QString &username);
    bool set_cosmetics(const QString &account_id, const QJsonObject &cosmetics);
    bool set_login_failures(const QString &account_id, int failures, double locked_until);
    bool set_last_daily(const QString &account_id, const QString &day);

    // Tokens: only their digests are kept.
    QString issue_token(const QString &account_id, const QString &kind, double lifetime_sec);
    // The account of a token of that kind that is neither revoked nor expired.
    std::optional<QString> token_account(const QString &raw, const QString &kind);
    TokenState token_state(const QString &raw);
    bool revoke_token(const QString &raw);
    QStringList revoked_token_digests(const QString &kind);

    // Wallet, progression, inventory, statistics, stored data.
    Wallet wallet(const QString &account_id);
    bool set_wallet(const QString &account_id, const Wallet &wallet);
    // Adds (or with a negative amount takes) coins and gems; false, and nothing changed,
    // when a balance would fall below zero.
    bool change_balance(const QString &account_id, qint64 coins, qint64 gems);
    Progression progression(const QString &account_id);
    bool set_progression(const QString &account_id, const Progression &p);
    // Adds XP, a level for every XP_PER_LEVEL.
    std::optional<LevelChange> add_xp(const QString &account_id, qint64 xp);
    QList<InventoryRow> inventory(const QString &account_id);
    bool add_inventory(const QString &account_id, const InventoryRow &row); // adds to the stack's quantity
    bool remove_inventory(const QString &account_id, const QString &item_id, const QString &stack_id);
    bool clear_inventory(const QString &account_id);
    QList<QPair<QString, qint64>> stats(const QString &account_id);
    qint64 stat(const QString &account_id, const QString &name, qint64 fallback = 0);
    bool has_stat(const QString &account_id, const QString &name);
    bool set_stat(const QString &account_id, const QString &name, qint64 value);
    bool clear_stats(const QString &account_id);
    // Accounts with that statistic, highest first (ties by account).
    QList<QPair<QString, qint64>> ranked(const QString &stat_name, int limit);
    QMap<QString, QString> data(const QString &account_id);
    bool set_data(const QString &account_id, const QString &name, const QString &text);

    // Friends, one way: account's list holds friend.
    QList<FriendLink> friends(const QString &account_id);
    bool add_friend(const QString &account_id, const QString &friend_id, const QStringList &tags = {});
    bool remove_friend(const QString &account_id, const QString &friend_id);
    bool set_friend_tags(const QString &account_id, const QString &friend_id, const QStringList &tags);
    std::optional<FriendLink> friend_link(const QString &account_id, const QString &friend_id);

    // Achievement levels reached; pending until claimed.
    bool add_claim(const QString &account_id, const QString &achievement_id, int level, qint64 earned_at); // false when known
    QList<AchievementClaim> pending_claims(const QString &account_id);
    bool has_claim(const QString &account_id, const QString &achievement_id, int level);
    // Marks a pending claim claimed; false when it is not pending.
    bool take_claim(const QString &account_id, const QString &achievement_id, int level);
    // The levels claimed so far, by achievement, each list ascending.
    QHash<QString, QList<int>> claimed_levels(const QString &account_id);

    // The first answer to a purchase nonce, replayed when the nonce comes again.
    std::optional<QPair<int, QByteArray>> purchase_answer(const QString &account_id, const QString &nonce);
    bool record_purchase(const QString &account_id, const QString &nonce, int status, const QByteArray &answer);

    // The stakes of friend games in progress, held out of the wallets until the match ends.
    // hold_stake takes the coins (false, nothing taken, when the wallet is short).
    bool hold_stake(const QString &game_id, const QString &account_id, qint64 coins);
    qint64 held_stake(const QString &game_id, const QString &account_id);
    bool release_stakes(const QString &game_id);
    // Gives every held stake back (the matches did not survive a restart); how many, -1
    // when the store failed.
    int return_held_stakes();

    // The e-mail verification code in flight.
    std::optional<EmailCode> email_code(const QString &account_id);
    bool set_email_code(const QString &account_id, const EmailCode &code);
    bool clear_email_code(const QString &account_id);

private:
    bool exec(QSqlQuery &q, const QString &sql, const QVariantList &binds = {});
    bool run(const QString &sql, const QVariantList &binds = {});
    std::optional<AccountRecord> account_where(const QString &condition, const QVariant &value);
    bool migrate(int from, QString *error);

    QString _connection;
    QString _path;
    QSqlDatabase _db;
    bool _open = false;
    int _depth = 0;
    bool _failed = false;
};

} // namespace local_service
