// Screen images and texts: colour times texture, positions in screen pixels (y upward).
// MAINTEX_WHITE is the screen renderer's: on for the images drawn with the plain white texture, whose
// pixels need no sample.
#pragma queue Overlay
#pragma white_keyword _MainTex MAINTEX_WHITE
#pragma property _MainTex texture white

uniform sampler2D _MainTex;

#section vertex
out vec2 v_Uv;
out vec4 v_Color;

void main()
{
    v_Uv = a_TexCoord0.xy;
    v_Color = a_Color;
    gl_Position = _MatrixVP * vec4(a_Position.xy, 0.0, 1.0);
}

#section fragment
in vec2 v_Uv;
in vec4 v_Color;
out vec4 fragColor;

void main()
{
#ifdef MAINTEX_WHITE
    fragColor = v_Color;
#else
    fragColor = texture(_MainTex, v_Uv) * v_Color;
#endif
}
