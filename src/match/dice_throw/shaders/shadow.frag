#version 440
// A soft shadow under the die: the cube's silhouette seen from above, blurred by height.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float alpha_mul;
    mat4 rot_a;
    float pix;
    float shadow_alpha;
    float shadow_soft;
    float span;
};

void main()
{
    vec2 p = (qt_TexCoord0 - 0.5) * span;
    mat3 s = mat3(rot_a);
    // Half extents of the cube's screen box in this pose.
    vec2 half_box = 0.5 * vec2(abs(s[0].x) + abs(s[1].x) + abs(s[2].x), abs(s[0].y) + abs(s[1].y) + abs(s[2].y));
    vec2 q = abs(p) - half_box * 0.86;
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.08;
    float soft = max(shadow_soft * 4.0, pix * 1.5);
    float a = (1.0 - smoothstep(-soft, soft, dist)) * shadow_alpha * alpha_mul * qt_Opacity;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
