#pragma once

#include "core/backend/remember_bridge.h"

#include <QMap>
#include <QString>
#include <memory>

// A key store held in memory and a real AES-256-GCM cipher (OpenSSL), standing in for
// the Android key store in tests. Keys never leave the store object, as on a device.
class TestRememberBridge final : public RememberBridge
{
public:
    struct KeyStore
    {
        QMap<QString, QByteArray> keys; // alias -> 32 raw bytes
        int generated = 0;
        QByteArray last_iv;
    };

    // The process-wide store (a "device"), shared by every bridge made without one.
    static std::shared_ptr<KeyStore> device();
    // Installs bridges on the shared store for every RememberStore made afterwards.
    static void install();
    static void uninstall();

    explicit TestRememberBridge(std::shared_ptr<KeyStore> store = device());

    // The named step fails with an exception as the platform would throw it.
    QString fail_step;

    bool available() const override { return true; }
    RememberStep open_key_store() override;
    RememberStep contains_alias(const QString &alias, bool *present) override;
    RememberStep generate_key(const QString &alias) override;
    RememberStep get_key(const QString &alias, std::unique_ptr<Key> *key) override;
    RememberStep encrypt(const Key &key, const QByteArray &plain, QByteArray *iv, QByteArray *data) override;
    RememberStep decrypt(const Key &key, const QByteArray &iv, const QByteArray &data, QByteArray *plain) override;
    void delete_entry(const QString &alias) override;

private:
    bool injected(const QString &step, RememberStep *out) const;
    std::shared_ptr<KeyStore> _store;
};
