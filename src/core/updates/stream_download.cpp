#include "core/updates/stream_download.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <chrono>

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr qint64 CHUNK = 64 * 1024;
constexpr qint64 BUDGET = 512 * 1024;

struct Transfer
{
    QFile file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    StreamResult result;
    qint64 max_bytes = 0;
    bool pending = false;
};

// Moves what the reply holds into the file and the digest, at most BUDGET bytes per
// call so that a full buffer never holds up the main loop; stops the transfer on a
// failed write or past the cap. Returns whether bytes are left.
bool drain(QNetworkReply *reply, Transfer &t)
{
    qint64 moved = 0;
    while (reply->bytesAvailable() > 0 && !t.result.write_failed && !t.result.over_limit) {
        if (moved >= BUDGET)
            return true;
        const QByteArray chunk = reply->read(CHUNK);
        if (chunk.isEmpty())
            break;
        moved += chunk.size();
        if (t.max_bytes > 0 && t.result.bytes + chunk.size() > t.max_bytes) {
            t.result.bytes += chunk.size();
            t.result.over_limit = true;
            reply->abort();
            return false;
        }
        if (t.file.write(chunk) != chunk.size()) {
            t.result.write_failed = true;
            reply->abort();
            return false;
        }
        t.hash.addData(chunk);
        t.result.bytes += chunk.size();
    }
    return false;
}

// Drains on readyRead; what a budget leaves waits for the next pass of the event loop
// (with throttled reading no further readyRead would come for it).
void drain_soon(QNetworkReply *reply, const std::shared_ptr<Transfer> &t)
{
    if (t->pending)
        return;
    if (drain(reply, *t)) {
        t->pending = true;
        QTimer::singleShot(0, reply, [reply, t] {
            t->pending = false;
            drain_soon(reply, t);
        });
    }
}

} // namespace

namespace StreamDownload {

bool is_https(const QUrl &url)
{
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

QCoro::Task<StreamResult> to_file(QNetworkAccessManager *nam, QUrl url, QString path, double timeout_sec,
                                  qint64 max_bytes)
{
    auto t = std::make_shared<Transfer>();
    t->max_bytes = max_bytes;
    t->file.setFileName(path);
    if (!nam || !t->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        t->result.write_failed = nam != nullptr;
        co_return t->result;
    }

    QNetworkRequest request(url);
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QPointer<QNetworkReply> reply = nam->get(request);
    if (!reply) {
        t->file.close();
        co_return t->result;
    }
    t->result.started = true;
    // Bounded buffering: the socket is read only as fast as the file takes it.
    reply->setReadBufferSize(2 * BUDGET);
    QNetworkReply *raw = reply.data();
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, t] { drain_soon(raw, t); });
    // A length announced past the cap is refused before its first byte.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, t] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (t->max_bytes > 0 && length.isValid() && length.toLongLong() > t->max_bytes) {
            t->result.over_limit = true;
            raw->abort();
        }
    });
    const quint64 deadline = Clock::call_later(timeout_sec, raw, [raw, t] {
        t->result.timed_out = true;
        raw->abort();
    });

    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished();
    Clock::cancel(deadline);
    if (!reply) {
        t->result.transport_error = QNetworkReply::OperationCanceledError;
        co_return t->result;
    }
    // What is left after the end arrives, a budget at a time.
    while (drain(raw, *t)) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!reply) {
            t->result.transport_error = QNetworkReply::OperationCanceledError;
            co_return t->result;
        }
    }
    t->result.transport_error = raw->error();
    t->result.status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
    t->result.announced = length.isValid() ? length.toLongLong() : -1;
    raw->deleteLater();
    if (!t->file.flush())
        t->result.write_failed = true;
    t->file.close();
    t->result.sha256 = QString::fromLatin1(t->hash.result().toHex());
    co_return t->result;
}

QString file_sha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

int replace_file(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                          std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    return ec ? (ec.value() ? ec.value() : -1) : 0;
}

} // namespace StreamDownload
