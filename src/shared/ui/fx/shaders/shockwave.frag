#version 440
// One ring of refraction running out from the centre; progress 0 starts, 1 is done.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float progress;
    float aspect;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 uv = qt_TexCoord0;
    vec2 p = (uv - vec2(0.5)) * vec2(aspect, 1.0);
    float dist = length(p);
    const float width = 0.12;
    float reach = 0.5 * length(vec2(aspect, 1.0)) + width;
    float x = (dist - progress * reach) / width;
    float band = 1.0 - smoothstep(0.0, 1.0, abs(x));
    float fade = 1.0 - progress;
    vec2 dir = dist > 0.0001 ? p / dist : vec2(0.0);
    vec2 offset = dir * sin(x * 3.14159265) * 0.035 * band * fade / vec2(aspect, 1.0);
    vec4 c = texture(source, uv - offset);
    float a = band * fade;
    // the crest of the wave catches a little light
    vec3 light = vec3(0.18) * band * fade * c.a;
    fragColor = vec4(c.rgb * a + light, c.a * a) * qt_Opacity;
}
