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
out vec3 v_Uv;
out vec4 v_Color;

void main()
{
    v_Uv = a_TexCoord0.xyz;
    v_Color = a_Color;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}

#section fragment
in vec3 v_Uv;
in vec4 v_Color;
out vec4 fragColor;

void main()
{
    vec2 d = v_Uv.xy * 2.0 - 1.0;
    float disc = clamp(1.0 - dot(d, d), 0.0, 1.0);
    float spot = mix(disc * disc, 1.0, step(0.5, v_Uv.z));
    fragColor = vec4(v_Color.rgb, v_Color.a * spot);
}
