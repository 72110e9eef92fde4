#include "core/backend/remember_bridge.h"

#include <QtGlobal>

#ifdef Q_OS_ANDROID
// Defined in the Android source, whose body is compiled under the same Q_OS_ANDROID condition;
// both signatures must match or linking fails.
std::unique_ptr<RememberBridge> make_android_remember_bridge();
#endif

namespace {

// No key store on this platform: nothing can be remembered.
class UnavailableBridge final : public RememberBridge
{
public:
    // Callers that go on regardless still get a failed step named after the call, with empty
    // exception text.
    bool available() const override { return false; }
    RememberStep open_key_store() override { return RememberStep::failed(QStringLiteral("KeyStore.getInstance")); }
    RememberStep contains_alias(const QString &, bool *present) override
    {
        *present = false;
        return RememberStep::failed(QStringLiteral("KeyStore.containsAlias"));
    }
    RememberStep generate_key(const QString &) override
    {
        return RememberStep::failed(QStringLiteral("KeyGenerator.getInstance"));
    }
    // The output pointers here and in encrypt and decrypt are left untouched, so callers must look
    // at the step before reading them.
    RememberStep get_key(const QString &, std::unique_ptr<Key> *) override
    {
        return RememberStep::failed(QStringLiteral("KeyStore.getEntry"));
    }
    RememberStep encrypt(const Key &, const QByteArray &, QByteArray *, QByteArray *) override
    {
        return RememberStep::failed(QStringLiteral("Cipher.getInstance"));
    }
    RememberStep decrypt(const Key &, const QByteArray &, const QByteArray &, QByteArray *) override
    {
        return RememberStep::failed(QStringLiteral("Cipher.getInstance"));
    }
    void delete_entry(const QString &) override {}
};

// A function-local static is built on first use, so it is ready even when called during static
// initialisation.
std::function<std::unique_ptr<RememberBridge>()> &test_factory()
{
    static std::function<std::unique_ptr<RememberBridge>()> factory;
    return factory;
}

} // namespace

std::unique_ptr<RememberBridge> RememberBridge::create_platform()
{
    // An empty std::function tests false, which is how installing {} brings back the platform's
    // bridge.
    if (test_factory())
        return test_factory()();
#ifdef Q_OS_ANDROID
    return make_android_remember_bridge();
#else
    return std::make_unique<UnavailableBridge>();
#endif
}

void RememberBridge::set_platform_factory_for_test(std::function<std::unique_ptr<RememberBridge>()> factory)
{
    test_factory() = std::move(factory);
}
