#version 440
// Steam over the tea glass: wisps of the noise rising through a column that is narrow at
// the glass (the bottom of the sprite) and widens and fades upward. A gust (0..1) bends
// the column aside, shreds it and thins it.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float time;
    float gust;
};
layout(binding = 1) uniform sampler2D noise_tex;

void main()
{
    vec2 uv = qt_TexCoord0;
    float rise = 1.0 - uv.y;
    float bend = gust * rise * rise * 0.38 * (0.8 + 0.2 * sin(time * 7.0));
    float sway = 0.06 * sin(time * 1.3 + rise * 5.0) * rise;
    float x = uv.x - 0.5 - bend - sway;
    float width = mix(0.08, 0.36, rise);
    float column = 1.0 - smoothstep(width * 0.35, width, abs(x));
    // Stretched along the rise, so the wisps run upward.
    vec2 q = vec2(x * 1.6 + 0.5, uv.y * 0.6 + time * 0.22);
    float n = texture(noise_tex, q).r;
    float m = texture(noise_tex, q * 2.3 + vec2(time * 0.05, time * 0.13)).r;
    float wisp = smoothstep(0.4 + 0.1 * gust, 0.82, n * 0.6 + m * 0.4);
    float fade = smoothstep(0.0, 0.3, uv.y) * smoothstep(1.0, 0.85, uv.y) * (1.0 - 0.3 * gust);
    float a = column * wisp * fade * 0.55 * qt_Opacity;
    fragColor = vec4(vec3(1.0, 0.98, 0.95) * a, a);
}
