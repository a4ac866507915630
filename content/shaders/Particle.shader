// Particles: vertex colour on a soft round spot (texture coordinate 0 spans the quad from 0 to 1;
// channel 0's z picks a square instead, for confetti). Blends by _SrcBlend / _DstBlend: alpha (5 10)
// or additive (5 1); drawn after the opaque scene without writing depth, both faces.
#pragma queue 3000
#pragma blend _SrcBlend _DstBlend
#pragma zwrite off
#pragma cull off
#pragma property _SrcBlend int 5
#pragma property _DstBlend int 10

#section vertex
// Where the pixel lies on the quad, from -1 to 1 both ways (exact when interpolated: it is linear), and
// whether the particle is a square (the same at its four corners).
out vec2 v_Offset;
flat out float v_Square;
out vec4 v_Color;

void main()
{
    v_Offset = a_TexCoord0.xy * 2.0 - 1.0;
    v_Square = step(0.5, a_TexCoord0.z);
    v_Color = a_Color;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}

#section fragment
in vec2 v_Offset;
flat in float v_Square;
in vec4 v_Color;
out vec4 fragColor;

void main()
{
    float disc = clamp(1.0 - dot(v_Offset, v_Offset), 0.0, 1.0);
    float spot = max(disc * disc, v_Square);
    fragColor = vec4(v_Color.rgb, v_Color.a * spot);
}
