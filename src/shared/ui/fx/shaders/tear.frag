#version 440
// One half of a screen picture along a torn edge down the middle: side 1.0 keeps the
// left half, -1.0 the right one.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float side;
};
layout(binding = 1) uniform sampler2D source;

float hash(float n)
{
    return fract(sin(n * 12.9898) * 43758.5453);
}

float noise(float y)
{
    float i = floor(y);
    float f = fract(y);
    return mix(hash(i), hash(i + 1.0), smoothstep(0.0, 1.0, f));
}

void main()
{
    vec2 uv = qt_TexCoord0;
    float edge = 0.5 + (noise(uv.y * 22.0) - 0.5) * 0.05 + (noise(uv.y * 90.0 + 7.0) - 0.5) * 0.016;
    float inside = (edge - uv.x) * side;
    float keep = smoothstep(0.0, 0.0025, inside);
    vec4 c = texture(source, uv);
    // the paper's torn fibres: a pale fringe along the cut
    float fringe = (1.0 - smoothstep(0.0, 0.01, inside)) * keep;
    c.rgb = mix(c.rgb, vec3(0.93, 0.91, 0.86) * c.a, fringe * 0.85);
    fragColor = c * keep * qt_Opacity;
}
