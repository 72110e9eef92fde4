#version 440
// A painted layer as it is (the far wall).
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
    fragColor = texture(tex, v_uv) * qt_Opacity;
}
