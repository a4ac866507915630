// Colour times texture (and vertex colour), no lighting. Blends by _SrcBlend and _DstBlend (the
// platform's blend factor numbers; 1 and 0 draw opaque); transparent materials also set a render
// queue above 2500 so that they draw after the opaque scene, back to front.
#pragma queue Geometry
#pragma blend _SrcBlend _DstBlend
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _SrcBlend int 1
#pragma property _DstBlend int 0

uniform vec4 _Color;
uniform sampler2D _MainTex;

#section vertex
out vec2 v_Uv;
out vec4 v_Color;

void main()
{
    v_Uv = a_TexCoord0.xy;
    v_Color = a_Color;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}

#section fragment
in vec2 v_Uv;
in vec4 v_Color;
out vec4 fragColor;

void main()
{
    fragColor = texture(_MainTex, v_Uv) * _Color * v_Color;
}
