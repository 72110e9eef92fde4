#pragma once

// Writes v into field when it differs; true when it did, so the caller signals the change
// only then (bindings and uploads see no change that is none).
template <typename T> bool put_changed(T &field, const T &v)
{
    if (field == v)
        return false;
    field = v;
    return true;
}
