#version 440
// The painted plate: an arena mood maps the picture's light through a four-colour ramp,
// keeping part of the painted colour on the playing field (rest) and on water; the
// lantern's warm lights brighten by lamp_gain and follow the lantern's level (lamp, 1 at
// rest); a flare lifts the whole plate; a sway map (red: how much a place may move) makes
// water and leaves sway, wind times as far (1 at rest).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float flare;
    float time;
    float mood;
    float lamp_gain;
    float mood_rest;
    float mood_gain;
    float mood_lift;
    float mood_water;
    float sway;
    float lamp;
    float wind;
    vec3 ramp0;
    vec3 ramp1;
    vec3 ramp2;
    vec3 ramp3;
    vec3 field_top;
    vec3 field_low;
    vec2 plate_px;
};
layout(binding = 1) uniform sampler2D source;
layout(binding = 2) uniform sampler2D sway_tex;

vec3 ramp(float l)
{
    if (l < 1.0 / 3.0)
        return mix(ramp0, ramp1, l * 3.0);
    if (l < 2.0 / 3.0)
        return mix(ramp1, ramp2, (l - 1.0 / 3.0) * 3.0);
    return mix(ramp2, ramp3, (l - 2.0 / 3.0) * 3.0);
}

void main()
{
    vec2 uv = qt_TexCoord0;
    if (sway > 0.5) {
        float s = texture(sway_tex, uv).r;
        s *= wind;
        uv.x += s * 0.0035 * sin(time * 1.3 + uv.y * 40.0);
        uv.y += s * 0.0015 * sin(time * 0.9 + uv.x * 31.0);
    }
    vec4 c = texture(source, uv);
    vec3 col = c.rgb / max(c.a, 0.0001);
    if (mood > 0.5) {
        float l = clamp(dot(col, vec3(0.299, 0.587, 0.114)) * mood_gain + mood_lift, 0.0, 1.0);
        vec2 p = uv * plate_px;
        float t = clamp((p.y - field_top.z) / max(field_low.z - field_top.z, 1.0), 0.0, 1.0);
        float left = mix(field_top.x, field_low.x, t);
        float right = mix(field_top.y, field_low.y, t);
        float inside = step(field_top.z, p.y) * step(p.y, field_low.z) * step(left, p.x) * step(p.x, right);
        float wet = smoothstep(0.02, 0.15, col.b - max(col.r, col.g));
        float amount = (1.0 - inside * mood_rest) * mix(1.0, mood_water, wet);
        col = mix(col, ramp(l), amount);
    }
    float warm = smoothstep(0.5, 0.9, dot(col, vec3(0.55, 0.35, 0.1)));
    // At lamp 1 the factor is exactly lamp_gain: the picture is as without a lantern.
    float gain = lamp_gain * max(1.0 + 0.16 * (lamp - 1.0), 0.0);
    col *= mix(1.0, gain, warm * 0.5);
    col += flare * 0.22 * vec3(1.0, 0.92, 0.75) * (0.5 + 0.5 * col);
    fragColor = vec4(col * c.a, c.a) * qt_Opacity;
}
