#version 440
// The checker's halo: the sheet's frame drawn larger under the disc. The vertex colour
// (premultiplied, halved) carries only the opacity; the colour is the tint.
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 color;
layout(location = 0) out vec2 v_uv;
layout(location = 1) out float v_alpha;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 tint;
    vec4 cell;
    vec4 texel;
};
out gl_PerVertex { vec4 gl_Position; };

void main()
{
    v_uv = texcoord;
    v_alpha = color.a * qt_Opacity;
    gl_Position = qt_Matrix * position;
}
