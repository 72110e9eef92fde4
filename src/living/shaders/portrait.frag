#version 440
// The plaque's portrait: the avatar picture framed in its window (zoom, focus), over a dim
// wall (wall_mix 1) or alone (premium looks), lit by the lamp from the hang side, the seat's
// team colour in the shadows, greyed while the player is away.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float lit;
    float side;
    float away;
    float wall_mix;
    float zoom;
    vec4 team;
    vec2 box;
    vec2 focus_at; // "focus" is a final property of every item
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 uv = focus_at + (qt_TexCoord0 - vec2(0.5)) / max(zoom, 0.01);
    vec4 c = vec4(0.0);
    if (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0)
        c = texture(source, uv);
    // The lamp hangs on the hang side's inner edge: the light falls from there.
    float across = side > 0.0 ? qt_TexCoord0.x : 1.0 - qt_TexCoord0.x;
    float light = mix(0.62, 1.0, lit) * (0.9 + 0.2 * across);
    vec3 wall = mix(vec3(0.13, 0.1, 0.08), team.rgb * 0.45, 0.3) * (0.7 + 0.3 * (1.0 - qt_TexCoord0.y));
    vec3 col = c.rgb * light + wall * wall_mix * (1.0 - c.a) * light;
    col = mix(col, col + team.rgb * 0.12 * (1.0 - c.a * 0.5), 0.35 * (1.0 - lit));
    float a = max(c.a, wall_mix);
    float grey = dot(col, vec3(0.299, 0.587, 0.114));
    col = mix(col, vec3(grey) * 0.65, away);
    fragColor = vec4(col, a) * qt_Opacity;
}
