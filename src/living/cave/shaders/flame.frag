#version 440
// The campfire's flame, added to what lies under it: a tongue of fire that wavers on
// two layers of rising noise, taller and brighter as `power` rises (1 at rest, 1.55 lively).
layout(location = 0) in vec2 v_uv;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float time;
    float seed;
    float power;
};
layout(binding = 1) uniform sampler2D noise_tex;

void main()
{
    float y = 1.0 - v_uv.y;       // 0 at the logs, 1 at the top
    float x = (v_uv.x - 0.5) * 2.0;
    float n1 = texture(noise_tex, vec2(v_uv.x * 0.8 + seed, v_uv.y * 0.9 + time * 0.9)).r;
    float n2 = texture(noise_tex, vec2(v_uv.x * 1.7 - seed * 2.0, v_uv.y * 1.6 + time * 1.7)).r;
    float n = n1 * 0.6 + n2 * 0.4;
    float xo = x + (n - 0.5) * 0.7 * y;
    float w = (1.0 - y) * 0.8 + 0.06;
    float shape = 1.0 - smoothstep(w * 0.45, w, abs(xo));
    float top = 0.5 + 0.3 * (power - 1.0) / 0.55;
    float height = smoothstep(0.0, 0.06, y) * (1.0 - smoothstep(top * 0.55, top + 0.3, y + (n - 0.5) * 0.45));
    float f = shape * height;
    vec3 col = mix(vec3(0.9, 0.22, 0.04), vec3(1.0, 0.68, 0.22), smoothstep(0.15, 0.6, f));
    col = mix(col, vec3(1.0, 0.97, 0.82), smoothstep(0.7, 1.0, f));
    float a = smoothstep(0.04, 0.45, f) * (0.85 + 0.15 * (power - 1.0));
    fragColor = vec4(col * a, a) * qt_Opacity;
}
