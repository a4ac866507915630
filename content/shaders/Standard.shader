// Lit surface: colour times texture (and vertex colour), lit per vertex by the main directional light
// and the ambient colour. The SPECULAR keyword adds a Blinn-Phong highlight of _SpecColor whose
// sharpness and strength is _Glossiness (0 to 1).
// Scene-look globals it reads (set by the level's light settings, never by materials):
//  _UseCustomSpecDir / _SpecDir: when 1, the highlight comes from _SpecDir instead of the light;
//  SCREENSPACE_FOG: _FogStart and _FogLength are fractions of the far clip distance; the fog colour
//    runs from _FogBottomColor at the bottom of the screen to _FogTopColor at the top, its alpha the
//    fog's strength;
//  LUT: _ColorGrade_LUT is a strip of _LutColors slices (width _LutColors^2, height _LutColors, blue
//    picks the slice), blended in by _LutIntensity. Declared as a sampler3D, the renderer hands it over
//    as a volume of those slices, so one trilinear read grades a colour (blue between slices included);
//    without a texture (MAINTEX_WHITE) the grade is worked out per vertex.
// MAINTEX_WHITE is the renderer's: on while _MainTex is the plain white texture, which needs no sample.
#pragma queue Geometry
#pragma keywords SCREENSPACE_FOG LUT SPECULAR
#pragma white_keyword _MainTex MAINTEX_WHITE
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _MainTex_ST vector 1 1 0 0
#pragma property _Glossiness float 0
#pragma property _SpecColor color 1 1 1 1

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _Glossiness;
uniform vec4 _SpecColor;

uniform int _UseCustomSpecDir;
uniform vec4 _SpecDir;
uniform vec4 _FogTopColor;
uniform vec4 _FogBottomColor;
uniform float _FogStart;
uniform float _FogLength;
uniform sampler3D _ColorGrade_LUT;
uniform int _LutColors;
uniform float _LutIntensity;

vec3 GradeColor(vec3 color)
{
    // Texel centres: step k of n at (k + 0.5) / n.
    float n = float(max(_LutColors, 2));
    vec3 graded = texture(_ColorGrade_LUT, clamp(color, 0.0, 1.0) * ((n - 1.0) / n) + 0.5 / n).rgb;
    return mix(color, graded, clamp(_LutIntensity, 0.0, 1.0));
}

#section vertex
out vec2 v_Uv;
out vec4 v_Tint;
// Added after the texture: the highlight and the fog's colour.
out vec3 v_Specular;

void main()
{
    vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
    vec3 n = normalize(mat3(transpose(_WorldToObject)) * a_Normal);
    vec3 l = normalize(_LightDirection.xyz);
    // Lighting per vertex, folded with the colours into one tint, keeps the per-pixel work small
    // (phones, and the software renderer).
    vec3 diffuse = _AmbientColor.rgb + _LightColor.rgb * max(dot(n, l), 0.0);
    v_Tint = vec4(_Color.rgb * a_Color.rgb * diffuse, _Color.a * a_Color.a);
    v_Specular = vec3(0.0);
#ifdef SPECULAR
    vec3 specDir = _UseCustomSpecDir == 1 ? normalize(_SpecDir.xyz) : l;
    vec3 h = normalize(specDir + normalize(_WorldSpaceCameraPos - world.xyz));
    float specular = pow(max(dot(n, h), 0.0), mix(4.0, 256.0, _Glossiness)) * _Glossiness;
    v_Specular = _SpecColor.rgb * _LightColor.rgb * specular;
#endif
    v_Uv = a_TexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = _MatrixVP * world;
#ifdef SCREENSPACE_FOG
    // Fog per vertex, folded into the tint and the added colour so that a pixel does no fog work: its
    // share from the view depth's ramp, its colour from the vertex's height on the screen.
    float ramp = clamp(((_MatrixV * world).z * _ProjectionParams.w - _FogStart) / max(_FogLength, 0.0001), 0.0, 1.0);
    // Off-screen vertices take the gradient carried on past the screen's edge (exact across a surface
    // facing the camera), cut at one screen's height beyond it so that a vertex behind the camera
    // (near-plane clipping mixes its values in) strays no further.
    float screenY = clamp(gl_Position.y / max(gl_Position.w, 0.0001) * 0.5 + 0.5, -1.0, 2.0);
    vec4 fogColor = mix(_FogBottomColor, _FogTopColor, screenY);
    float fog = ramp * fogColor.a;
    v_Tint.rgb *= 1.0 - fog;
    v_Specular = v_Specular * (1.0 - fog) + fogColor.rgb * fog;
#endif
#ifdef MAINTEX_WHITE
    // Without a texture the pixel's colour is the interpolated tint and highlight, added here so that
    // a pixel interpolates one colour; graded here too, per vertex, the grade costs a pixel nothing
    // (it is smooth across a triangle).
    v_Tint.rgb += v_Specular;
#ifdef LUT
    v_Tint.rgb = GradeColor(v_Tint.rgb);
#endif
#endif
}

#section fragment
in vec4 v_Tint;
out vec4 fragColor;

#ifdef MAINTEX_WHITE
void main()
{
    fragColor = v_Tint;  // drawn with the plain white texture: nothing to sample, the rest done per vertex
}
#else
in vec2 v_Uv;
in vec3 v_Specular;

void main()
{
    vec4 surface = texture(_MainTex, v_Uv) * v_Tint;
    vec3 color = surface.rgb + v_Specular;
#ifdef LUT
    color = GradeColor(color);
#endif
    fragColor = vec4(color, surface.a);
}
#endif
