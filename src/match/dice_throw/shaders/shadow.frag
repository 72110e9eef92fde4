#version 440
// The die's shadow: its silhouette seen from above, soft where the cube is thin, softer
// as the die rises.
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
    // Slightly grown so the shadow reaches past the die's footprint.
    vec2 p = (qt_TexCoord0 - 0.5) * span / 1.08;
    mat3 inv = transpose(mat3(rot_a));
    vec3 o = inv * vec3(p, 2.0);
    vec3 d = inv * vec3(0.0, 0.0, -1.0);
    vec3 inv_d = 1.0 / (d + vec3(1e-6));
    vec3 t0 = (vec3(-0.5) - o) * inv_d;
    vec3 t1 = (vec3(0.5) - o) * inv_d;
    float t_near = max(max(min(t0.x, t1.x), min(t0.y, t1.y)), min(t0.z, t1.z));
    float t_far = min(min(max(t0.x, t1.x), max(t0.y, t1.y)), max(t0.z, t1.z));
    float thickness = max(t_far - t_near, 0.0);
    float a = smoothstep(0.0, 0.2 + shadow_soft * 6.0 + pix, thickness) * shadow_alpha * alpha_mul * qt_Opacity;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
