#pragma once

#include <QByteArray>
#include <QString>

namespace local_service {

// Passwords are kept as PBKDF2-SHA256 of a random salt; tokens and codes as their
// SHA-256, so the store never holds a secret that works when read.
namespace Credentials {

struct PasswordHash
{
    QByteArray salt;
    QByteArray hash;
    int rounds = 0;
};

PasswordHash hash_password(const QString &password, int rounds);
bool verify_password(const QString &password, const PasswordHash &stored);
// A random secret of `bytes` bytes from the system's secure source, base64url.
QString new_secret(int bytes = 32);
// Six random decimal digits.
QString new_code();
// Hex SHA-256 of a secret's UTF-8.
QString digest(const QString &secret);
// Compares without an early exit, so timing tells nothing about where they differ.
bool same(const QByteArray &a, const QByteArray &b);

} // namespace Credentials
} // namespace local_service
