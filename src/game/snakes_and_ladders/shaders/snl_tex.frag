#version 440
layout(location = 0) in vec2 v_uv;
layout(location = 1) in vec4 v_color;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D tex;

void main()
{
    vec4 c = texture(tex, v_uv) * v_color;
    fragColor = vec4(min(c.rgb, vec3(c.a)), c.a);
}
