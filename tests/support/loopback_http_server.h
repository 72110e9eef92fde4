#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for the collectors. Every request is recorded;
// each is answered with the next scripted status (else default_status), or held open
// until release() while `hold` is set. Answers close the connection.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        double at = 0.0; // Clock::monotonic_sec()
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    bool listen();
    void close();
    int port() const { return _server.serverPort(); }
    // "http://127.0.0.1:PORT"
    QString base_url() const;

    std::deque<int> script;
    int default_status = 200;
    bool hold = false;
    // Sent as the Location of a 3xx answer when set.
    QByteArray redirect_to;

    const std::vector<Request> &requests() const { return _requests; }
    int request_count() const { return int(_requests.size()); }
    int held_count() const;
    // Most requests that were open (received, not yet answered) at one time.
    int max_open() const { return _max_open; }
    // Answers the oldest held request (or all of them) with the given status, or with
    // the one it would have had (-1).
    void release(int status = -1);
    void release_all(int status = -1);

signals:
    void request_received(int index);

protected:
    // The status for a request that is not held; the collectors add their checks.
    virtual int status_for(const Request &request, int scripted);
    virtual void on_request(const Request &request) { Q_UNUSED(request); }

private:
    struct Conn
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool answered = false;
    };
    void on_ready(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int status);
    int open_now() const;

    QTcpServer _server;
    std::vector<Request> _requests;
    std::vector<Conn> _conns;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        int status;
    };
    std::deque<Held> _held;
    int _max_open = 0;
};
