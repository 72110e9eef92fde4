#pragma once

#include "core/backend/remember_bridge.h"

#include <QJsonObject>
#include <QString>
#include <memory>

// The secret half of a remembered login, kept on the device encrypted with AES-256-GCM
// under a key that never leaves the Android key store. Without the key store every
// operation reports failure, so a login cannot be remembered there.
class RememberStore
{
public:
    static inline const QString FILE_NAME = QStringLiteral("remember_session.cfg");
    static inline const QString KEY_ALIAS = QStringLiteral("torva.remember.v1");
    static constexpr int PURPOSE_ENCRYPT_DECRYPT = 3;
    static constexpr int IV_BYTES = 12;

    // Without a bridge, the platform's.
    explicit RememberStore(std::unique_ptr<RememberBridge> bridge = {});

    // The file in the app's data directory.
    static QString PATH();

    bool available() const;
    // True only when every step up to the final rename worked.
    bool save_session(const QJsonObject &data);
    // The decrypted object; {} on any failure.
    QJsonObject load_session();
    // Deletes the file, its temporary file and the key.
    void clear();

private:
    std::unique_ptr<RememberBridge::Key> get_key(bool create);
    static bool report(const RememberStep &step);

    std::unique_ptr<RememberBridge> _bridge;
};
