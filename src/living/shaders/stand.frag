#version 440
// The stand shader: the stand's pure greys (its band) take the seat's colour with their
// shading; every coloured part keeps its own colour.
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
    vec4 lin;
    vec4 quad;
    vec4 geo;
};
layout(binding = 1) uniform sampler2D tex;

void main()
{
    vec4 c = texture(tex, v_uv);
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    float hi = max(rgb.r, max(rgb.g, rgb.b));
    float lo = min(rgb.r, min(rgb.g, rgb.b));
    float w = 1.0 - smoothstep(0.006, 0.03, hi - lo);
    float l = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = mix(rgb, min(team.rgb * (0.3 + 1.05 * l), vec3(1.0)), w);
    rgb = min(rgb * v_color.rgb, vec3(1.0));
    fragColor = vec4(rgb * c.a, c.a) * v_color.a;
}
