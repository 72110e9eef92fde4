#version 440
// The main plate: the rock arches with the pool laid over them, breathing in the fire's
// light. Each half may slide (shift.x left of split_x, shift.y right of it); the pool
// ring and the local flare answer taps; the flare answers rolls.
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
layout(binding = 2) uniform sampler2D pool;

const vec2 PLATE = vec2(2560.0, 1440.0);
const vec2 FIRE = vec2(1280.0, 930.0);
const vec2 LAMP = vec2(2005.0, 560.0);
const vec2 POOL_C = vec2(1460.0, 672.0);
const vec2 POOL_R = vec2(770.0, 70.0);

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float fire_light(vec2 p)
{
    vec2 d = (p - FIRE) * vec2(1.0, 1.45);
    float r = length(d) / 520.0;
    return exp(-r * sqrt(r + 0.25));
}

void main()
{
    // The source point: the half's slide taken off.
    vec2 src = v_plate;
    src.x -= v_plate.x < split_x ? shift.x : shift.y;
    if (src.x < 0.0 || src.x > PLATE.x) {
        fragColor = vec4(0.0);
        return;
    }
    vec2 uv = src / PLATE;
    // The ring on the water bends the pool a little as it passes.
    vec2 rd = (src - tap_ring_center) / vec2(1.0, POOL_R.y / POOL_R.x);
    float rr = length(rd);
    float radius = tap_ring_t * 420.0;
    float off = (rr - radius) / 16.0;
    float band = exp(-off * off) * clamp(1.0 - tap_ring_t / 1.6, 0.0, 1.0);
    vec2 puv = uv + normalize(rd + vec2(0.0001)) * band * 2.5 / PLATE;
    // The pool's texture holds only its own rectangle of the plate.
    vec2 quv = (puv - pool_rect.xy) / pool_rect.zw;
    vec4 p = quv.x < 0.0 || quv.y < 0.0 || quv.x > 1.0 || quv.y > 1.0 ? vec4(0.0) : texture(pool, quv);
    vec4 rock = texture(tex, uv);
    vec4 c = p + rock * (1.0 - p.a);
    if (c.a <= 0.001) {
        fragColor = vec4(0.0);
        return;
    }
    vec3 rgb = c.rgb;
    float lit = fire_light(src);
    // The fire's flicker on what it lights.
    float fl = sin(time * 9.0) * 0.55 + sin(time * 15.7 + 1.0) * 0.35 + sin(time * 23.3 + 2.0) * 0.2;
    rgb *= 1.0 + warm_flicker * lit * fl;
    // The halos round the fire and the lamp breathe.
    float hb = 0.75 + halo_breath * 3.0 * sin(time * 1.3);
    float lamp = exp(-dot(src - LAMP, src - LAMP) / (90.0 * 90.0));
    float hearth = exp(-dot((src - FIRE) * vec2(1.0, 1.6), (src - FIRE) * vec2(1.0, 1.6)) / (170.0 * 170.0));
    rgb += vec3(1.0, 0.7, 0.35) * (lamp * 0.12 + hearth * 0.16) * hb * c.a;
    // Crystals: the cyan of the painting breathes, and now and then one glints.
    float cyan = smoothstep(0.12, 0.4, rgb.b - rgb.r) * smoothstep(0.25, 0.7, rgb.b / max(c.a, 0.001));
    vec2 cell = floor(src / 48.0);
    float h = hash(cell);
    float breath = 0.5 + 0.5 * sin(time * (0.5 + h * 0.6) + h * 6.283);
    rgb += vec3(0.25, 0.7, 1.0) * cyan * crystal_breath * 2.2 * breath * c.a;
    float period = mix(glint_every.x, glint_every.y, hash(cell + 17.0));
    float phase = fract(time / max(period, 0.1) + hash(cell + 3.0));
    float glint = smoothstep(0.0, 0.015, phase) * (1.0 - smoothstep(0.015, 0.05, phase));
    rgb += vec3(0.8, 0.95, 1.0) * cyan * glint * 1.5 * c.a;
    // The ring's light on the water.
    rgb += vec3(0.7, 0.9, 1.0) * band * 0.45 * p.a;
    // A ground tap lights the cave round it for a few seconds.
    float lf = exp(-length(src - local_flare_center) / 210.0) * exp(-local_flare_t * 1.2) * smoothstep(0.0, 0.12, local_flare_t);
    rgb += vec3(1.0, 0.78, 0.5) * lf * 0.55 * c.a;
    // A roll flares the whole cave.
    rgb = rgb * (1.0 + flare * 0.9) + vec3(0.5, 0.32, 0.16) * flare * 0.25 * c.a * lit;
    fragColor = vec4(min(rgb, vec3(c.a)), c.a) * qt_Opacity;
}
