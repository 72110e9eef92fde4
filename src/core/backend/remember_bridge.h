#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The outcome of one key-store or cipher call: empty step when it worked, else the
// step's name and the exception text (empty when a value was simply missing).
struct RememberStep
{
    QString step;
    QString exception;

    bool ok() const { return step.isEmpty(); }
    static RememberStep done() { return {}; }
    static RememberStep failed(const QString &step, const QString &exception = {}) { return {step, exception}; }
};

// The key store and AES-GCM cipher the remember-me store works through. On Android it
// calls the platform's KeyStore and Cipher classes; elsewhere nothing is available.
class RememberBridge
{
public:
    // A key held by the key store; never exported.
    class Key
    {
    public:
        virtual ~Key() = default;
    };

    virtual ~RememberBridge() = default;

    virtual bool available() const = 0;
    // "KeyStore.getInstance", "KeyStore.load".
    virtual RememberStep open_key_store() = 0;
    // "KeyStore.containsAlias".
    virtual RememberStep contains_alias(const QString &alias, bool *present) = 0;
    // An AES-256 GCM/NoPadding key for encrypt and decrypt: "KeyGenParameterSpec.Builder",
    // "setBlockModes", "setEncryptionPaddings", "setKeySize", "KeyGenParameterSpec.build",
    // "KeyGenerator.getInstance", "KeyGenerator.init", "generateKey".
    virtual RememberStep generate_key(const QString &alias) = 0;
    // "KeyStore.getEntry", "getSecretKey".
    virtual RememberStep get_key(const QString &alias, std::unique_ptr<Key> *key) = 0;
    // The cipher picks a fresh IV: "Cipher.getInstance", "Cipher.init (encrypt)",
    // "Cipher.doFinal (encrypt)", "Cipher.getIV". data is ciphertext then the 16-byte tag.
    virtual RememberStep encrypt(const Key &key, const QByteArray &plain, QByteArray *iv, QByteArray *data) = 0;
    // Tag length 128: "Cipher.getInstance", "GCMParameterSpec", "Cipher.init (decrypt)",
    // "Cipher.doFinal (decrypt)" (a wrong tag fails here).
    virtual RememberStep decrypt(const Key &key, const QByteArray &iv, const QByteArray &data, QByteArray *plain) = 0;
    // Opens the key store and deletes the alias's entry; errors are ignored.
    virtual void delete_entry(const QString &alias) = 0;

    // The bridge of this platform (or the one a test installed).
    static std::unique_ptr<RememberBridge> create_platform();
    // Tests install a bridge of their own for every store made afterwards; {} restores.
    static void set_platform_factory_for_test(std::function<std::unique_ptr<RememberBridge>()> factory);
};
