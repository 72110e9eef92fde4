/*
 * Supplies the test certificate and key, read from PEM files in the folder TORVA_TEST_TLS_DIR
 * names. A test server uses server_configuration, and trust lets clients in the same process
 * verify it. A file that can't be opened ends the test run through qFatal.
 */
#include "support/test_tls.h"

#include <QFile>
#include <QSslKey>

namespace {

QByteArray read(const char *name)
{
    QFile f(QStringLiteral(TORVA_TEST_TLS_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("TestTls: cannot read %s", name);
    return f.readAll();
}

} // namespace

namespace TestTls {

QSslCertificate certificate()
{
    static const QSslCertificate cert(read("cert.pem"), QSsl::Pem);
    return cert;
}

QSslConfiguration server_configuration()
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(certificate());
    c.setPrivateKey(QSslKey(read("key.pem"), QSsl::Rsa, QSsl::Pem));
    c.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    return c;
}

void trust()
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    // Repeated calls do not add the certificate twice.
    if (c.caCertificates().contains(certificate()))
        return;
    c.addCaCertificate(certificate());
    QSslConfiguration::setDefaultConfiguration(c);
}

} // namespace TestTls
