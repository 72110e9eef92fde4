#version 440
// The cave's painted layers: one textured quad whose local coordinates are plate units.
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texcoord;
layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec2 v_plate;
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
out gl_PerVertex { vec4 gl_Position; };

void main()
{
    v_uv = texcoord;
    v_plate = position.xy;
    gl_Position = qt_Matrix * position;
}
