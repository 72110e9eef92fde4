#version 440
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texcoord;
layout(location = 0) out vec2 v_uv;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float time;
    float seed;
    float power;
};
out gl_PerVertex { vec4 gl_Position; };

void main()
{
    v_uv = texcoord;
    gl_Position = qt_Matrix * position;
}
