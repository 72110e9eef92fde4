#version 440
// The login dim over the whole view: its picture, denser at the centre (alpha_center)
// than at the edges (alpha_edge), so the form reads and the cave still shows round it.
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

void main()
{
    vec4 c = texture(tex, v_uv);
    vec2 d = (v_uv - 0.5) * 2.0;
    float a = mix(alpha_center, alpha_edge, smoothstep(0.0, 1.0, length(d) / 1.4142));
    fragColor = vec4(c.rgb, 1.0) * a * qt_Opacity;
}
