#version 440
// A pawn turning to ice: its colours lift towards a pale ice while keeping their hue (a
// frozen red pawn still reads as red's) and a rim of frost grows as "amount" rises from
// 0 to 1.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float amount;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    vec3 ice = vec3(0.80, 0.92, 1.0) * c.a;
    // The rim: where alpha changes quickly the frost gathers first.
    float a1 = texture(source, qt_TexCoord0 + vec2(0.03, 0.0)).a;
    float a2 = texture(source, qt_TexCoord0 - vec2(0.0, 0.03)).a;
    float rim = clamp(abs(c.a - a1) + abs(c.a - a2), 0.0, 1.0);
    float k = clamp(amount, 0.0, 1.0);
    vec3 rgb = mix(c.rgb, c.rgb * 0.82 + ice * 0.18, k);
    rgb += vec3(0.85, 0.95, 1.0) * rim * k * c.a;
    fragColor = vec4(min(rgb, vec3(c.a)), c.a) * qt_Opacity;
}
