#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace local_service {

// The one HTTP/1.1 server of the local service and of every HTTP peer of the tests.
// Requests are routed by method and path and answered as a handler decides: a status and
// body, a redirect, held until released, closed before any answer, half a body and then
// silence, or a body without a length that goes on until the client leaves. Bodies over max_body_bytes are refused with 413 before they are read, a
// head over max_head_bytes with 431; an exact path served for other methods answers 405.
// With `record` on, every request is kept with its arrival time (the tests read them).
//
//   server.route("GET", "/me/wallet", [](const HttpServer::Request &) {
//       return HttpServer::Answer::json(200, QJsonObject{{"coins", 5}});
//   });
//   server.script("POST", "/auth/refresh", {Answer::no_body(503), Answer::close()});
class HttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        int index = 0;         // order of arrival, from 0
        int connection = 0;    // index of the TCP connection it came on
        QString host;          // the address the client dialled
        QString method;
        QString target;        // path and query, as sent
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
        enum class Mode { Respond, Close, Hold, Stall, Cut, Endless };
        Mode mode = Mode::Respond;
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        double delay_sec = 0.0; // Clock seconds before the answer goes out
        bool close_after = false; // "Connection: close", then the server hangs up

        static Answer json(int status, const QJsonValue &value);
        static Answer text(int status, const QByteArray &body, const QByteArray &content_type = "text/plain");
        static Answer no_body(int status);
        static Answer error(int status, const QString &name); // {"error": name}
        // A 3xx with "Location: location" (another host, another path).
        static Answer redirect(int status, const QString &location);
        // Closes the connection without an answer.
        static Answer close();
        // Keeps the request open until release() (forever when never released).
        static Answer hold();
        // Sends the status line, the headers and half the body, then nothing more.
        static Answer stall_midway(int status, const QByteArray &body);
        // Announces the whole body, sends half of it and closes the connection.
        static Answer cut_short(int status, const QByteArray &body);
        // A body of raw bytes (application/octet-stream).
        static Answer bytes(int status, const QByteArray &body);
        // No Content-Length and "Connection: close": `body` sent again and again, as
        // fast as the client reads, until it hangs up (or, with up_to >= 0, until that
        // many bytes went out; then the server closes, ending the body).
        static Answer endless(int status, const QByteArray &body, qint64 up_to = -1);
        qint64 up_to = -1;
        Answer after(double seconds) const;
        Answer closing() const;
    };

    using Handler = std::function<Answer(const Request &)>;

    explicit HttpServer(QObject *parent = nullptr);
    ~HttpServer() override;

    // Listens on one address; port 0 takes an ephemeral one. False when the port is taken
    // (listen_error() then says why).
    bool listen(const QHostAddress &address, quint16 port);
    QString listen_error() const { return _listen_error; }
    // Stops taking connections; open ones stay.
    void stop_listening();
    // Stops taking connections and drops every open one.
    void close();
    int port() const { return _port; }
    QString base_url() const; // "http://127.0.0.1:<port>" ("https" when secure)

    // Routes: the last route added that matches wins. path is exact, or ends in "*"
    // to match any path with that beginning; method "*" matches any method.
    void route(const QString &method, const QString &path, Handler handler);
    // The handler last added for exactly this method and path (empty when none), so a
    // wrapper can put its own route in front of it and still call it.
    Handler handler(const QString &method, const QString &path) const;
    // Answers handed out once each, in order, before the route is asked.
    void script(const QString &method, const QString &path, const QList<Answer> &answers);
    void clear_scripts();
    // Added to the delay of every answer that is sent (a slow network, for benchmarks).
    double added_delay_sec = 0.0;
    // Answer of paths no route matches (unless unrouted() is overridden).
    Answer not_found = Answer::error(404, QStringLiteral("not_found"));
    // Requests are kept in requests() while this is on.
    bool record = true;
    static constexpr qsizetype SERVICE_MAX_BODY = 64 * 1024;
    qsizetype max_body_bytes = SERVICE_MAX_BODY;
    qsizetype max_head_bytes = 16 * 1024;

    // Held requests.
    int held_count() const;
    QList<int> held_indices() const;
    // Answers a held request; false when it is not held (or its client left).
    bool release(int request_index, const Answer &answer);
    // Most requests that were open (received, not yet answered) at one time.
    int max_open() const { return _max_open; }

    // Recorded requests.
    const std::vector<Request> &requests() const { return _requests; }
    int request_count() const { return int(_requests.size()); }
    std::vector<Request> requests_to(const QString &method, const QString &path) const;
    int count(const QString &method, const QString &path) const;
    void clear_requests() { _requests.clear(); }

signals:
    // After the request is recorded and its answer decided (a held one is held by then).
    void request_received(int index);

protected:
    // The answer of a request no script or route takes.
    virtual Answer unrouted(const Request &request);
    // Called for each request as it is read, before it is answered.
    virtual void on_request(const Request &request) { Q_UNUSED(request); }
    static bool matches(const QString &pattern, const QString &path);
    // A listening server of the subclass's own (a second host, TLS) served from now on.
    // With wait_for_signal its connections are taken only when the subclass calls
    // take_connections (a TLS server offers one after its handshake).
    void serve(std::unique_ptr<QTcpServer> server, bool wait_for_signal = false);
    void take_connections(QTcpServer *server);
    void drop_servers() { _servers.clear(); }
    void set_port(int port) { _port = port; }
    void set_secure(bool secure) { _secure = secure; }

private:
    struct Conn
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool busy = false;
        bool draining = false;
        qsizetype drain = 0; // bytes of a refused body still to drop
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

    void process(const std::shared_ptr<Conn> &conn);
    void refuse(const std::shared_ptr<Conn> &conn, const Answer &answer);
    Answer dispatch(const Request &r);
    void write_answer(const std::shared_ptr<Conn> &conn, const Answer &a);
    void keep_streaming(const std::shared_ptr<Conn> &conn, const QByteArray &piece, qint64 left);
    int open_now() const;

    std::vector<std::unique_ptr<QTcpServer>> _servers;
    bool _secure = false;
    std::vector<std::shared_ptr<Conn>> _conns;
    std::vector<Route> _routes;
    std::vector<std::pair<QString, std::deque<Answer>>> _scripts; // "METHOD path" -> answers
    std::vector<Held> _held;
    std::vector<Request> _requests;
    QString _listen_error;
    int _port = 0;
    int _delayed = 0;
    int _max_open = 0;
    int _next_request = 0;
    int _next_conn = 0;
};

} // namespace local_service
