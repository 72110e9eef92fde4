#pragma once

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// One GET whose body is written to a file and hashed as it arrives, so no download is
// held whole in memory. The request asks for no compression and follows no redirect
// (a 3xx is an answer like any other); the whole transfer has one deadline on Clock.
struct StreamResult
{
    bool started = false;
    int transport_error = 0; // QNetworkReply::NetworkError
    int status = 0;
    qint64 bytes = 0;
    qint64 announced = -1; // Content-Length, -1 when the server gave none
    bool timed_out = false;
    bool write_failed = false;
    bool over_limit = false; // more bytes came than the caller allowed
    QString sha256;          // lower-case hex digest of what was written

    bool status_ok() const { return status >= 200 && status <= 299; }
    // Everything the server announced arrived.
    bool complete() const { return announced < 0 || bytes == announced; }
};

namespace StreamDownload {

// Only https addresses are handed to the network or the system.
bool is_https(const QUrl &url);

// max_bytes 0: no cap; past it (announced or sent) the transfer stops with over_limit.
// The file is created (truncated) before the request goes out.
QCoro::Task<StreamResult> to_file(QNetworkAccessManager *nam, QUrl url, QString path, double timeout_sec,
                                  qint64 max_bytes = 0);

// The file's SHA-256 in lower-case hex, read in pieces; "" when it cannot be opened.
QString file_sha256(const QString &path);

// Moves `from` over `to` in one step, replacing it; 0 or the platform's error number.
int replace_file(const QString &from, const QString &to);

} // namespace StreamDownload
