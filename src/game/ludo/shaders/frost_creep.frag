#version 440
// Ice creeping over a seat card from its edges inwards (progress 0..1), cracking (crack
// 0..1) and whitening (flash 0..0.7) before it shatters. The texture is the frost card;
// card_uv is the card's rectangle inside it (left, top, right, bottom); aspect is the
// sprite's height over its width; haze is the milky veil over the card's middle.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float progress;
    float crack;
    float flash;
    float aspect;
    vec4 card_uv;
    float haze;
};
layout(binding = 1) uniform sampler2D source;
layout(binding = 2) uniform sampler2D noise_tex;
layout(binding = 3) uniform sampler2D crack_tex;

void main()
{
    vec2 uv = qt_TexCoord0;
    vec4 frost = texture(source, uv);
    // Distance to the card's edge, in units of the card's width.
    vec2 lo = uv - card_uv.xy;
    vec2 hi = card_uv.zw - uv;
    float edge = min(min(lo.x, hi.x), min(lo.y, hi.y) * aspect) / max(card_uv.z - card_uv.x, 0.001);
    float n = texture(noise_tex, uv * vec2(1.0, aspect)).r;
    // The front moves from the edge (0) to the middle (0.5) with a ragged border.
    float front = progress * 0.62 - edge - (n - 0.5) * 0.18;
    float cover = smoothstep(0.0, 0.06, front);
    float inner = haze * smoothstep(0.2, 1.0, progress) * (1.0 - cover);
    float cracks = texture(crack_tex, uv).r * crack;
    vec3 rgb = frost.rgb + vec3(cracks * 0.9) + vec3(flash);
    float a = clamp(frost.a * cover + inner * 0.6 + cracks * cover, 0.0, 1.0);
    fragColor = vec4(min(rgb, vec3(1.0)) * a, a) * qt_Opacity;
}
