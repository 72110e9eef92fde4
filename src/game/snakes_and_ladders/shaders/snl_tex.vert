#version 440
// Board pieces and their effects: a picture times a premultiplied vertex colour. The
// colour's channels arrive halved, so a tint may brighten up to twice.
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 color;
layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec4 v_color;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
out gl_PerVertex { vec4 gl_Position; };

void main()
{
    v_uv = texcoord;
    v_color = vec4(color.rgb * 2.0, color.a) * qt_Opacity;
    gl_Position = qt_Matrix * position;
}
