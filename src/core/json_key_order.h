#pragma once

#include <QByteArray>
#include <QStringList>

// QJsonObject sorts its keys. Where the order in which a peer wrote the members
// matters, this reads it back from the raw text.
namespace JsonKeyOrder {

// The member names of the top-level object of `json`, in the order written (a repeated
// name counts once, where it first stands). Empty when the text is not an object.
QStringList top_level_keys(const QByteArray &json);
// The same, with a repeated name listed each time it stands.
QStringList top_level_names(const QByteArray &json);

} // namespace JsonKeyOrder
