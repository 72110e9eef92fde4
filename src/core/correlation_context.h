#pragma once

#include <QString>

// The process-wide correlation id stamped on structured log records ("" when none).
// One value for the whole main thread: flows that interleave share it.
class CorrelationContext
{
public:
    // Puts back the id that was current when it was made. Disposing twice does nothing;
    // going out of scope disposes it.
    class Popper
    {
    public:
        explicit Popper(QString previous) : _previous(std::move(previous)) {}
        Popper(Popper &&other) noexcept : _previous(std::move(other._previous)), _done(other._done) { other._done = true; }
        Popper &operator=(Popper &&other) noexcept;
        Popper(const Popper &) = delete;
        Popper &operator=(const Popper &) = delete;
        ~Popper() { dispose(); }

        void dispose();

    private:
        QString _previous;
        bool _done = false;
    };

    static QString current();
    // 8 random lower-case hexadecimal digits; does not make the id current.
    static QString new_id();
    [[nodiscard]] static Popper push(const QString &id);
};
