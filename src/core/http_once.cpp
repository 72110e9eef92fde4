/*
 * Sends a request whose body comes from a sequential device that refuses to rewind, with redirects
 * left to the caller. The device belongs to the reply, so both go together.
 */
#include "core/http_once.h"

#include <QIODevice>

namespace {
// A body that is read once: reset() fails, so it cannot be sent a second time.
class OneShotBody : public QIODevice
{
public:
    OneShotBody(const QByteArray &data, QObject *parent) : QIODevice(parent), _data(data)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // The base class may hold bytes it has read ahead, so its count is added.
    qint64 bytesAvailable() const override { return (_data.size() - _pos) + QIODevice::bytesAvailable(); }
    qint64 size() const override { return _data.size(); }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = qMin<qint64>(max, _data.size() - _pos);
        // -1 marks the end of the body, whereas 0 would mean that more may follow.
        if (n <= 0)
            return _pos >= _data.size() ? -1 : 0;
        memcpy(out, _data.constData() + _pos, size_t(n));
        _pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray _data;
    qint64 _pos = 0;
};
} // namespace

QNetworkReply *HttpOnce::send(QNetworkAccessManager *nam, QNetworkRequest request, const QByteArray &verb,
                              const QByteArray &body)
{
    if (!nam)
        return nullptr;
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Streamed, not buffered by Qt: a buffered copy would let Qt rewind and resend it.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // A sequential device does not tell Qt its length, and unbuffered upload needs the length
    // stated up front.
    request.setHeader(QNetworkRequest::ContentLengthHeader, qlonglong(body.size()));
    // Has no parent until the reply exists, so the failure path has to delete it by hand.
    auto *device = new OneShotBody(body, nullptr);
    QNetworkReply *reply = nam->sendCustomRequest(request, verb, device);
    if (!reply) {
        delete device;
        return nullptr;
    }
    device->setParent(reply);
    return reply;
}
