#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <utility>

// A sectioned key-value text file with typed values. Text, whole and real numbers,
// truth values, bytes, null, lists and maps survive a round trip. Saved atomically.
//
//   [section]
//   text="a \"quoted\" value"
//   real=0.4
//   count=3
//   flag=true
//   blob=bytes:aGVsbG8=
//   list=json:[1,"a"]
class ConfigFile
{
public:
    enum Error { OK = 0, ERR_FILE_NOT_FOUND = 7, ERR_FILE_CANT_OPEN = 12, ERR_FILE_CANT_WRITE = 15, ERR_PARSE = 43 };

    // Replaces the contents with the file's. On failure the contents are empty.
    Error load(const QString &path);
    // Parses text (the file format) into the contents.
    Error parse(const QString &text);
    // Writes the whole file through a temporary file and a rename.
    Error save(const QString &path) const;
    QString to_text() const;

    QVariant get_value(const QString &section, const QString &key, const QVariant &default_value = {}) const;
    void set_value(const QString &section, const QString &key, const QVariant &value);
    bool has_section(const QString &section) const;
    bool has_section_key(const QString &section, const QString &key) const;
    QStringList get_sections() const;
    QStringList get_section_keys(const QString &section) const;
    void erase_section(const QString &section);
    void erase_section_key(const QString &section, const QString &key);
    void clear();

private:
    using Section = QVector<std::pair<QString, QVariant>>;
    QVector<std::pair<QString, Section>> _sections;
    Section *find_section(const QString &name);
    const Section *find_section(const QString &name) const;
};
