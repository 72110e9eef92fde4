#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// Sends one HTTP request that reaches the server at most once and follows no redirect.
// Qt resends a request by itself when a connection closes before the answer, and by
// default follows a 3xx to whatever origin it names (with our headers). Here the body
// goes out through a one-shot device that cannot be rewound, so Qt's own resend fails
// instead of repeating a login or a purchase; a 3xx is the answer as it came.
class HttpOnce
{
public:
    // verb: GET, POST, PUT or DELETE (or any custom verb). The reply is the caller's.
    static QNetworkReply *send(QNetworkAccessManager *nam, QNetworkRequest request, const QByteArray &verb,
                               const QByteArray &body = {});
};
