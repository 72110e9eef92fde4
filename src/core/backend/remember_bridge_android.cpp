// The Android key store and cipher, reached through JNI.
#include "core/backend/remember_bridge.h"

#include <QtGlobal>

#ifdef Q_OS_ANDROID

#include <QJniEnvironment>
#include <QJniObject>

namespace {

const char *KEY_STORE = "AndroidKeyStore";
const char *TRANSFORMATION = "AES/GCM/NoPadding";
// Android's PURPOSE_ENCRYPT (1) combined with PURPOSE_DECRYPT (2). The key store refuses a key for
// purposes not named at creation, so both are needed.
constexpr jint PURPOSES = 3; // encrypt | decrypt
constexpr jint ENCRYPT_MODE = 1;
constexpr jint DECRYPT_MODE = 2;
constexpr jint KEY_BITS = 256;
constexpr jint TAG_BITS = 128;
// JNI descriptors of KeyGenerator.init and Cipher.init with a parameter set; the Java
// package names are the platform's own.
const char *KEY_GENERATOR_INIT = "(Ljava/security/spec/AlgorithmParameterSpec;)V";
// Cipher.init has several overloads, so the descriptor is spelled out to select the one taking a
// parameter set.
const char *CIPHER_INIT_WITH_PARAMS = "(ILjava/security/Key;Ljava/security/spec/AlgorithmParameterSpec;)V";

// Wraps a reference to the Java key object, not key bytes. QJniObject holds a global reference, so
// the key stays valid after the call that fetched it. encrypt and decrypt cast to this type
// unchecked, so they accept only keys from this bridge's get_key.
class AndroidKey final : public RememberBridge::Key
{
public:
    explicit AndroidKey(QJniObject key) : key(std::move(key)) {}
    QJniObject key;
};

// A pending Java exception (taken and cleared) or a missing value fails the step.
RememberStep check(QJniEnvironment &env, const char *step, const QJniObject *value = nullptr)
{
    // Most JNI calls are not allowed while an exception is pending, so it is cleared before
    // toString is called for the text.
    if (env->ExceptionCheck()) {
        jthrowable thrown = env->ExceptionOccurred();
        env->ExceptionClear();
        QString text;
        if (thrown) {
            QJniObject t(thrown);
            text = t.callObjectMethod("toString", "()Ljava/lang/String;").toString();
            // toString is Java code and could throw as well; nothing may stay pending for the next
            // JNI call.
            env->ExceptionClear();
            env->DeleteLocalRef(thrown);
        }
        return RememberStep::failed(QString::fromLatin1(step), text);
    }
    // Catches a null result without a pending exception; the step then fails with empty exception
    // text.
    if (value && !value->isValid())
        return RememberStep::failed(QString::fromLatin1(step));
    return RememberStep::done();
}

QJniObject jstr(const QString &s)
{
    return QJniObject::fromString(s);
}

// Builds a one-element String[], the form in which Java varargs such as setBlockModes(String...)
// are received through JNI.
QJniObject string_array(QJniEnvironment &env, const char *one)
{
    jclass string_class = env->FindClass("java/lang/String");
    jobjectArray arr = env->NewObjectArray(1, string_class, QJniObject::fromString(QString::fromLatin1(one)).object());
    env->DeleteLocalRef(string_class);
    // QJniObject takes its own global reference, so the local one can be deleted straight away
    // instead of lasting until the native frame ends.
    QJniObject out(arr);
    env->DeleteLocalRef(arr);
    return out;
}

// Copies the bytes into a new Java array; later changes to the QByteArray do not reach it.
QJniObject byte_array(QJniEnvironment &env, const QByteArray &bytes)
{
    jbyteArray arr = env->NewByteArray(jsize(bytes.size()));
    env->SetByteArrayRegion(arr, 0, jsize(bytes.size()), reinterpret_cast<const jbyte *>(bytes.constData()));
    QJniObject out(arr);
    env->DeleteLocalRef(arr);
    return out;
}

// Guards bytes_of, whose cast to jbyteArray is not checked at run time. "[B" is the JNI name of
// byte[].
bool is_byte_array(QJniEnvironment &env, const QJniObject &o)
{
    if (!o.isValid())
        return false;
    jclass cls = env->FindClass("[B");
    const bool yes = env->IsInstanceOf(o.object(), cls);
    env->DeleteLocalRef(cls);
    return yes;
}

// The object must be a valid byte[]. The buffer may start uninitialised because GetByteArrayRegion
// fills all n bytes.
QByteArray bytes_of(QJniEnvironment &env, const QJniObject &o)
{
    auto arr = static_cast<jbyteArray>(o.object());
    const jsize n = env->GetArrayLength(arr);
    QByteArray out(n, Qt::Uninitialized);
    env->GetByteArrayRegion(arr, 0, n, reinterpret_cast<jbyte *>(out.data()));
    return out;
}

// _store is the only state kept between calls. open_key_store has to succeed before contains_alias
// and get_key, which call methods on it; generate_key names the key store itself, and encrypt and
// decrypt need only the key.
class AndroidBridge final : public RememberBridge
{
public:
    // Only looks up the KeyStore class; it neither opens the store nor touches a key.
    bool available() const override
    {
        QJniEnvironment env;
        return env.isValid() && env.findClass("java/security/KeyStore") != nullptr;
    }

    RememberStep open_key_store() override
    {
        QJniEnvironment env;
        _store = QJniObject::callStaticObjectMethod("java/security/KeyStore", "getInstance",
                                                    "(Ljava/lang/String;)Ljava/security/KeyStore;",
                                                    jstr(QString::fromLatin1(KEY_STORE)).object<jstring>());
        RememberStep s = check(env, "KeyStore.getInstance", &_store);
        if (!s.ok())
            return s;
        // A KeyStore must be loaded before its entries can be used; the null parameter is the
        // usual form for AndroidKeyStore, which reads no stream or password.
        _store.callMethod<void>("load", "(Ljava/security/KeyStore$LoadStoreParameter;)V", nullptr);
        return check(env, "KeyStore.load");
    }

    RememberStep contains_alias(const QString &alias, bool *present) override
    {
        QJniEnvironment env;
        // The returned value means nothing if the call threw, so it counts only together with a
        // successful step.
        const jboolean has = _store.callMethod<jboolean>("containsAlias", "(Ljava/lang/String;)Z",
                                                         jstr(alias).object<jstring>());
        RememberStep s = check(env, "KeyStore.containsAlias");
        *present = s.ok() && has;
        return s;
    }

    // Sets up the key's parameters, then has the key store create it under the alias. Each step is
    // checked before the next, so the returned name tells where it stopped.
    RememberStep generate_key(const QString &alias) override
    {
        QJniEnvironment env;
        QJniObject builder("android/security/keystore/KeyGenParameterSpec$Builder", "(Ljava/lang/String;I)V",
                           jstr(alias).object<jstring>(), PURPOSES);
        RememberStep s = check(env, "KeyGenParameterSpec.Builder", &builder);
        if (!s.ok())
            return s;
        // Shared by the two setters that take a String array. They change the builder in place and
        // return it, so the returned object can be ignored.
        const char *builder_sig = "([Ljava/lang/String;)Landroid/security/keystore/KeyGenParameterSpec$Builder;";
        QJniObject modes = string_array(env, "GCM");
        builder.callObjectMethod("setBlockModes", builder_sig, modes.object<jobjectArray>());
        if (!(s = check(env, "setBlockModes")).ok())
            return s;
        QJniObject paddings = string_array(env, "NoPadding");
        builder.callObjectMethod("setEncryptionPaddings", builder_sig, paddings.object<jobjectArray>());
        if (!(s = check(env, "setEncryptionPaddings")).ok())
            return s;
        builder.callObjectMethod("setKeySize", "(I)Landroid/security/keystore/KeyGenParameterSpec$Builder;", KEY_BITS);
        if (!(s = check(env, "setKeySize")).ok())
            return s;
        QJniObject params = builder.callObjectMethod("build", "()Landroid/security/keystore/KeyGenParameterSpec;");
        if (!(s = check(env, "KeyGenParameterSpec.build", &params)).ok())
            return s;
        // Naming AndroidKeyStore as the provider makes the key live in the key store; the default
        // provider would return an ordinary key in memory, with nothing stored under the alias.
        QJniObject generator = QJniObject::callStaticObjectMethod(
            "javax/crypto/KeyGenerator", "getInstance", "(Ljava/lang/String;Ljava/lang/String;)Ljavax/crypto/KeyGenerator;",
            jstr(QStringLiteral("AES")).object<jstring>(), jstr(QString::fromLatin1(KEY_STORE)).object<jstring>());
        if (!(s = check(env, "KeyGenerator.getInstance", &generator)).ok())
            return s;
        generator.callMethod<void>("init", KEY_GENERATOR_INIT, params.object());
        if (!(s = check(env, "KeyGenerator.init")).ok())
            return s;
        // The returned key is only tested for presence and then dropped; get_key fetches it later
        // by alias.
        QJniObject key = generator.callObjectMethod("generateKey", "()Ljavax/crypto/SecretKey;");
        return check(env, "generateKey", &key);
    }

    // An alias without an entry makes getEntry return null, which check reports as a failure with
    // no exception text. The output is assigned only after both steps succeed.
    RememberStep get_key(const QString &alias, std::unique_ptr<Key> *key) override
    {
        QJniEnvironment env;
        QJniObject entry = _store.callObjectMethod(
            "getEntry", "(Ljava/lang/String;Ljava/security/KeyStore$ProtectionParameter;)Ljava/security/KeyStore$Entry;",
            jstr(alias).object<jstring>(), nullptr);
        RememberStep s = check(env, "KeyStore.getEntry", &entry);
        if (!s.ok())
            return s;
        QJniObject secret = entry.callObjectMethod("getSecretKey", "()Ljavax/crypto/SecretKey;");
        if (!(s = check(env, "getSecretKey", &secret)).ok())
            return s;
        *key = std::make_unique<AndroidKey>(secret);
        return s;
    }

    RememberStep encrypt(const Key &key, const QByteArray &plain, QByteArray *iv, QByteArray *data) override
    {
        QJniEnvironment env;
        QJniObject cipher = cipher_instance();
        RememberStep s = check(env, "Cipher.getInstance", &cipher);
        if (!s.ok())
            return s;
        // No IV is passed in, so the cipher generates one. AndroidKeyStore keys by default reject
        // an IV chosen by the caller when encrypting.
        cipher.callMethod<void>("init", "(ILjava/security/Key;)V", ENCRYPT_MODE,
                                static_cast<const AndroidKey &>(key).key.object());
        if (!(s = check(env, "Cipher.init (encrypt)")).ok())
            return s;
        QJniObject input = byte_array(env, plain);
        // GCM adds no padding, and doFinal appends the tag: 20 bytes of plain text give 36 bytes.
        QJniObject sealed = cipher.callObjectMethod("doFinal", "([B)[B", input.object<jbyteArray>());
        if (!(s = check(env, "Cipher.doFinal (encrypt)", &sealed)).ok())
            return s;
        // decrypt can't work without this IV, so callers must keep it with the data.
        QJniObject nonce = cipher.callObjectMethod("getIV", "()[B");
        if (!(s = check(env, "Cipher.getIV", &nonce)).ok())
            return s;
        // Both results are tested before either output is written, so a failure leaves data and iv
        // as they were.
        if (!is_byte_array(env, sealed))
            return RememberStep::failed(QStringLiteral("Cipher.doFinal (encrypt)"));
        if (!is_byte_array(env, nonce))
            return RememberStep::failed(QStringLiteral("Cipher.getIV"));
        *data = bytes_of(env, sealed);
        *iv = bytes_of(env, nonce);
        return s;
    }

    // Needs the same key, the IV from encrypt, and the data with its tag still attached; 36 bytes
    // of data give back 20. plain is written only on success.
    RememberStep decrypt(const Key &key, const QByteArray &iv, const QByteArray &data, QByteArray *plain) override
    {
        QJniEnvironment env;
        QJniObject cipher = cipher_instance();
        RememberStep s = check(env, "Cipher.getInstance", &cipher);
        if (!s.ok())
            return s;
        QJniObject nonce = byte_array(env, iv);
        // The tag length is given in bits: 128 matches the 16 bytes at the end of the data.
        QJniObject params("javax/crypto/spec/GCMParameterSpec", "(I[B)V", TAG_BITS, nonce.object<jbyteArray>());
        if (!(s = check(env, "GCMParameterSpec", &params)).ok())
            return s;
        cipher.callMethod<void>("init", CIPHER_INIT_WITH_PARAMS, DECRYPT_MODE,
                                static_cast<const AndroidKey &>(key).key.object(), params.object());
        if (!(s = check(env, "Cipher.init (decrypt)")).ok())
            return s;
        QJniObject input = byte_array(env, data);
        // The tag is verified here, so altered data, a different IV or another key yields no plain
        // text.
        QJniObject opened = cipher.callObjectMethod("doFinal", "([B)[B", input.object<jbyteArray>());
        if (!(s = check(env, "Cipher.doFinal (decrypt)", &opened)).ok())
            return s;
        *plain = bytes_of(env, opened);
        return s;
    }

    // Opens the store itself, so it also works on a bridge that has not been opened yet; _store is
    // replaced on the way.
    void delete_entry(const QString &alias) override
    {
        QJniEnvironment env;
        if (!open_key_store().ok())
            return;
        _store.callMethod<void>("deleteEntry", "(Ljava/lang/String;)V", jstr(alias).object<jstring>());
        // Clears a failure from deleteEntry, since a pending exception would disturb the next JNI
        // call on this thread.
        env->ExceptionClear();
    }

private:
    // Each operation gets a new Cipher, so no mode or IV carries over from an earlier one. The
    // result may be invalid; the caller passes it to check.
    static QJniObject cipher_instance()
    {
        return QJniObject::callStaticObjectMethod("javax/crypto/Cipher", "getInstance",
                                                  "(Ljava/lang/String;)Ljavax/crypto/Cipher;",
                                                  jstr(QString::fromLatin1(TRANSFORMATION)).object<jstring>());
    }

    // Invalid until open_key_store has run.
    QJniObject _store;
};

} // namespace

// Sits outside the unnamed namespace so that create_platform can link to it.
std::unique_ptr<RememberBridge> make_android_remember_bridge()
{
    return std::make_unique<AndroidBridge>();
}

#endif // Q_OS_ANDROID
