/*
 * Keeps the service's lasting state in one SQLite database, behind methods that each wrap a
 * statement or a small transaction. open() has to succeed first, because exec() refuses statements
 * until then. Account ids such as acc-7 become row numbers through row_of() on the way in and are
 * rebuilt by id_of() on the way out; an id of another shape becomes 0, a row no account has.
 * exec() notes a failure in _failed, so transaction() rolls back even when its body overlooked the
 * error. Reads that fail or find nothing give an empty or default result.
 */
#include "store/store.h"

#include "core/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace local_service {

namespace {

// Each step takes the schema from its index to the next version.
const QList<QStringList> MIGRATIONS = {
    {
        QStringLiteral("CREATE TABLE accounts ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " email TEXT UNIQUE COLLATE NOCASE,"
                       " username TEXT UNIQUE COLLATE NOCASE,"
                       " display_name TEXT NOT NULL,"
                       " password_hash BLOB, password_salt BLOB, password_rounds INTEGER NOT NULL DEFAULT 0,"
                       " is_guest INTEGER NOT NULL DEFAULT 0,"
                       " custom_id TEXT UNIQUE,"
                       " provider_key TEXT UNIQUE,"
                       " email_verified INTEGER NOT NULL DEFAULT 0,"
                       " avatar_url TEXT NOT NULL DEFAULT '',"
                       " cosmetics TEXT NOT NULL DEFAULT '{}',"
                       " failed_logins INTEGER NOT NULL DEFAULT 0,"
                       " locked_until REAL NOT NULL DEFAULT 0,"
                       " last_daily TEXT NOT NULL DEFAULT '',"
                       " created_at REAL NOT NULL)"),
        QStringLiteral("CREATE TABLE tokens ("
                       " digest TEXT PRIMARY KEY,"
                       " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " kind TEXT NOT NULL,"
                       " expires_at REAL NOT NULL,"
                       " revoked INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE wallets ("
                       " account INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,"
                       " coin INTEGER NOT NULL DEFAULT 0 CHECK (coin >= 0),"
                       " gem INTEGER NOT NULL DEFAULT 0 CHECK (gem >= 0),"
                       " toman INTEGER NOT NULL DEFAULT 0,"
                       " usd INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE progression ("
                       " account INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,"
                       " level INTEGER NOT NULL DEFAULT 1,"
                       " current_xp INTEGER NOT NULL DEFAULT 0,"
                       " total_xp INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE inventory ("
                       " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " item_id TEXT NOT NULL, stack_id TEXT NOT NULL,"
                       " quantity INTEGER NOT NULL CHECK (quantity > 0),"
                       " properties TEXT NOT NULL DEFAULT '{}',"
                       " UNIQUE (account, item_id, stack_id))"),
        QStringLiteral("CREATE TABLE data ("
                       " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " name TEXT NOT NULL, value TEXT NOT NULL,"
                       " PRIMARY KEY (account, name))"),
        QStringLiteral("CREATE TABLE stats ("
                       " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " name TEXT NOT NULL, value INTEGER NOT NULL,"
                       " PRIMARY KEY (account, name))"),
        QStringLiteral("CREATE INDEX stats_by_name ON stats (name, value)"),
        QStringLiteral("CREATE TABLE friends ("
                       " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " friend INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " tags TEXT NOT NULL DEFAULT '[]',"
                       " PRIMARY KEY (account, friend))"),
        QStringLiteral("CREATE TABLE achievement_claims ("
                       " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " achievement TEXT NOT NULL, level INTEGER NOT NULL,"
                       " earned_at INTEGER NOT NULL, claimed INTEGER NOT NULL DEFAULT 0,"
                       " PRIMARY KEY (account, achievement, level))"),
        QStringLiteral("CREATE TABLE purchases ("
                       " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " nonce TEXT NOT NULL, status INTEGER NOT NULL, answer BLOB NOT NULL,"
                       " PRIMARY KEY (account, nonce))"),
        QStringLiteral("CREATE TABLE email_codes ("
                       " account INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,"
                       " email TEXT NOT NULL, code_digest TEXT NOT NULL, expires_at REAL NOT NULL,"
                       " attempts_left INTEGER NOT NULL, sent_at REAL NOT NULL)"),
    },
    {
        QStringLiteral("CREATE TABLE held_stakes ("
                       " game TEXT NOT NULL,"
                       " account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
                       " coin INTEGER NOT NULL CHECK (coin >= 0),"
                       " PRIMARY KEY (game, account))"),
    },
};

// account_from() reads these columns by position, so the order here and the indexes there must
// change together. The password columns are left out: an AccountRecord carries no hash, and
// check_password() fetches them itself.
const QString ACCOUNT_COLUMNS = QStringLiteral(
    "id, email, username, display_name, avatar_url, custom_id, provider_key, is_guest, email_verified,"
    " cosmetics, failed_logins, locked_until, last_daily");

// Reads the row that q stands on, so next() must have returned true before. NULL text comes back
// as an empty string, the reverse of text_or_null(), and cosmetics that do not parse give an empty
// object.
AccountRecord account_from(const QSqlQuery &q)
{
    AccountRecord a;
    a.row = q.value(0).toLongLong();
    a.account_id = Store::id_of(a.row);
    a.email = q.value(1).toString();
    a.username = q.value(2).toString();
    a.display_name = q.value(3).toString();
    a.avatar_url = q.value(4).toString();
    a.custom_id = q.value(5).toString();
    a.provider_key = q.value(6).toString();
    a.is_guest = q.value(7).toBool();
    a.email_verified = q.value(8).toBool();
    a.cosmetics = QJsonDocument::fromJson(q.value(9).toByteArray()).object();
    a.failed_logins = q.value(10).toInt();
    a.locked_until = q.value(11).toDouble();
    a.last_daily = q.value(12).toString();
    return a;
}

// A UNIQUE column may hold many NULLs but only one empty string. Storing a blank as NULL is what
// lets several accounts exist without an e-mail, username or custom id.
QVariant text_or_null(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Text that is not a JSON array gives an empty list; an element that is not a string gives an
// empty string.
QStringList tags_from(const QString &text)
{
    QStringList out;
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array())
        out.append(v.toString());
    return out;
}

// The inverse of tags_from(): the tags a and b are stored as ["a","b"], and an empty list as [],
// the column's default.
QString tags_text(const QStringList &tags)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(tags)).toJson(QJsonDocument::Compact));
}

} // namespace

// Qt registers connections by name for the whole process, and adding a name again replaces the
// earlier connection. The counter gives each Store its own name, and being atomic it does not hand
// the same number to two threads.
Store::Store(const QString &path) : _path(path)
{
    static std::atomic<int> serial{0};
    _connection = QStringLiteral("torva_local_store_%1").arg(++serial);
}

Store::~Store()
{
    if (_db.isValid())
        _db.close();
    // Qt wants no QSqlDatabase object left on a connection when it is removed, so the member is
    // replaced by an empty one first.
    _db = QSqlDatabase();
    QSqlDatabase::removeDatabase(_connection);
}

// Takes acc- and a positive number without leading zeros: acc-12 gives 12, while acc-012, acc-0
// and 12 give 0. The limit of 18 digits keeps the number within qint64. Since AUTOINCREMENT starts
// at 1, a result of 0 matches no account when it is bound into a query.
qint64 Store::row_of(const QString &account_id)
{
    static const QRegularExpression shape(QStringLiteral("^acc-([1-9][0-9]{0,17})$"));
    const auto m = shape.match(account_id);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

QString Store::id_of(qint64 row)
{
    return QStringLiteral("acc-%1").arg(row);
}

// Returns true only with the schema at SCHEMA_VERSION. After a failure _open is false, so later
// calls are refused by exec() and transaction().
bool Store::open(QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        _open = false;
        return false;
    };
    // An in-memory database has no file, so the folder, permission and journal steps are skipped
    // for it.
    const bool memory = _path == u":memory:";
    if (!memory) {
        const QFileInfo info(_path);
        if (!QDir().mkpath(info.absolutePath()))
            return fail(QStringLiteral("cannot make the folder %1").arg(info.absolutePath()));
        // Owner-only before the first byte is written.
        if (!info.exists()) {
            // NewOnly makes this fail if a file has appeared since the exists() check, instead of
            // taking that file over. The empty file it leaves is a valid new database to SQLite.
            QFile f(_path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return fail(QStringLiteral("cannot create %1: %2").arg(_path, f.errorString()));
        }
    }
    _db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    if (!_db.isValid())
        return fail(QStringLiteral("the SQLite driver of Qt SQL is missing (libqt6sql6-sqlite)"));
    _db.setDatabaseName(_path);
    if (!_db.open())
        return fail(QStringLiteral("cannot open %1: %2").arg(_path, _db.lastError().text()));
    _open = true;
    // SQLite sets this per connection and ignores it inside a transaction, so it runs at each open
    // and ahead of migrate(). Without it the REFERENCES and ON DELETE CASCADE clauses of the
    // schema may have no effect.
    run(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!memory) {
        // With a write-ahead log readers are not blocked by a writer. Combined with NORMAL, a
        // power cut may lose the latest commits but does not corrupt the database.
        run(QStringLiteral("PRAGMA journal_mode = WAL"));
        run(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    const int version = schema_version();
    // SQLite reads a file lazily, so opening one that is not a database can succeed; this query is
    // where it shows, as -1.
    if (version < 0)
        return fail(QStringLiteral("%1 is not a store (%2)").arg(_path, _db.lastError().text()));
    // Migrations only go upwards, so a store with a higher version is refused and left at its
    // schema.
    if (version > SCHEMA_VERSION)
        return fail(QStringLiteral("%1 was written by a newer service (schema %2, this one knows %3)")
                        .arg(_path)
                        .arg(version)
                        .arg(SCHEMA_VERSION));
    if (version < SCHEMA_VERSION && !migrate(version, error)) {
        _open = false;
        return false;
    }
    return true;
}

// A new database has user_version 0, which makes migrate() begin with the first step. A failed
// query gives -1, a value no step writes.
int Store::schema_version()
{
    QSqlQuery q(_db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Runs the steps from the stored version upwards, each in a transaction of its own. At version 0,
// step 0 makes the first tables and writes version 1, then step 1 adds held_stakes and writes 2.
// The number is rolled back together with the tables, so after a failure in step 1 the store is
// still whole at version 1 and the next open() resumes there. MIGRATIONS must have an entry for
// each version below SCHEMA_VERSION.
bool Store::migrate(int from, QString *error)
{
    for (int v = from; v < SCHEMA_VERSION; ++v) {
        const QStringList &step = MIGRATIONS.at(v);
        const bool ok = transaction([&] {
            for (const QString &sql : step)
                if (!run(sql))
                    return false;
            // PRAGMA takes no bound parameter; the number is ours, not input.
            return run(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
        });
        if (!ok) {
            if (error)
                *error = QStringLiteral("migration to schema %1 failed: %2").arg(v + 1).arg(_db.lastError().text());
            return false;
        }
    }
    return true;
}

// Prepares, binds and runs a statement on the caller's q, which afterwards holds the rows or the
// count of changed rows. The binds must match the question marks in number and order. A failure
// sets _failed, which dooms the transaction in progress; a statement that merely changes no row is
// not a failure.
bool Store::exec(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (!_open) {
        _failed = true;
        return false;
    }
    if (!q.prepare(sql)) {
        qWarning().noquote() << "Store: cannot prepare:" << q.lastError().text();
        _failed = true;
        return false;
    }
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        qWarning().noquote() << "Store: statement failed:" << q.lastError().text();
        _failed = true;
        return false;
    }
    return true;
}

// For statements whose rows and count do not matter. True means that the statement ran, so an
// UPDATE for an unknown account also returns true; methods that must know whether a row changed
// use exec() and numRowsAffected().
bool Store::run(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(_db);
    return exec(q, sql, binds);
}

// Makes the writes of body last together or not at all. The result is true only if body returned
// true, no statement in it failed and the commit went through.
bool Store::transaction(const std::function<bool()> &body)
{
    if (!_open)
        return false;
    // SQLite has no BEGIN within a BEGIN, so an inner call joins the outer transaction: add_xp()
    // called from another body is committed or undone with it. An inner failure marks the whole as
    // failed, because its writes cannot be undone alone.
    if (_depth > 0) {
        ++_depth;
        const bool ok = body();
        --_depth;
        if (!ok)
            _failed = true;
        return ok && !_failed;
    }
    if (!_db.transaction()) {
        qWarning().noquote() << "Store: cannot begin:" << _db.lastError().text();
        return false;
    }
    _depth = 1;
    // Drops a failure left by a statement that ran outside a transaction, which would otherwise
    // roll this one back.
    _failed = false;
    const bool ok = body();
    _depth = 0;
    // A commit can fail as well, for instance on a full disk; that case falls through to the
    // rollback like a failed body.
    if (ok && !_failed && _db.commit())
        return true;
    _db.rollback();
    _failed = false;
    return false;
}

// --- Accounts -------------------------------------------------------------------------

std::optional<AccountRecord> Store::account_where(const QString &condition, const QVariant &value)
{
    // The condition is pasted into the SQL, so it must be fixed text from the code; only value is
    // bound. A single row is read, even if more match.
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT %1 FROM accounts WHERE %2").arg(ACCOUNT_COLUMNS, condition), {value}) || !q.next())
        return std::nullopt;
    return account_from(q);
}

// Inserts the account with its wallet, progression, items and statistics in one transaction, so a
// taken e-mail or a failed statistic leaves no half-made account. The result is the record as read
// back from the database, or nullopt.
std::optional<AccountRecord> Store::create_account(const NewAccount &n, const StartingState &start, int password_rounds)
{
    std::optional<AccountRecord> made;
    const bool ok = transaction([&] {
        // An invalid QVariant is stored as NULL. An account without a password so keeps no hash
        // and 0 rounds, which verify_password() refuses.
        QVariant hash, salt;
        int rounds = 0;
        if (!n.password.isEmpty()) {
            const Credentials::PasswordHash h = Credentials::hash_password(n.password, password_rounds);
            hash = h.hash;
            salt = h.salt;
            rounds = h.rounds;
        }
        QSqlQuery q(_db);
        if (!exec(q,
                  QStringLiteral("INSERT INTO accounts (email, username, display_name, password_hash, password_salt,"
                                 " password_rounds, is_guest, custom_id, provider_key, created_at)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {text_or_null(n.email), text_or_null(n.username), n.display_name, hash, salt, rounds, n.is_guest,
                   text_or_null(n.custom_id), text_or_null(n.provider_key), Clock::now_sec()}))
            return false;
        // Read before the inserts below, because SQLite keeps one last insert id per connection
        // and they would change it.
        const QString id = id_of(q.lastInsertId().toLongLong());
        if (!set_wallet(id, start.wallet) || !set_progression(id, start.progression))
            return false;
        for (const InventoryRow &row : start.inventory)
            if (!add_inventory(id, row))
                return false;
        for (const auto &s : start.stats)
            if (!set_stat(id, s.first, s.second))
                return false;
        made = account(id);
        return made.has_value();
    });
    if (!ok || !made)
        return std::nullopt;
    return made;
}

std::optional<AccountRecord> Store::account(const QString &account_id)
{
    const qint64 row = row_of(account_id);
    // A malformed id ends here without a query.
    if (row <= 0)
        return std::nullopt;
    return account_where(QStringLiteral("id = ?"), row);
}

// The e-mail is tried before the username, so if one account's username equals another's e-mail,
// the owner of the e-mail is found. Blanks around the input are ignored.
std::optional<AccountRecord> Store::account_by_login(const QString &id)
{
    if (id.trimmed().isEmpty())
        return std::nullopt;
    if (auto a = account_by_email(id.trimmed()))
        return a;
    return account_by_username(id.trimmed());
}

// NOCASE folds ASCII letters only: ANA finds ana, but É does not find é. The username lookup below
// follows the same rule.
std::optional<AccountRecord> Store::account_by_email(const QString &email)
{
    return email.isEmpty() ? std::nullopt : account_where(QStringLiteral("email = ? COLLATE NOCASE"), email);
}

std::optional<AccountRecord> Store::account_by_username(const QString &username)
{
    return username.isEmpty() ? std::nullopt : account_where(QStringLiteral("username = ? COLLATE NOCASE"), username);
}

// Compared exactly, case included, as is the provider key below.
std::optional<AccountRecord> Store::account_by_custom_id(const QString &custom_id)
{
    return custom_id.isEmpty() ? std::nullopt : account_where(QStringLiteral("custom_id = ?"), custom_id);
}

std::optional<AccountRecord> Store::account_by_provider(const QString &provider_key)
{
    return provider_key.isEmpty() ? std::nullopt : account_where(QStringLiteral("provider_key = ?"), provider_key);
}

// Display names are not unique. Of several accounts with the same name, the one with the lowest
// row number, the earliest made, is returned.
std::optional<AccountRecord> Store::account_by_display_name(const QString &display_name)
{
    return display_name.isEmpty() ? std::nullopt
                                  : account_where(QStringLiteral("display_name = ? ORDER BY id LIMIT 1"), display_name);
}

// Finds the text anywhere in the display name or username, without regard to ASCII case, and lists
// the earliest accounts first. Guests are left out. An excluding id that is empty or malformed
// becomes row 0, so nobody is excluded.
QList<AccountRecord> Store::search_accounts(const QString &text, int limit, const QString &excluding)
{
    QList<AccountRecord> out;
    QSqlQuery q(_db);
    // instr() rather than LIKE: the text is matched as typed, with no wildcards of its own.
    if (!exec(q,
              QStringLiteral("SELECT %1 FROM accounts WHERE is_guest = 0 AND id != ?"
                             " AND (instr(lower(display_name), lower(?)) > 0 OR instr(lower(ifnull(username, '')), lower(?)) > 0)"
                             " ORDER BY id LIMIT ?")
                  .arg(ACCOUNT_COLUMNS),
              {row_of(excluding), text, text, limit}))
        return out;
    while (q.next())
        out.append(account_from(q));
    return out;
}

// An unknown account, an account without a password and a wrong password all give false. The
// failure count and lock time are neither read nor changed here; they belong to the caller,
// through set_login_failures().
bool Store::check_password(const QString &account_id, const QString &password)
{
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT password_hash, password_salt, password_rounds FROM accounts WHERE id = ?"),
              {row_of(account_id)})
        || !q.next())
        return false;
    Credentials::PasswordHash stored;
    stored.hash = q.value(0).toByteArray();
    stored.salt = q.value(1).toByteArray();
    stored.rounds = q.value(2).toInt();
    return Credentials::verify_password(password, stored);
}

// hash_password() draws a new salt on each call, so setting the same password again still changes
// the stored hash. The rounds are saved from h, not from the argument, because hash_password() may
// have raised them to 1.
bool Store::set_password(const QString &account_id, const QString &password, int rounds)
{
    const Credentials::PasswordHash h = Credentials::hash_password(password, rounds);
    return run(QStringLiteral("UPDATE accounts SET password_hash = ?, password_salt = ?, password_rounds = ? WHERE id = ?"),
               {h.hash, h.salt, h.rounds, row_of(account_id)});
}

bool Store::set_display_name(const QString &account_id, const QString &name)
{
    return run(QStringLiteral("UPDATE accounts SET display_name = ? WHERE id = ?"), {name, row_of(account_id)});
}

bool Store::set_avatar_url(const QString &account_id, const QString &url)
{
    return run(QStringLiteral("UPDATE accounts SET avatar_url = ? WHERE id = ?"), {url, row_of(account_id)});
}

// An empty e-mail is stored as NULL and forces verified to false, so no account counts as verified
// without an address. An address that another account holds breaks the UNIQUE rule and gives
// false.
bool Store::set_email(const QString &account_id, const QString &email, bool verified)
{
    return run(QStringLiteral("UPDATE accounts SET email = ?, email_verified = ? WHERE id = ?"),
               {text_or_null(email), verified && !email.isEmpty(), row_of(account_id)});
}

bool Store::set_guest(const QString &account_id, bool guest)
{
    return run(QStringLiteral("UPDATE accounts SET is_guest = ? WHERE id = ?"), {guest, row_of(account_id)});
}

// An empty name clears the column. A name already taken, in whatever ASCII case, breaks the UNIQUE
// rule and gives false.
bool Store::set_username(const QString &account_id, const QString &username)
{
    return run(QStringLiteral("UPDATE accounts SET username = ? WHERE id = ?"), {text_or_null(username), row_of(account_id)});
}

bool Store::set_custom_id(const QString &account_id, const QString &custom_id)
{
    return run(QStringLiteral("UPDATE accounts SET custom_id = ? WHERE id = ?"), {text_or_null(custom_id), row_of(account_id)});
}

// Replaces the whole object and merges nothing, so a caller changing one key must pass the others
// along.
bool Store::set_cosmetics(const QString &account_id, const QJsonObject &cosmetics)
{
    return run(QStringLiteral("UPDATE accounts SET cosmetics = ? WHERE id = ?"),
               {QString::fromUtf8(QJsonDocument(cosmetics).toJson(QJsonDocument::Compact)), row_of(account_id)});
}

// Writes both values as given and adds nothing in SQL; the caller works out the new count from the
// account record.
bool Store::set_login_failures(const QString &account_id, int failures, double locked_until)
{
    return run(QStringLiteral("UPDATE accounts SET failed_logins = ?, locked_until = ? WHERE id = ?"),
               {failures, locked_until, row_of(account_id)});
}

bool Store::set_last_daily(const QString &account_id, const QString &day)
{
    return run(QStringLiteral("UPDATE accounts SET last_daily = ? WHERE id = ?"), {day, row_of(account_id)});
}

// --- Tokens ---------------------------------------------------------------------------

QString Store::issue_token(const QString &account_id, const QString &kind, double lifetime_sec)
{
    // Read once, so the cleanup and the new expiry share the same moment. The cleanup leaves a
    // margin of 30 * 86400 = 2592000 seconds, during which token_state() can still report an
    // expired token as known.
    const double now = Clock::now_sec();
    // Tokens long past their expiry are of no use to anyone: dropped as new ones come.
    run(QStringLiteral("DELETE FROM tokens WHERE expires_at < ?"), {now - 30.0 * 86400.0});
    // Only the digest goes into the table, so the raw token cannot be fetched again after this
    // return. An empty string means that the insert failed.
    const QString raw = Credentials::new_secret(32);
    if (!run(QStringLiteral("INSERT INTO tokens (digest, account, kind, expires_at) VALUES (?, ?, ?, ?)"),
             {Credentials::digest(raw), row_of(account_id), kind, now + lifetime_sec}))
        return {};
    return raw;
}

// Reports without judging: an expired or revoked token still comes back as known, with its
// details. token_account() is the one that decides whether a token counts.
TokenState Store::token_state(const QString &raw)
{
    TokenState t;
    if (raw.isEmpty())
        return t;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT account, kind, expires_at, revoked FROM tokens WHERE digest = ?"),
              {Credentials::digest(raw)})
        || !q.next())
        return t;
    t.known = true;
    t.account_id = id_of(q.value(0).toLongLong());
    t.kind = q.value(1).toString();
    t.expires_at = q.value(2).toDouble();
    t.revoked = q.value(3).toBool();
    return t;
}

// Gives the account only for a token that is known, not revoked, of the asked kind and not
// expired. Comparing the kind keeps a token issued for one purpose from being used for another. A
// token whose expiry equals the current time is already refused.
std::optional<QString> Store::token_account(const QString &raw, const QString &kind)
{
    const TokenState t = token_state(raw);
    if (!t.known || t.revoked || t.kind != kind || t.expires_at <= Clock::now_sec())
        return std::nullopt;
    return t.account_id;
}

// The row is marked and not deleted, so token_state() can still tell a revoked token from one that
// was never issued. An unknown token also gives true, since run() does not count rows.
bool Store::revoke_token(const QString &raw)
{
    return run(QStringLiteral("UPDATE tokens SET revoked = 1 WHERE digest = ?"), {Credentials::digest(raw)});
}

// A revoked token leaves this list once issue_token() has cleaned its row away, 30 days or more
// after its expiry.
QStringList Store::revoked_token_digests(const QString &kind)
{
    QStringList out;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT digest FROM tokens WHERE revoked = 1 AND kind = ? ORDER BY digest"), {kind}))
        return out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

// --- Wallet, progression, inventory, statistics ---------------------------------------

Wallet Store::wallet(const QString &account_id)
{
    // Stays at its defaults both when the account has no wallet row and when the query fails.
    Wallet w;
    QSqlQuery q(_db);
    if (exec(q, QStringLiteral("SELECT coin, gem, toman, usd FROM wallets WHERE account = ?"), {row_of(account_id)}) && q.next())
        w = {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()};
    return w;
}

// Overwrites the balances outright. For gains and spending use change_balance(), because reading,
// adding and writing back could lose a change made in between. A negative coin or gem breaks a
// CHECK and gives false; toman and usd have no such limit.
bool Store::set_wallet(const QString &account_id, const Wallet &w)
{
    return run(QStringLiteral("INSERT INTO wallets (account, coin, gem, toman, usd) VALUES (?, ?, ?, ?, ?)"
                              " ON CONFLICT (account) DO UPDATE SET coin = excluded.coin, gem = excluded.gem,"
                              " toman = excluded.toman, usd = excluded.usd"),
               {row_of(account_id), w.coin, w.gem, w.toman, w.usd});
}

bool Store::change_balance(const QString &account_id, qint64 coins, qint64 gems)
{
    // One conditional statement: the balance is checked and moved at once.
    QSqlQuery q(_db);
    // With 100 coins and a change of -150 the condition 100 - 150 >= 0 fails, no row matches and
    // the balance stays. Since that is not an SQL error, _failed is not set: the row count is what
    // reports the refusal, and a transaction body has to pass this false on. Coins and gems move
    // together or not at all.
    return exec(q, QStringLiteral("UPDATE wallets SET coin = coin + ?, gem = gem + ?"
                                  " WHERE account = ? AND coin + ? >= 0 AND gem + ? >= 0"),
                {coins, gems, row_of(account_id), coins, gems})
           && q.numRowsAffected() == 1;
}

Progression Store::progression(const QString &account_id)
{
    Progression p;
    QSqlQuery q(_db);
    if (exec(q, QStringLiteral("SELECT level, current_xp, total_xp FROM progression WHERE account = ?"), {row_of(account_id)})
        && q.next())
        p = {q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toLongLong()};
    return p;
}

bool Store::set_progression(const QString &account_id, const Progression &p)
{
    return run(QStringLiteral("INSERT INTO progression (account, level, current_xp, total_xp) VALUES (?, ?, ?, ?)"
                              " ON CONFLICT (account) DO UPDATE SET level = excluded.level,"
                              " current_xp = excluded.current_xp, total_xp = excluded.total_xp"),
               {row_of(account_id), p.level, p.current_xp, p.total_xp});
}

// Adds experience and turns each full XP_PER_LEVEL into a level, returning the level before and
// after. The read and the write share one transaction, and nullopt means that nothing was saved.
std::optional<LevelChange> Store::add_xp(const QString &account_id, qint64 xp)
{
    std::optional<LevelChange> change;
    const bool ok = transaction([&] {
        Progression p = progression(account_id);
        LevelChange c{p.level, p.level};
        // A negative xp can bring both counters down to 0 but no further, and it does not take a
        // level back.
        p.total_xp = qMax<qint64>(0, p.total_xp + xp);
        p.current_xp = qMax<qint64>(0, p.current_xp + xp);
        // A loop, because one gain can span several levels. If a level took 100, then 80 + 250 =
        // 330 would raise the level by three and leave 30.
        while (p.current_xp >= XP_PER_LEVEL) {
            p.current_xp -= XP_PER_LEVEL;
            ++p.level;
        }
        c.new_level = p.level;
        if (!set_progression(account_id, p))
            return false;
        change = c;
        return true;
    });
    if (!ok)
        return std::nullopt;
    return change;
}

// Ordered by rowid, so stacks appear in the order they were first added; topping one up does not
// move it.
QList<InventoryRow> Store::inventory(const QString &account_id)
{
    QList<InventoryRow> out;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT item_id, stack_id, quantity, properties FROM inventory WHERE account = ? ORDER BY rowid"),
              {row_of(account_id)}))
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                    QJsonDocument::fromJson(q.value(3).toByteArray()).object()});
    return out;
}

// The same item and stack id adds to the stack already there: 3 held and 2 added make 5, and the
// properties stored first are kept. A quantity below 1 is taken as 1, because the column's CHECK
// demands more than zero.
bool Store::add_inventory(const QString &account_id, const InventoryRow &row)
{
    return run(QStringLiteral("INSERT INTO inventory (account, item_id, stack_id, quantity, properties) VALUES (?, ?, ?, ?, ?)"
                              " ON CONFLICT (account, item_id, stack_id) DO UPDATE SET quantity = quantity + excluded.quantity"),
               {row_of(account_id), row.item_id, row.stack_id, qMax(1, row.quantity),
                QString::fromUtf8(QJsonDocument(row.properties).toJson(QJsonDocument::Compact))});
}

// Deletes the whole stack, whatever its quantity. False means a failed statement or that there was
// no such stack.
bool Store::remove_inventory(const QString &account_id, const QString &item_id, const QString &stack_id)
{
    QSqlQuery q(_db);
    return exec(q, QStringLiteral("DELETE FROM inventory WHERE account = ? AND item_id = ? AND stack_id = ?"),
                {row_of(account_id), item_id, stack_id})
           && q.numRowsAffected() == 1;
}

bool Store::clear_inventory(const QString &account_id)
{
    return run(QStringLiteral("DELETE FROM inventory WHERE account = ?"), {row_of(account_id)});
}

QList<QPair<QString, qint64>> Store::stats(const QString &account_id)
{
    QList<QPair<QString, qint64>> out;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT name, value FROM stats WHERE account = ? ORDER BY name"), {row_of(account_id)}))
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toLongLong()});
    return out;
}

// The fallback stands for a missing statistic as well as a failed query. Where a stored value
// could equal the fallback, has_stat() tells the two apart.
qint64 Store::stat(const QString &account_id, const QString &name, qint64 fallback)
{
    QSqlQuery q(_db);
    if (exec(q, QStringLiteral("SELECT value FROM stats WHERE account = ? AND name = ?"), {row_of(account_id), name}) && q.next())
        return q.value(0).toLongLong();
    return fallback;
}

bool Store::has_stat(const QString &account_id, const QString &name)
{
    QSqlQuery q(_db);
    return exec(q, QStringLiteral("SELECT 1 FROM stats WHERE account = ? AND name = ?"), {row_of(account_id), name}) && q.next();
}

// Replaces the value and does not add to it.
bool Store::set_stat(const QString &account_id, const QString &name, qint64 value)
{
    return run(QStringLiteral("INSERT INTO stats (account, name, value) VALUES (?, ?, ?)"
                              " ON CONFLICT (account, name) DO UPDATE SET value = excluded.value"),
               {row_of(account_id), name, value});
}

bool Store::clear_stats(const QString &account_id)
{
    return run(QStringLiteral("DELETE FROM stats WHERE account = ?"), {row_of(account_id)});
}

// Equal values are ordered by account row, so the order is stable between calls: if acc-9 and
// acc-3 both have 50, acc-3 comes first. Accounts without the statistic do not appear.
QList<QPair<QString, qint64>> Store::ranked(const QString &stat_name, int limit)
{
    QList<QPair<QString, qint64>> out;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT account, value FROM stats WHERE name = ? ORDER BY value DESC, account ASC LIMIT ?"),
              {stat_name, limit}))
        return out;
    while (q.next())
        out.append({id_of(q.value(0).toLongLong()), q.value(1).toLongLong()});
    return out;
}

// No ORDER BY is needed, as QMap sorts by name itself.
QMap<QString, QString> Store::data(const QString &account_id)
{
    QMap<QString, QString> out;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT name, value FROM data WHERE account = ?"), {row_of(account_id)}))
        return out;
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

bool Store::set_data(const QString &account_id, const QString &name, const QString &text)
{
    return run(QStringLiteral("INSERT INTO data (account, name, value) VALUES (?, ?, ?)"
                              " ON CONFLICT (account, name) DO UPDATE SET value = excluded.value"),
               {row_of(account_id), name, text});
}

// --- Friends --------------------------------------------------------------------------

QList<FriendLink> Store::friends(const QString &account_id)
{
    // A link is a row in one direction: an account listed here does not list this one unless it
    // has a row of its own.
    QList<FriendLink> out;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT friend, tags FROM friends WHERE account = ? ORDER BY rowid"), {row_of(account_id)}))
        return out;
    while (q.next())
        out.append({id_of(q.value(0).toLongLong()), tags_from(q.value(1).toString())});
    return out;
}

// Adds one direction only, so a mutual friendship takes two calls. A link that already exists
// breaks the primary key, and an unknown id becomes row 0 and breaks the foreign key; both give
// false.
bool Store::add_friend(const QString &account_id, const QString &friend_id, const QStringList &tags)
{
    return run(QStringLiteral("INSERT INTO friends (account, friend, tags) VALUES (?, ?, ?)"),
               {row_of(account_id), row_of(friend_id), tags_text(tags)});
}

// Removes this direction only; a row from the friend back to this account stays.
bool Store::remove_friend(const QString &account_id, const QString &friend_id)
{
    QSqlQuery q(_db);
    return exec(q, QStringLiteral("DELETE FROM friends WHERE account = ? AND friend = ?"), {row_of(account_id), row_of(friend_id)})
           && q.numRowsAffected() == 1;
}

// Replaces the whole tag list. SQLite counts matched rows, so writing the same tags again still
// gives true, and false means that the statement failed or no link exists.
bool Store::set_friend_tags(const QString &account_id, const QString &friend_id, const QStringList &tags)
{
    QSqlQuery q(_db);
    return exec(q, QStringLiteral("UPDATE friends SET tags = ? WHERE account = ? AND friend = ?"),
                {tags_text(tags), row_of(account_id), row_of(friend_id)})
           && q.numRowsAffected() == 1;
}

// Separates no link, which is nullopt, from a link with no tags, which is a FriendLink with an
// empty list.
std::optional<FriendLink> Store::friend_link(const QString &account_id, const QString &friend_id)
{
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT tags FROM friends WHERE account = ? AND friend = ?"), {row_of(account_id), row_of(friend_id)})
        || !q.next())
        return std::nullopt;
    return FriendLink{friend_id, tags_from(q.value(0).toString())};
}

// --- Achievements ---------------------------------------------------------------------

bool Store::add_claim(const QString &account_id, const QString &achievement_id, int level, qint64 earned_at)
{
    // OR IGNORE turns a repeat of the same achievement and level into zero changed rows: the first
    // earned_at stays and the answer is false without marking a transaction as failed. An unknown
    // account is still an error, since OR IGNORE does not cover foreign keys.
    QSqlQuery q(_db);
    return exec(q, QStringLiteral("INSERT OR IGNORE INTO achievement_claims (account, achievement, level, earned_at) VALUES (?, ?, ?, ?)"),
                {row_of(account_id), achievement_id, level, earned_at})
           && q.numRowsAffected() == 1;
}

// Ordered by rowid, so claims come in the order they were recorded.
QList<AchievementClaim> Store::pending_claims(const QString &account_id)
{
    QList<AchievementClaim> out;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT achievement, level, earned_at FROM achievement_claims"
                                " WHERE account = ? AND claimed = 0 ORDER BY rowid"),
              {row_of(account_id)}))
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toLongLong()});
    return out;
}

// True for a recorded claim whether or not it has been taken.
bool Store::has_claim(const QString &account_id, const QString &achievement_id, int level)
{
    QSqlQuery q(_db);
    return exec(q, QStringLiteral("SELECT 1 FROM achievement_claims WHERE account = ? AND achievement = ? AND level = ?"),
                {row_of(account_id), achievement_id, level})
           && q.next();
}

// The test claimed = 0 sits in the UPDATE itself, so of two calls for the same claim only the
// first changes a row and gets true. A reward given only on true is therefore given once.
bool Store::take_claim(const QString &account_id, const QString &achievement_id, int level)
{
    QSqlQuery q(_db);
    return exec(q, QStringLiteral("UPDATE achievement_claims SET claimed = 1"
                                  " WHERE account = ? AND achievement = ? AND level = ? AND claimed = 0"),
                {row_of(account_id), achievement_id, level})
           && q.numRowsAffected() == 1;
}

// Sorting by level in the query leaves each list in ascending order, since the levels are appended
// as they come.
QHash<QString, QList<int>> Store::claimed_levels(const QString &account_id)
{
    QHash<QString, QList<int>> out;
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT achievement, level FROM achievement_claims"
                                " WHERE account = ? AND claimed = 1 ORDER BY achievement, level"),
              {row_of(account_id)}))
        return out;
    while (q.next())
        out[q.value(0).toString()].append(q.value(1).toInt());
    return out;
}

// --- Purchases and e-mail codes -------------------------------------------------------

std::optional<QPair<int, QByteArray>> Store::purchase_answer(const QString &account_id, const QString &nonce)
{
    // A nonce counts per account, so two accounts may use the same one without seeing each other's
    // answers. nullopt means that no answer was found.
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT status, answer FROM purchases WHERE account = ? AND nonce = ?"), {row_of(account_id), nonce})
        || !q.next())
        return std::nullopt;
    return QPair<int, QByteArray>{q.value(0).toInt(), q.value(1).toByteArray()};
}

// A plain INSERT on purpose of the key: a second record for the same nonce fails, and inside a
// transaction that failure also undoes the balance changes made with it.
bool Store::record_purchase(const QString &account_id, const QString &nonce, int status, const QByteArray &answer)
{
    return run(QStringLiteral("INSERT INTO purchases (account, nonce, status, answer) VALUES (?, ?, ?, ?)"),
               {row_of(account_id), nonce, status, answer});
}

// Moves coins from the wallet into a held row. With 500 coins and a stake of 200, the wallet drops
// to 300 and the row holds 200. Too low a balance stops it before the insert. A second stake by
// the same account in the same game breaks the primary key, and the deduction is rolled back. A
// negative stake is undone in the same way by the CHECK on coin.
bool Store::hold_stake(const QString &game_id, const QString &account_id, qint64 coins)
{
    return transaction([&] {
        return change_balance(account_id, -coins, 0)
               && run(QStringLiteral("INSERT INTO held_stakes (game, account, coin) VALUES (?, ?, ?)"),
                      {game_id, row_of(account_id), coins});
    });
}

// Gives 0 when nothing is held, which a stake of 0 coins gives too.
qint64 Store::held_stake(const QString &game_id, const QString &account_id)
{
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT coin FROM held_stakes WHERE game = ? AND account = ?"), {game_id, row_of(account_id)})
        || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

// Only forgets the stakes and pays nobody. The coins left the wallets in hold_stake(), so refunds
// or winnings have to be credited separately.
bool Store::release_stakes(const QString &game_id)
{
    return run(QStringLiteral("DELETE FROM held_stakes WHERE game = ?"), {game_id});
}

// Credits the stakes and empties the table in one transaction, so an interruption midway does not
// pay anyone twice at the next start. Returns the number of stakes given back, or -1 if everything
// was rolled back.
int Store::return_held_stakes()
{
    int returned = 0;
    const bool ok = transaction([&] {
        QSqlQuery q(_db);
        if (!exec(q, QStringLiteral("SELECT account, coin FROM held_stakes")))
            return false;
        while (q.next()) {
            // Each row is credited on its own: an account with 200 held in one game and 50 in
            // another gets 250 back and counts as two. An account without a wallet row makes this
            // false and undoes the whole return.
            if (!change_balance(id_of(q.value(0).toLongLong()), q.value(1).toLongLong(), 0))
                return false;
            ++returned;
        }
        return run(QStringLiteral("DELETE FROM held_stakes"));
    });
    return ok ? returned : -1;
}

// Returns the stored code as it is; whether it has expired or has attempts left is for the caller
// to judge.
std::optional<EmailCode> Store::email_code(const QString &account_id)
{
    QSqlQuery q(_db);
    if (!exec(q, QStringLiteral("SELECT email, code_digest, expires_at, attempts_left, sent_at FROM email_codes WHERE account = ?"),
              {row_of(account_id)})
        || !q.next())
        return std::nullopt;
    return EmailCode{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toInt(),
                     q.value(4).toDouble()};
}

// An account has at most one code. A new one replaces the old in full, with its address, expiry,
// attempts and sending time, so the earlier code stops matching.
bool Store::set_email_code(const QString &account_id, const EmailCode &c)
{
    return run(QStringLiteral("INSERT INTO email_codes (account, email, code_digest, expires_at, attempts_left, sent_at)"
                              " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (account) DO UPDATE SET email = excluded.email,"
                              " code_digest = excluded.code_digest, expires_at = excluded.expires_at,"
                              " attempts_left = excluded.attempts_left, sent_at = excluded.sent_at"),
               {row_of(account_id), c.email, c.code_digest, c.expires_at, c.attempts_left, c.sent_at});
}

// True also when there was no code to delete.
bool Store::clear_email_code(const QString &account_id)
{
    return run(QStringLiteral("DELETE FROM email_codes WHERE account = ?"), {row_of(account_id)});
}

} // namespace local_service
