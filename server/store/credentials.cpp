/*
 * Derives and checks password hashes and makes random secrets and codes. Each hash carries its own
 * salt and round count, so verify_password() can repeat the derivation even after new passwords
 * use another count.
 */
#include "store/credentials.h"

#include "core/secure_random.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace local_service::Credentials {

namespace {

QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, 32);
}

} // namespace

PasswordHash hash_password(const QString &password, int rounds)
{
    PasswordHash h;
    // A count of zero or less becomes 1, since verify_password() rejects a hash without rounds.
    h.rounds = qMax(1, rounds);
    h.salt = SecureRandom::bytes(16);
    h.hash = derive(password, h.salt, h.rounds);
    return h;
}

bool verify_password(const QString &password, const PasswordHash &stored)
{
    // An account made without a password has no hash, so no input matches it, not even an empty
    // one.
    if (stored.hash.isEmpty() || stored.salt.isEmpty() || stored.rounds <= 0)
        return false;
    return same(derive(password, stored.salt, stored.rounds), stored.hash);
}

QString new_secret(int bytes)
{
    // Without the padding, 32 bytes give 43 characters.
    return QString::fromLatin1(SecureRandom::bytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString new_code()
{
    // The draw lies in 0 to 999999 and is padded with zeros, so 42 becomes 000042.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

QString digest(const QString &secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool same(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace local_service::Credentials
