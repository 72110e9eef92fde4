/*
 * Keeps one JSON object on disk as an IV and ciphertext, under a key held by the bridge's key
 * store. Saving gets or makes the key, encrypts, writes a temporary file and renames it over
 * PATH(); loading checks the file first, then asks for an existing key and decrypts. Except for
 * the key's deletion, bridge steps pass through report(), which logs a failure so that the caller
 * can return early. Callers of get_key() must test available() first, because it uses _bridge
 * unchecked.
 */
#include "core/backend/remember_store.h"

#include "core/app_paths.h"
#include "core/backend/backend_files.h"
#include "core/config_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QMetaType>
#include <QVariant>
#include <QtDebug>

namespace {
const QString SECTION = QStringLiteral("encrypted");
}

RememberStore::RememberStore(std::unique_ptr<RememberBridge> bridge)
    : _bridge(bridge ? std::move(bridge) : RememberBridge::create_platform())
{
}

QString RememberStore::PATH()
{
    return AppPaths::data_file(FILE_NAME);
}

bool RememberStore::available() const
{
    return _bridge && _bridge->available();
}

bool RememberStore::report(const RememberStep &step)
{
    if (step.ok())
        return true;
    const QString detail = step.exception.isEmpty() ? QString() : QStringLiteral(": ") + step.exception;
    qWarning("RememberStore: %s failed%s", qUtf8Printable(step.step), qUtf8Printable(detail));
    return false;
}

// Null means a failed step, which has been logged, or an absent key with create false, which is a
// normal state and logs nothing.
std::unique_ptr<RememberBridge::Key> RememberStore::get_key(bool create)
{
    if (!report(_bridge->open_key_store()))
        return {};
    bool present = false;
    if (!report(_bridge->contains_alias(KEY_ALIAS, &present)))
        return {};
    if (!present) {
        if (!create)
            return {};
        if (!report(_bridge->generate_key(KEY_ALIAS)))
            return {};
    }
    std::unique_ptr<RememberBridge::Key> key;
    if (!report(_bridge->get_key(KEY_ALIAS, &key)))
        return {};
    return key;
}

bool RememberStore::save_session(const QJsonObject &data)
{
    if (!available())
        return false;
    auto key = get_key(true);
    if (!key)
        return false;
    QByteArray iv, sealed;
    if (!report(_bridge->encrypt(*key, QJsonDocument(data).toJson(QJsonDocument::Compact), &iv, &sealed)))
        return false;

    ConfigFile file;
    file.set_value(SECTION, QStringLiteral("iv"), iv);
    file.set_value(SECTION, QStringLiteral("data"), sealed);
    const QString tmp = PATH() + QStringLiteral(".tmp");
    if (file.save(tmp) != ConfigFile::OK) {
        QFile::remove(tmp);
        return false;
    }
    // Done before the rename, so PATH() receives a file whose permissions are already set.
    BackendFiles::make_private(tmp);
    if (BackendFiles::replace_file(tmp, PATH()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

QJsonObject RememberStore::load_session()
{
    if (!available())
        return {};
    ConfigFile file;
    if (file.load(PATH()) != ConfigFile::OK)
        return {};
    const QVariant iv = file.get_value(SECTION, QStringLiteral("iv"));
    const QVariant sealed = file.get_value(SECTION, QStringLiteral("data"));
    // A missing entry comes back as an invalid QVariant and fails the type test too, so an
    // incomplete file ends here before the key store is opened.
    if (iv.typeId() != QMetaType::QByteArray || iv.toByteArray().size() != IV_BYTES
        || sealed.typeId() != QMetaType::QByteArray)
        return {};
    // Loading does not create a key: a new one could not decrypt what an earlier one sealed.
    auto key = get_key(false);
    if (!key)
        return {};
    QByteArray plain;
    if (!report(_bridge->decrypt(*key, iv.toByteArray(), sealed.toByteArray(), &plain)))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(plain);
    return doc.isObject() ? doc.object() : QJsonObject();
}

void RememberStore::clear()
{
    // The files go first, whatever available() says, so the stored data is removed even without a
    // key store.
    QFile::remove(PATH());
    QFile::remove(PATH() + QStringLiteral(".tmp"));
    if (available())
        _bridge->delete_entry(KEY_ALIAS);
}
