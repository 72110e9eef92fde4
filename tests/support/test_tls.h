#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>

// The test certificate for 127.0.0.1 made when the build is configured.
namespace TestTls {

QSslCertificate certificate();
// The server side: the certificate and its key.
QSslConfiguration server_configuration();
// Adds the certificate to this process's trusted authorities; peers are still verified.
void trust();

} // namespace TestTls
