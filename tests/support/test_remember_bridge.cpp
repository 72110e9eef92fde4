/*
 * Plays the key store's steps in memory, so code using RememberBridge can be tested with real
 * encryption and with a failure at a chosen step. A key is generated under an alias, fetched as a
 * TestKey and passed to encrypt or decrypt, while the raw bytes stay in a KeyStore that several
 * bridges may share. Each step that reports a result first asks injected whether it has to fail,
 * before it touches the store or its outputs.
 */
#include "support/test_remember_bridge.h"

#include <QRandomGenerator>
#include <openssl/evp.h>

namespace {

// Length of the GCM tag, which encrypt appends to the ciphertext and decrypt splits off again.
constexpr int TAG_BYTES = 16;

// Carries its own QByteArray of the key, so a key already fetched keeps working after delete_entry
// removes its alias.
class TestKey final : public RememberBridge::Key
{
public:
    explicit TestKey(QByteArray raw) : raw(std::move(raw)) {}
    QByteArray raw;
};

QByteArray random_bytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (auto &b : out)
        b = char(QRandomGenerator::system()->bounded(256));
    return out;
}

// Frees the OpenSSL context on every way out, including the early returns on failure.
struct Ctx
{
    EVP_CIPHER_CTX *p = EVP_CIPHER_CTX_new();
    ~Ctx() { EVP_CIPHER_CTX_free(p); }
};

const auto *uc(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

} // namespace

// The static pointer keeps the store alive between bridges, so keys made through one bridge are
// found by the next, as after an app restart.
std::shared_ptr<TestRememberBridge::KeyStore> TestRememberBridge::device()
{
    static auto store = std::make_shared<KeyStore>();
    return store;
}

void TestRememberBridge::install()
{
    RememberBridge::set_platform_factory_for_test([] { return std::make_unique<TestRememberBridge>(); });
}

void TestRememberBridge::uninstall()
{
    RememberBridge::set_platform_factory_for_test({});
}

TestRememberBridge::TestRememberBridge(std::shared_ptr<KeyStore> store) : _store(std::move(store)) {}

// Compares by exact text, so fail_step has to match a step name used below, for example
// "Cipher.init (encrypt)". When it returns false, out is left untouched.
bool TestRememberBridge::injected(const QString &step, RememberStep *out) const
{
    if (fail_step != step)
        return false;
    *out = RememberStep::failed(step, QStringLiteral("java.lang.IllegalStateException: injected failure"));
    return true;
}

RememberStep TestRememberBridge::open_key_store()
{
    RememberStep s;
    if (injected(QStringLiteral("KeyStore.getInstance"), &s) || injected(QStringLiteral("KeyStore.load"), &s))
        return s;
    return RememberStep::done();
}

RememberStep TestRememberBridge::contains_alias(const QString &alias, bool *present)
{
    RememberStep s;
    if (injected(QStringLiteral("KeyStore.containsAlias"), &s))
        return s;
    *present = _store->keys.contains(alias);
    return RememberStep::done();
}

RememberStep TestRememberBridge::generate_key(const QString &alias)
{
    RememberStep s;
    // One call here stands for a chain of platform calls, each of which can be made to fail by
    // name. All are checked before the insert, so an injected failure leaves keys and the counter
    // as they were.
    for (const char *step : {"KeyGenParameterSpec.Builder", "setBlockModes", "setEncryptionPaddings", "setKeySize",
                             "KeyGenParameterSpec.build", "KeyGenerator.getInstance", "KeyGenerator.init",
                             "generateKey"})
        if (injected(QString::fromLatin1(step), &s))
            return s;
    // 32 bytes make an AES-256 key. Generating again under the same alias replaces the key, and
    // data encrypted with the old one then fails its tag check.
    _store->keys.insert(alias, random_bytes(32));
    ++_store->generated;
    return RememberStep::done();
}

RememberStep TestRememberBridge::get_key(const QString &alias, std::unique_ptr<Key> *key)
{
    RememberStep s;
    if (injected(QStringLiteral("KeyStore.getEntry"), &s) || injected(QStringLiteral("getSecretKey"), &s))
        return s;
    // A missing alias fails without exception text, unlike an injected failure of the same step.
    if (!_store->keys.contains(alias))
        return RememberStep::failed(QStringLiteral("KeyStore.getEntry"));
    *key = std::make_unique<TestKey>(_store->keys.value(alias));
    return RememberStep::done();
}

RememberStep TestRememberBridge::encrypt(const Key &key, const QByteArray &plain, QByteArray *iv, QByteArray *data)
{
    RememberStep s;
    for (const char *step : {"Cipher.getInstance", "Cipher.init (encrypt)", "Cipher.doFinal (encrypt)", "Cipher.getIV"})
        if (injected(QString::fromLatin1(step), &s))
            return s;
    // The cast is unchecked: the key must be a TestKey, as get_key hands out.
    const QByteArray &raw = static_cast<const TestKey &>(key).raw;
    // A fresh nonce for each call, since GCM must not reuse one under the same key. 12 bytes is
    // OpenSSL's default GCM length, so no length has to be set here.
    const QByteArray nonce = random_bytes(12);
    Ctx ctx;
    QByteArray out(plain.size() + TAG_BYTES, Qt::Uninitialized);
    int len = 0, tail = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_EncryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, uc(raw), uc(nonce)) != 1)
        return RememberStep::failed(QStringLiteral("Cipher.init (encrypt)"), QStringLiteral("EVP_EncryptInit_ex"));
    if (EVP_EncryptUpdate(ctx.p, o, &len, uc(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.p, o + len, &tail) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_GET_TAG, TAG_BYTES, o + len + tail) != 1)
        return RememberStep::failed(QStringLiteral("Cipher.doFinal (encrypt)"), QStringLiteral("EVP_EncryptFinal_ex"));
    // GCM adds no padding, so 20 bytes of plain text give 20 of ciphertext plus the 16-byte tag,
    // 36 in all.
    out.resize(len + tail + TAG_BYTES);
    *iv = nonce;
    *data = out;
    _store->last_iv = nonce;
    return RememberStep::done();
}

RememberStep TestRememberBridge::decrypt(const Key &key, const QByteArray &iv, const QByteArray &data, QByteArray *plain)
{
    RememberStep s;
    for (const char *step : {"Cipher.getInstance", "GCMParameterSpec", "Cipher.init (decrypt)", "Cipher.doFinal (decrypt)"})
        if (injected(QString::fromLatin1(step), &s))
            return s;
    const QByteArray bad_tag = QByteArrayLiteral("javax.crypto.AEADBadTagException: mac check in GCM failed");
    // Data too short to hold a tag is reported like a failed tag check.
    if (data.size() < TAG_BYTES)
        return RememberStep::failed(QStringLiteral("Cipher.doFinal (decrypt)"), QString::fromLatin1(bad_tag));
    const QByteArray &raw = static_cast<const TestKey &>(key).raw;
    const QByteArray body = data.left(data.size() - TAG_BYTES);
    QByteArray tag = data.right(TAG_BYTES);
    Ctx ctx;
    QByteArray out(body.size() + 16, Qt::Uninitialized);
    int len = 0, tail = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    // The order matters: the cipher is chosen first, then the IV length is set, and only then are
    // key and IV loaded, because the IV is read at the length set before.
    if (EVP_DecryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, int(iv.size()), nullptr) != 1
        || EVP_DecryptInit_ex(ctx.p, nullptr, nullptr, uc(raw), uc(iv)) != 1)
        return RememberStep::failed(QStringLiteral("Cipher.init (decrypt)"), QStringLiteral("EVP_DecryptInit_ex"));
    // The tag has to be set before the final call, which checks it. A wrong key, IV or altered
    // byte fails there, and plain is written only after it succeeds.
    if (EVP_DecryptUpdate(ctx.p, o, &len, uc(body), int(body.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_TAG, TAG_BYTES, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.p, o + len, &tail) != 1)
        return RememberStep::failed(QStringLiteral("Cipher.doFinal (decrypt)"), QString::fromLatin1(bad_tag));
    out.resize(len + tail);
    *plain = out;
    return RememberStep::done();
}

void TestRememberBridge::delete_entry(const QString &alias)
{
    _store->keys.remove(alias);
}
