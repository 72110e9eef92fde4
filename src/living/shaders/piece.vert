#version 440
// A character piece's body or stand: the picture's place and a float colour (a flash or
// a golden glow brightens past white), the item's opacity folded in.
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 color;
layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec4 v_color;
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
out gl_PerVertex { vec4 gl_Position; };

void main()
{
    v_uv = texcoord;
    v_color = vec4(color.rgb, color.a * qt_Opacity);
    gl_Position = qt_Matrix * position;
}
