#version 440
// A soft rim of light around the disc's outline: the frame's alpha spread over a ring of
// taps (kept inside the frame, so neighbouring views never bleed in), in the tint colour.
layout(location = 0) in vec2 v_uv;
layout(location = 1) in float v_alpha;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 tint;
    vec4 cell;
    vec4 texel;
};
layout(binding = 1) uniform sampler2D source;

float alpha_at(vec2 uv)
{
    vec2 c = clamp(uv, cell.xy + texel.xy, cell.zw - texel.xy);
    float inside = step(cell.x, uv.x) * step(uv.x, cell.z) * step(cell.y, uv.y) * step(uv.y, cell.w);
    return texture(source, c).a * inside;
}

void main()
{
    float a = alpha_at(v_uv);
    float spread = 0.0;
    for (int i = 0; i < 12; ++i) {
        float t = float(i) * 0.5235988;
        vec2 d = vec2(cos(t), sin(t)) * texel.xy * 7.0;
        spread += alpha_at(v_uv + d) + alpha_at(v_uv + d * 0.5);
    }
    // The disc itself covers this point where the frame, shrunk back by the halo's scale
    // (texel.z), is opaque: there the halo is hollow, so a ghost's translucent disc shows
    // the table through it and only the rim around the disc lights.
    vec2 mid = (cell.xy + cell.zw) * 0.5;
    float inner = alpha_at(mid + (v_uv - mid) * texel.z);
    float g = smoothstep(0.0, 1.0, max(a, spread / 24.0)) * (1.0 - 0.85 * inner);
    float k = g * tint.a * v_alpha;
    fragColor = vec4(tint.rgb * k, k);
}
