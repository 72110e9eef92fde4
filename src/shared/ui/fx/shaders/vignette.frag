#version 440
// The edge pulse: vignette_color over the screen's edges, fading towards the centre.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 vignette_color;
    float vignette_strength;
    float vignette_radius;
    float vignette_softness;
};

void main()
{
    // 0 at the centre, 1 at the middle of each side, about 1.41 in the corners
    float dist = length(qt_TexCoord0 - vec2(0.5)) * 2.0;
    float edge = smoothstep(vignette_radius, vignette_radius + vignette_softness, dist) * vignette_strength;
    float a = clamp(edge, 0.0, 1.0) * vignette_color.a * qt_Opacity;
    fragColor = vec4(vignette_color.rgb * a, a);
}
