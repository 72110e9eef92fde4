#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

// Calls an operation of a collaborator found by name (a seat card, a dock, a button) whose
// class this library does not link: the first invokable method of that name and arity;
// each argument is converted to the parameter's type. A missing object or method is
// skipped and gives an invalid value.
namespace LudoCalls {
bool has(const QObject *obj, const char *method);
QVariant call(QObject *obj, const char *method, const QVariantList &args = {});
} // namespace LudoCalls
