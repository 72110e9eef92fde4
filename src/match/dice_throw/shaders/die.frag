#version 440
// A unit cube seen along -z in the screen frame (x right, y down, z toward the viewer),
// ray-cast per pixel. rot_a carries body axes into the screen; label_rot says which value
// each body face shows. rot_b and samples blur the turn of the last frame.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 faces_size;
    float cell;
    float gutter;
    float face_rough;
    float face_metal;
    float coat;
    float inlay_rough;
    float inlay_metal;
    float bump;
    vec4 glint_col;
    mat4 label_rot;
    mat4 rot_a;
    mat4 rot_b;
    float samples;
    float pix;
    float face_lod;
    float alpha_mul;
    float glint_t;
    float exposure;
    float span;
};
layout(binding = 1) uniform sampler2D faces;

const vec3 LABEL_N[6] = vec3[6](vec3(0, 0, 1), vec3(0, -1, 0), vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, 0, -1));
// In-face axes of each value's face in the label frame: u across the art, v down it.
const vec3 LABEL_U[6] = vec3[6](vec3(1, 0, 0), vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(-1, 0, 0), vec3(1, 0, 0));
const vec3 LABEL_V[6] = vec3[6](vec3(0, 1, 0), vec3(0, 0, -1), vec3(0, 0, -1), vec3(0, 0, -1), vec3(0, 0, -1), vec3(0, -1, 0));

// Colour and coverage of the die at screen point p (die edges from the centre).
vec4 shade(vec2 p, mat3 s)
{
    mat3 inv = transpose(s);
    vec3 o = inv * vec3(p, 2.0);
    vec3 d = inv * vec3(0.0, 0.0, -1.0);
    vec3 inv_d = 1.0 / (d + vec3(1e-6));
    vec3 t0 = (vec3(-0.5) - o) * inv_d;
    vec3 t1 = (vec3(0.5) - o) * inv_d;
    vec3 tmin = min(t0, t1);
    vec3 tmax = max(t0, t1);
    float t_near = max(max(tmin.x, tmin.y), tmin.z);
    float t_far = min(min(tmax.x, tmax.y), tmax.z);
    if (t_near > t_far || t_far < 0.0)
        return vec4(0.0);
    vec3 h = o + d * t_near;
    vec3 n;
    if (t_near == tmin.x) n = vec3(sign(-d.x), 0, 0);
    else if (t_near == tmin.y) n = vec3(0, sign(-d.y), 0);
    else n = vec3(0, 0, sign(-d.z));
    mat3 l = mat3(label_rot);
    vec3 ln = l * n;
    int v = 0;
    for (int i = 0; i < 6; ++i)
        if (dot(ln, LABEL_N[i]) > 0.5)
            v = i;
    vec3 lh = l * h;
    vec2 uv = vec2(dot(lh, LABEL_U[v]), dot(lh, LABEL_V[v])) + 0.5;
    float inner = (cell - 2.0 * gutter) / cell;
    vec2 cell_px = vec2(float(v % 3), float(v / 3)) * cell + vec2(gutter) + uv * (cell - 2.0 * gutter);
    vec4 tex = textureLod(faces, cell_px / faces_size, face_lod);
    vec3 base = tex.rgb / max(tex.a, 0.001);
    float inlay = tex.a < 0.75 ? 1.0 : 0.0;
    // The inlay is recessed: its rim, where a blurrier read of the atlas already meets the
    // body around it, lies in shadow; its middle keeps the inlay's own colour, so the pips
    // keep the contrast the atlas gives them.
    float rim = inlay * smoothstep(0.5, 0.8, textureLod(faces, cell_px / faces_size, face_lod + 2.0).a);
    // Rounded look: darken toward the cube's edges on the face.
    vec2 e = abs(uv - 0.5) * 2.0;
    float edge = smoothstep(0.82, 1.0, max(e.x, e.y));
    vec3 sn = normalize(s * n);
    vec3 light = normalize(vec3(-0.45, -0.6, 0.9));
    float diff = 0.5 + 0.5 * max(dot(sn, light), 0.0);
    float rough = mix(face_rough, inlay_rough, inlay);
    float metal = mix(face_metal, inlay_metal, inlay);
    float specular = pow(max(dot(reflect(-light, sn), vec3(0, 0, 1)), 0.0), mix(12.0, 90.0, 1.0 - rough)) * coat * 0.45;
    vec3 col = base * diff * (1.0 - 0.35 * edge) * (1.0 - 0.4 * rim * bump / 1.6);
    col += vec3(specular) * mix(vec3(1.0), base, metal);
    if (glint_t >= 0.0) {
        float band = abs((p.x + p.y) * 0.7 - (glint_t * 2.4 - 1.2));
        col += glint_col.rgb * glint_col.a * smoothstep(0.18, 0.0, band);
    }
    return vec4(col * exposure, 1.0);
}

void main()
{
    vec2 p = (qt_TexCoord0 - 0.5) * span;
    mat3 a = mat3(rot_a);
    mat3 b = mat3(rot_b);
    int n = int(clamp(samples, 1.0, 4.0));
    vec4 acc = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= n)
            break;
        float w = n == 1 ? 0.0 : float(i) / float(n - 1);
        vec4 c = shade(p, mat3(mix(a[0], b[0], w), mix(a[1], b[1], w), mix(a[2], b[2], w)));
        acc += vec4(c.rgb * c.a, c.a);
    }
    acc /= float(n);
    float k = alpha_mul * qt_Opacity;
    fragColor = vec4(acc.rgb, acc.a) * k;
}
