#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// Bytes from the operating system's cryptographically secure source, for identifiers
// and secrets (sign-in ids, verifiers, tokens, salts).
namespace SecureRandom {

inline QByteArray bytes(int n)
{
    QByteArray raw(n, Qt::Uninitialized);
    QRandomGenerator *rng = QRandomGenerator::system();
    for (char &c : raw)
        c = char(rng->bounded(256));
    return raw;
}

} // namespace SecureRandom
