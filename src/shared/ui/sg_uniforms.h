#pragma once

#include <QByteArray>
#include <QMatrix4x4>
#include <QSGMaterialShader>

#include <cstring>

// The head every item shader of ours shares in its uniform block: the combined matrix at 0
// and the opacity at 64. Writes what the render state marks dirty; true when it wrote.
inline bool write_matrix_and_opacity(QSGMaterialShader::RenderState &state, QByteArray *buf)
{
    bool changed = false;
    if (state.isMatrixDirty()) {
        const QMatrix4x4 m = state.combinedMatrix();
        std::memcpy(buf->data(), m.constData(), 64);
        changed = true;
    }
    if (state.isOpacityDirty()) {
        const float o = state.opacity();
        std::memcpy(buf->data() + 64, &o, 4);
        changed = true;
    }
    return changed;
}
