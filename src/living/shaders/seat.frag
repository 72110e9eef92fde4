#version 440
// The seat shader: the sheet's cloth (where the packed mask has a bit) takes the seat's
// paint, its shading kept through the look's calibration (grey maps onto the pure paint,
// lin scales it, quad lifts the highlights); frost cools the piece toward ice, sparing
// the cloth by team_keep.
layout(location = 0) in vec2 v_uv;
layout(location = 1) in vec4 v_color;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float frost;
    float team_keep;
    float grey;
    vec4 team;
    vec4 lin;  // w: 1 when a mask is bound
    vec4 quad;
    vec4 geo;  // sheet width, sheet height, packed mask width in texels
};
layout(binding = 1) uniform sampler2D tex;
layout(binding = 2) uniform sampler2D mask_tex;

// One bit of the mask: 24 pixels a texel, eight in each colour channel.
float cloth(vec2 uv)
{
    vec2 p = floor(clamp(uv, 0.0, 0.99999) * geo.xy);
    float col = floor(p.x / 24.0);
    float within = p.x - col * 24.0;
    float channel = floor(within / 8.0);
    float bit = within - channel * 8.0;
    vec4 t = texture(mask_tex, vec2((col + 0.5) / geo.z, (p.y + 0.5) / geo.y));
    float b = channel < 0.5 ? t.r : (channel < 1.5 ? t.g : t.b);
    float v = floor(b * 255.0 + 0.5);
    return mod(floor(v / exp2(bit)), 2.0);
}

void main()
{
    vec4 c = texture(tex, v_uv);
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    float m = lin.w > 0.5 ? cloth(v_uv) : 0.0;
    float l = dot(rgb, vec3(0.299, 0.587, 0.114));
    float s = l / max(grey, 0.05);
    vec3 paint = team.rgb * lin.rgb * s + quad.rgb * pow(max(s - 1.0, 0.0), 2.0);
    rgb = mix(rgb, clamp(paint, 0.0, 1.0), m);
    vec3 ice = vec3(0.66, 0.88, 1.0) * (0.55 + 0.65 * l);
    float f = frost * (1.0 - 0.8 * team_keep * m);
    rgb = mix(rgb, ice, 0.62 * f);
    rgb = min(rgb * v_color.rgb, vec3(1.0));
    fragColor = vec4(rgb * c.a, c.a) * v_color.a;
}
