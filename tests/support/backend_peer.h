#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A fake backend on loopback: HTTP/1.1 on an ephemeral port of 127.0.0.1 (and, when
// asked, the same port of 127.0.0.2 for the fallback). Routes are scripted per method
// and path; every request is recorded. The /auth/ family is served with realistic
// bodies and the tokens it issues are remembered, so other peers can check them.
//
//   peer.route("GET", "/me/wallet", [](const BackendPeer::Request &) {
//       return BackendPeer::Answer::json(200, QJsonObject{{"coins", 5}});
//   });
//   peer.script("POST", "/auth/refresh", {BackendPeer::Answer::no_body(503)});
class BackendPeer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        int index = 0;         // order of arrival, from 0
        int connection = 0;    // index of the TCP connection it came on
        QString host;          // the address the client dialled ("127.0.0.1" or "127.0.0.2")
        QString method;
        QString path;          // without the query
        QString query;         // raw, without "?"
        QMap<QString, QString> headers; // names in lower case
        QByteArray body;
        double at = 0.0;       // Clock::monotonic_sec() at arrival

        QString header(const QString &name) const { return headers.value(name.toLower()); }
        bool has_header(const QString &name) const { return headers.contains(name.toLower()); }
        QString query_item(const QString &key) const;
        QJsonObject json() const; // the body as an object ({} when not one)
        QString bearer() const;   // the token after "Bearer ", or ""
    };

    struct Answer
    {
        enum class Mode { Respond, Close, Hold, Stall };
        Mode mode = Mode::Respond;
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        double delay_sec = 0.0; // manual-clock seconds before the answer goes out

        static Answer json(int status, const QJsonValue &value);
        static Answer text(int status, const QByteArray &body, const QByteArray &content_type = "text/plain");
        static Answer no_body(int status);
        static Answer error(int status, const QString &name); // {"error": name}
        // Closes the connection without an answer.
        static Answer close();
        // Keeps the request open until release() (forever when never released).
        static Answer hold();
        // Sends the status line, the headers and half the body, then nothing more.
        static Answer stall_midway(int status, const QByteArray &body);
        Answer after(double seconds) const;
    };

    using Handler = std::function<Answer(const Request &)>;

    struct Account
    {
        QString account_id;
        QString email;
        QString username;
        QString password;
        QString display_name;
        bool email_verified = false;
        bool is_guest = false;
        QString custom_id; // guests
    };

    struct Issued
    {
        QString account_id;
        double expires_at = 0.0; // Unix seconds (Clock::now_sec)
        bool revoked = false;
    };

    explicit BackendPeer(QObject *parent = nullptr);
    ~BackendPeer() override;

    // Listens on 127.0.0.1 at an ephemeral port; with also_second_host also on
    // 127.0.0.2 at the same port.
    bool listen(bool also_second_host = false);
    void stop_listening();
    int port() const { return _port; }
    QString base_url() const;          // "http://127.0.0.1:<port>"
    QString second_base_url() const;   // "http://127.0.0.2:<port>"

    // Routes: the last route added that matches wins. path is exact, or ends in "*"
    // to match any path with that beginning; method "*" matches any method.
    void route(const QString &method, const QString &path, Handler handler);
    // Answers handed out once each, in order, before the route is asked.
    void script(const QString &method, const QString &path, const QList<Answer> &answers);
    void clear_scripts();
    // Answer of paths no route matches.
    Answer not_found = Answer::error(404, QStringLiteral("not_found"));

    // The /auth/ family, installed by the constructor.
    void install_auth_routes();

    // Held requests.
    int held_count() const;
    QList<int> held_indices() const;
    // Answers a held request; false when it is not held (or its client left).
    bool release(int request_index, const Answer &answer);

    // Recorded requests.
    const std::vector<Request> &requests() const { return _requests; }
    std::vector<Request> requests_to(const QString &method, const QString &path) const;
    int count(const QString &method, const QString &path) const;
    void clear_requests() { _requests.clear(); }

    // Accounts and tokens.
    Account &add_account(const QString &email, const QString &password, const QString &display_name = {},
                         const QString &username = {});
    const Account *account(const QString &account_id) const;
    const Account *account_for_token(const QString &bearer) const;
    // A bearer this peer issued, not revoked and not expired.
    bool token_valid(const QString &bearer) const;
    bool refresh_token_valid(const QString &refresh) const;
    bool refresh_token_revoked(const QString &refresh) const;
    QStringList revoked_refresh_tokens() const;
    QStringList issued_tokens() const { return _token_order; }
    // A completed browser sign-in: /auth/exchange?session=id then answers a login.
    void complete_social(const QString &session_id, const QString &account_id);
    // Answers login, guest, register, refresh and exchange with this body.
    QJsonObject login_response(const Account &acc, bool remember);
    // The account behind an Authorization header, for routes that need a bearer.
    const Account *authorized(const Request &r) const { return account_for_token(r.bearer()); }

    double token_lifetime_sec = 3600.0;
    double refresh_lifetime_sec = 30.0 * 86400.0;
    // ISO texts with seven fractional digits and "Z", as the backend writes them.
    static QString iso_time(double unix_sec);

signals:
    void request_received(int index);

private:
    struct Conn
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool busy = false;
        int index = 0;
    };
    struct Route
    {
        QString method, path;
        Handler handler;
    };
    struct Held
    {
        int request_index;
        std::shared_ptr<Conn> conn;
    };

    void on_new_connection(QTcpServer *server);
    void process(const std::shared_ptr<Conn> &conn);
    Answer dispatch(const Request &r);
    void deliver(const std::shared_ptr<Conn> &conn, const Answer &a);
    void write_answer(const std::shared_ptr<Conn> &conn, const Answer &a);
    static bool matches(const QString &pattern, const QString &path);

    std::vector<std::unique_ptr<QTcpServer>> _servers;
    std::vector<std::shared_ptr<Conn>> _conns;
    std::vector<Route> _routes;
    std::vector<std::pair<QString, std::deque<Answer>>> _scripts; // "METHOD path" -> answers
    std::vector<Held> _held;
    std::vector<Request> _requests;
    int _port = 0;

    std::deque<Account> _accounts; // references stay valid as it grows
    QHash<QString, Issued> _tokens;
    QHash<QString, Issued> _refresh;
    QStringList _token_order;
    QHash<QString, QString> _social; // session id -> account id
    int _serial = 0;
};
