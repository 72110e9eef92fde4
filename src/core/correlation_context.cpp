/*
 * Keeps the current id in one static string; push() replaces it and returns a Popper that restores
 * the former one, so nested pushes must be undone in reverse order.
 */
#include "core/correlation_context.h"

#include <QRandomGenerator>

namespace {
QString &current_id()
{
    static QString id;
    return id;
}
} // namespace

CorrelationContext::Popper &CorrelationContext::Popper::operator=(Popper &&other) noexcept
{
    if (this != &other) {
        dispose();
        _previous = std::move(other._previous);
        _done = other._done;
        // The moved-from Popper is marked done, so the id is put back once, not twice.
        other._done = true;
    }
    return *this;
}

void CorrelationContext::Popper::dispose()
{
    if (_done)
        return;
    _done = true;
    current_id() = _previous;
}

QString CorrelationContext::current()
{
    return current_id();
}

QString CorrelationContext::new_id()
{
    static const char hex[] = "0123456789abcdef";
    QString id;
    id.reserve(8);
    const quint32 bits = QRandomGenerator::system()->generate();
    // Takes four bits at a time, lowest first: 0x12345678 gives 87654321.
    for (int i = 0; i < 8; ++i)
        id += QLatin1Char(hex[(bits >> (4 * i)) & 0xf]);
    return id;
}

CorrelationContext::Popper CorrelationContext::push(const QString &id)
{
    Popper popper(current_id());
    current_id() = id;
    return popper;
}
