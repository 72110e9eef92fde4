#version 440
// The foreground rocks: lit by the fire from behind, flared by rolls and ground taps.
// near_xf (the layer's place and scale on screen) darkens them toward the screen's edges.
layout(location = 0) in vec2 v_uv;
layout(location = 1) in vec2 v_plate;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float time;
    float crystal_breath;
    float warm_flicker;
    float halo_breath;
    float flare;
    float local_flare_t;
    float tap_ring_t;
    vec2 glint_every;
    vec2 local_flare_center;
    vec2 tap_ring_center;
    vec2 shift;
    vec4 near_xf;
    vec2 view;
    float split_x;
    float alpha_center;
    float alpha_edge;
    vec4 pool_rect;
};
layout(binding = 1) uniform sampler2D tex;

const vec2 FIRE = vec2(1280.0, 930.0);

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

void main()
{
    vec4 c = texture(tex, v_uv);
    if (c.a <= 0.001) {
        fragColor = vec4(0.0);
        return;
    }
    vec3 rgb = c.rgb;
    float r = length((v_plate - FIRE) * vec2(1.0, 1.45)) / 900.0;
    float lit = exp(-r * sqrt(r + 0.25));
    float fl = sin(time * 9.0) * 0.55 + sin(time * 15.7 + 1.0) * 0.35;
    rgb *= 1.0 + warm_flicker * lit * fl * 1.2;
    float cyan = smoothstep(0.12, 0.4, rgb.b - rgb.r);
    vec2 cell = floor(v_plate / 48.0);
    float h = hash(cell);
    rgb += vec3(0.25, 0.7, 1.0) * cyan * crystal_breath * 2.0 * (0.5 + 0.5 * sin(time * (0.5 + h) + h * 6.283)) * c.a;
    float period = mix(glint_every.x, glint_every.y, hash(cell + 17.0));
    float phase = fract(time / max(period, 0.1) + hash(cell + 3.0));
    rgb += vec3(0.8, 0.95, 1.0) * cyan * smoothstep(0.0, 0.015, phase) * (1.0 - smoothstep(0.015, 0.05, phase)) * c.a;
    float lf = exp(-length(v_plate - local_flare_center) / 260.0) * exp(-local_flare_t * 1.2) * smoothstep(0.0, 0.12, local_flare_t);
    rgb += vec3(1.0, 0.75, 0.45) * lf * 0.35 * c.a;
    rgb *= 1.0 + flare * 0.6;
    // Toward the screen's edges the rocks sink into the dark.
    vec2 screen = near_xf.xy + v_plate * near_xf.zw;
    vec2 e = abs(screen / max(view, vec2(1.0)) - 0.5) * 2.0;
    rgb *= 1.0 - 0.35 * smoothstep(0.6, 1.2, max(e.x, e.y));
    fragColor = vec4(min(rgb, vec3(c.a)), c.a) * qt_Opacity;
}
