#version 440
// A soft vertical band of light, transparent at both sides and brightest in the middle.
// Alpha stays 0 so that, blended premultiplied, it adds to what lies beneath.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 tint;
};

void main()
{
    float g = 1.0 - abs(qt_TexCoord0.x * 2.0 - 1.0);
    fragColor = vec4(tint.rgb * g * tint.a * qt_Opacity, 0.0);
}
