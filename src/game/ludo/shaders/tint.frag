#version 440
// A colour multiplier over an item's layer; channels above 1 brighten. Alpha stays.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 modulate;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    fragColor = vec4(min(c.rgb * modulate.rgb, vec3(c.a)), c.a) * modulate.a * qt_Opacity;
}
